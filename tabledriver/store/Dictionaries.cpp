/*
 * Finds, creates, replaces, removes and renumbers entries of drawing dictionaries, with objects
 * passed around as ads_name pairs. Lookups by key go through one helper, which removal and
 * replacement use to get hold of the object before they change the entry. The two open functions
 * start at the named-object dictionary; one leaves its result in the shared pKbxSystem, the other
 * in the caller's variable. The numbering functions work on the list of keys and consider only
 * plain decimal ones. Two scope classes hold the document lock and the drawing's modified state
 * for as long as they live.
 */
#include "tabledriver/store/Dictionaries.h"

#include <algorithm>
#include <cstring>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/Guard.h"

namespace {

void copyName(ads_name to, const ads_name from) {
  to[0] = from[0];
  to[1] = from[1];
}

void clearName(ads_name name) { name[0] = name[1] = 0; }

// Accepts one spelling per number, "0" or "12" but not "07", so a number turned back into text
// gives the same key again. Nine digits at most keep the value, up to 999999999, within an int.
bool isDecimalKey(const std::string& key) {
  if (key.empty() || key.size() > 9) return false;
  if (key.size() > 1 && key[0] == '0') return false;
  return std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The object under the key of a dictionary into out. Looked up through the
// dictionary itself when it can be read: a search answers the entry's whole
// list, and a table's row dictionary lists every row.
bool findEntry(const ads_name dict, const char* key, ads_name out) {
  AcDbObjectId dictId;
  AcDbDictionary* d = nullptr;
  // Once the dictionary is open its answer is final; the search below serves only when it could
  // not be opened.
  if (acdbGetObjectId(dictId, dict) == Acad::eOk && acdbOpenObject(d, dictId, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectId id;
    const bool found = d->getAt(key, id) == Acad::eOk && !id.isNull();
    // Closed before the result is used, since an object left open for reading cannot be opened for
    // writing.
    d->close();
    return found && acdbGetAdsName(out, id) == Acad::eOk;
  }
  ov::ResBufPtr found(acdbDictSearch(dict, key, 0));
  if (!found) return false;
  NameOfList(found.get(), out);
  return true;
}

// Finds name in the named-object dictionary into out; with create a
// missing one is made and added.
int findOrCreate(ads_name out, const char* name, int create) {
  clearName(out);
  ads_name nod;
  if (acdbNamedObjDict(nod) != RTNORM) return 0;
  // Refreshed on each call that gets this far, even if the name turns out to be empty and the
  // answer is 0.
  if (pKbxSystem) copyName(pKbxSystem->nodName, nod);
  if (!name || !*name) return 0;
  if (findEntry(nod, name, out)) return 1;
  if (!create) return 0;
  ads_name dict;
  if (MakeDictionary(dict) != RTNORM) return 0;
  if (acdbDictAdd(nod, name, dict) != RTNORM) {
    // The new dictionary has no owner until it is added, so after a failed add it is erased and
    // does not stay behind in the drawing.
    acdbEntDel(dict);
    return 0;
  }
  copyName(out, dict);
  return 1;
}

}  // namespace

DocumentLock::DocumentLock() {
  if (AcApDocument* doc = curDoc())
    locked_ = acDocManager->lockDocument(doc, AcAp::kAutoWrite, nullptr, nullptr, true) == Acad::eOk;
}

// Asks for the current document again, so the document that was locked must still be current when
// the object goes out of scope.
DocumentLock::~DocumentLock() {
  if (locked_)
    if (AcApDocument* doc = curDoc()) acDocManager->unlockDocument(doc);
}

// acdbSetDbmod returns the previous value only while setting a new one, so the value is read by
// setting 0 and put back at once.
DbmodKeeper::DbmodKeeper() : saved_(acdbSetDbmod(nullptr, 0)) { acdbSetDbmod(nullptr, saved_); }

DbmodKeeper::~DbmodKeeper() { acdbSetDbmod(nullptr, saved_); }

// Group -1 carries the object's name. A null list or one without that group leaves out at zero.
void NameOfList(const resbuf* list, ads_name out) {
  clearName(out);
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == -1) {
      copyName(out, rb->resval.rlname);
      return;
    }
  }
}

// Each call replaces the curDict of the one before, and a failed one leaves it zero. Unlike
// OpenNamedDictionary it takes no document lock itself.
int OpenNodDictionary(const char* name, int create) {
  if (!pKbxSystem) return 0;
  clearName(pKbxSystem->curDict);
  return findOrCreate(pKbxSystem->curDict, name, create);
}

int OpenNamedDictionary(ads_name out, const char* name, int create) {
  DocumentLock lock;
  return findOrCreate(out, name, create);
}

// acdbEntMakeX creates the object without an owner; the caller has to add it to a dictionary or
// erase it.
int MakeDictionary(ads_name out) {
  ov::ResBufPtr list(acutBuildList(RTDXF0, "DICTIONARY", 100, "AcDbDictionary", 0));
  return acdbEntMakeX(list.get(), out) == RTNORM ? RTNORM : RTERROR;
}

int MakeXrecord(const resbuf* items, ads_name out) {
  ov::ResBufPtr list(acutBuildList(RTDXF0, "XRECORD", 100, "AcDbXrecord", 0));
  // A copy of the items is hung behind the header, so the caller's list stays separate from the
  // one built here.
  ov::rbLast(list.get())->rbnext = ov::rbDuplicate(items);
  return acdbEntMakeX(list.get(), out) == RTNORM ? RTNORM : RTERROR;
}

int RemoveDictionaryEntry(const ads_name dict, const char* key) {
  ads_name object = {0, 0};
  // The object is looked up first because after acdbDictRemove the key no longer leads to it, and
  // the removal only detaches the object without erasing it.
  if (!key || !findEntry(dict, key, object)) return RTERROR;
  if (acdbDictRemove(dict, key) != RTNORM) return RTERROR;
  acdbEntDel(object);
  return RTNORM;
}

// The new object first goes in under a temporary key, so a failed add leaves the old entry
// untouched. For "12" that key is "12$new", or "12$new1" if it is taken.
int ReplaceDictionaryEntry(const ads_name dict, const char* key, const ads_name object) {
  ads_name existing = {0, 0};
  if (!key || !findEntry(dict, key, existing))
    return acdbDictAdd(dict, key, object) == RTNORM ? RTNORM : RTERROR;
  std::string temporary = std::string(key) + "$new";
  for (int n = 1; findEntry(dict, temporary.c_str(), existing); ++n)
    temporary = std::string(key) + "$new" + std::to_string(n);
  if (acdbDictAdd(dict, temporary.c_str(), object) != RTNORM) return RTERROR;
  if (RemoveDictionaryEntry(dict, key) != RTNORM || acdbDictRename(dict, temporary.c_str(), key) != RTNORM) {
    // This erases the new object as well, so the caller must not go on using its name after an
    // error at this point.
    RemoveDictionaryEntry(dict, temporary.c_str());
    return RTERROR;
  }
  return RTNORM;
}

std::vector<std::string> DictionaryKeys(const ads_name dict) {
  std::vector<std::string> keys;
  // The keys come from the dictionary object's own list (group 3 items).
  ov::ResBufPtr list(acdbEntGet(dict));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 3 && rb->resval.rstring) keys.emplace_back(rb->resval.rstring);
  return keys;
}

// Counts every key, decimal or not.
int CountDictionaryEntries(const ads_name dict) {
  return Guarded("CountDictionaryEntries", 0,
                 [&]() -> int { return static_cast<int>(DictionaryKeys(dict).size()); });
}

// -1 cannot be mistaken for a key, as valid numbers start at 0: "42" gives 42, "042" gives -1.
int DecimalKeyNumber(const std::string& key) { return isDecimalKey(key) ? std::stoi(key) : -1; }

int FirstFreeDecimalKey(const ads_name dict) {
  std::vector<long> numbers;
  for (const std::string& key : DictionaryKeys(dict))
    if (isDecimalKey(key)) numbers.push_back(std::stol(key));
  // The gap search needs numeric order; as text, "10" would come before "2".
  std::sort(numbers.begin(), numbers.end());
  long free = 0;
  for (long n : numbers) {
    // A number above free means that free is missing. Keys 0, 1 and 3 raise free to 2 and stop at
    // 3, so the result is 2; without decimal keys it is 0.
    if (n > free) break;
    if (n == free) ++free;
  }
  return static_cast<int>(free);
}

// Closes the gaps and keeps the order: 0, 2, 5 gives 2 to 1 and 5 to 2. Distinct numbers only move
// down, and in ascending order each target is unused or already vacated.
std::vector<std::pair<std::string, std::string>> RenumberPlan(const std::vector<std::string>& keys) {
  std::vector<long> numbers;
  for (const std::string& key : keys)
    if (isDecimalKey(key)) numbers.push_back(std::stol(key));
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::pair<std::string, std::string>> renames;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] != static_cast<long>(i))
      renames.emplace_back(std::to_string(numbers[i]), std::to_string(i));
  return renames;
}

int RenumberDictionaryEntries(const ads_name dict) {
  // The plan's order must be kept: with keys 0, 2 and 3, renaming 3 to 2 first would meet a key
  // still in use.
  for (const auto& [from, to] : RenumberPlan(DictionaryKeys(dict)))
    acdbDictRename(dict, from.c_str(), to.c_str());
  return 1;
}
