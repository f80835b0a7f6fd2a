// The driver's message boxes and colour names.
#pragma once

#include <string>

constexpr int kBoxInformation = 0;
constexpr int kBoxWarning = 1;
constexpr int kBoxError = 2;

// An information (0), warning (1) or error (2) box without owner; a second
// text stands after an empty line; "|" breaks lines. Any other kind shows
// nothing (0).
int ShowMessageBox(int kind, const char* caption, const char* text, const char* secondText = nullptr);
// A system-modal Yes/No question (IDYES or IDNO); a second text stands on
// the next line.
int AskYesNo(const char* caption, const char* text, const char* secondText = nullptr);

// The text of "Color_<|number|>", or the number itself when there is none.
std::string ColorName(int number);
