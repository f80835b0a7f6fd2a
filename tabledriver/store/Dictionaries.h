// The drawing dictionaries the driver keeps its data in: opening or
// creating them under the named-object dictionary (with the document
// locked while the operation runs), counting and renumbering row entries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

// Locks the current document for writing (auto-write) while it lives.
class DocumentLock {
 public:
  DocumentLock();
  ~DocumentLock();
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

 private:
  bool locked_ = false;
};

// Keeps the drawing's modification flag (DBMOD) across the work of a call.
class DbmodKeeper {
 public:
  DbmodKeeper();
  ~DbmodKeeper();
  DbmodKeeper(const DbmodKeeper&) = delete;
  DbmodKeeper& operator=(const DbmodKeeper&) = delete;

 private:
  int saved_;
};

// Finds the entry name in the named-object dictionary (pKbxSystem->nodName
// refreshed, curDict cleared) and stores its dictionary in curDict; with
// create a missing one is made. 1 when curDict holds the dictionary.
int OpenNodDictionary(const char* name, int create);
// The same into the caller's name, under a document lock.
int OpenNamedDictionary(ads_name out, const char* name, int create);

// Removes the entry from the dictionary and erases its object (with what it
// owns). RTNORM, or RTERROR when there is no such entry.
int RemoveDictionaryEntry(const ads_name dict, const char* key);
// Makes a new unowned dictionary; RTNORM and its name.
int MakeDictionary(ads_name out);
// Makes an unowned Xrecord from data items (codes and values); RTNORM and its name.
int MakeXrecord(const resbuf* items, ads_name out);
// The entity name in an object's list (-1), 0 0 when none.
void NameOfList(const resbuf* list, ads_name out);
// Replaces (or adds) the entry key of dict with the unowned object: the new
// object goes in first under a free key and is renamed when the old one is
// gone, so a failure leaves the old entry. RTNORM or RTERROR.
int ReplaceDictionaryEntry(const ads_name dict, const char* key, const ads_name object);

// The keys of the dictionary in its order.
std::vector<std::string> DictionaryKeys(const ads_name dict);
int CountDictionaryEntries(const ads_name dict);
// The number of a row key: decimal digits without a leading zero, at most
// nine (so that every such key is an int); -1 for any other key.
int DecimalKeyNumber(const std::string& key);
// The first decimal key from 0 up that the dictionary lacks.
int FirstFreeDecimalKey(const ads_name dict);
// The renames that give the decimal keys (no leading zeros, numeric order)
// the numbers 0, 1, 2, ...; other keys stay.
std::vector<std::pair<std::string, std::string>> RenumberPlan(const std::vector<std::string>& keys);
// Renames the decimal keys to 0..n-1 in their numeric order; 1.
int RenumberDictionaryEntries(const ads_name dict);
