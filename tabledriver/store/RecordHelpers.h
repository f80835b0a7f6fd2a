// Small operations of the record's library that the kernel's side uses:
// settings files by name, string lists from LISP answers and back, and the
// extremes of a list of texts.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/mfc/StringCollections.h"

// "<folder>\<file>", or the product core's answer for the file when it gives one.
std::string GetUserIniFileByName(const char* folder, const char* fileName);
// Empties the list and appends the value of every string item (5005) of the result list.
void StringsFromResultList(CStringList& list, const resbuf* result);
// ("<a>" "<b>" c d): a and b as decimal strings, c and d as 32-bit integers.
resbuf* NumbersToResultList(int a, int b, int c, int d);

// A node of a singly linked list of texts.
struct KbxTextNode {
  KbxTextNode* next = nullptr;
  CString text;
};
// The node with the largest (or smallest) text and its predecessor: the
// first of equal texts wins; by number (texts read as reals) the last wins.
KbxTextNode* FindExtremeByText(bool largest, KbxTextNode* list, KbxTextNode** predecessor);
KbxTextNode* FindExtremeByNumber(bool largest, KbxTextNode* list, KbxTextNode** predecessor);
