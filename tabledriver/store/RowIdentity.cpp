/*
 * Converts row marks to and from text, and indexes one dictionary's rows by handle and key.
 * ParseRowMark and RowMarkText must agree on the format: a decimal position, hexadecimal range
 * bounds. In StoredRowIndex, the first byHandle or inKeyOrder call fills both vectors through
 * read, while at asks the dictionary each time. After rows change, forget must be called, or those
 * two keep answering from the old state.
 */
#include "tabledriver/store/RowIdentity.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/RowStore.h"

bool RowMark::knows(std::uint64_t handle) const {
  for (const auto& [from, to] : known)
    if (handle >= from && handle < to) return true;
  return false;
}

RowMark ParseRowMark(const char* text, bool withKnown) {
  RowMark mark;
  if (!text || !*text) return mark;
  const char* end = text + std::strlen(text);
  const char* slash = std::find(text, end, '/');
  mark.handle.assign(text, slash);
  if (slash == end) return mark;
  const char* at = slash + 1;
  const char* second = std::find(at, end, '/');
  // Without readable digits the position keeps its default of -1.
  std::from_chars(at, second, mark.position);
  // For "2A/3/0-1f0,200-210" the handle is "2A", the position 3, and the ranges cover 0 to 495 and
  // 512 to 527.
  for (at = second; withKnown && at != end;) {
    ++at;  // past the slash or comma
    HandleRange range{0, 0};
    auto [dash, e1] = std::from_chars(at, end, range.first, 16);
    // A malformed range ends the parse; the ranges already read are kept.
    if (e1 != std::errc() || dash == end || *dash != '-') break;
    auto [next, e2] = std::from_chars(dash + 1, end, range.second, 16);
    if (e2 != std::errc()) break;
    mark.known.push_back(range);
    at = next;
    if (at != end && *at != ',') break;
  }
  return mark;
}

std::string HandleText(AcDbObjectId id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

std::string RowMarkText(AcDbObjectId row, int position, const std::vector<HandleRange>& known) {
  std::string text = HandleText(row);
  char number[24];
  text += '/';
  text.append(number, std::to_chars(number, number + sizeof number, position).ptr);
  // A slash precedes the first range and commas the later ones; with no ranges the text ends after
  // the position.
  char separator = '/';
  for (const auto& [from, to] : known) {
    text += separator;
    text.append(number, std::to_chars(number, number + sizeof number, from, 16).ptr);
    text += '-';
    text.append(number, std::to_chars(number, number + sizeof number, to, 16).ptr);
    separator = ',';
  }
  return text;
}

std::uint64_t CurrentHandleSeed() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->handseed().value() : 0;
}

StoredRowIndex::StoredRowIndex(const ads_name dict) {
  dict_[0] = dict[0];
  dict_[1] = dict[1];
}

void StoredRowIndex::read() {
  rows_.emplace();
  handles_.clear();
  for (const std::string& key : DictionaryKeys(dict_)) {
    const int number = DecimalKeyNumber(key);
    // A negative number marks a key that is no row, and its null id keeps it out of the index.
    const AcDbObjectId id = number < 0 ? AcDbObjectId() : at(number);
    if (!id.isNull()) rows_->push_back({number, id});
  }
  std::sort(rows_->begin(), rows_->end(), [](const Row& a, const Row& b) { return a.key < b.key; });
  // The stored indexes point into rows_, so they are taken only after its sort.
  for (std::size_t i = 0; i < rows_->size(); ++i) handles_.emplace_back(HandleText((*rows_)[i].id), i);
  std::sort(handles_.begin(), handles_.end());
}

const StoredRowIndex::Row* StoredRowIndex::byHandle(const std::string& handle) {
  if (!rows_) read();
  // Index 0 is the smallest partner a handle can have, so the search lands on the first entry with
  // that handle, if there is one.
  auto it = std::lower_bound(handles_.begin(), handles_.end(), std::make_pair(handle, std::size_t{0}));
  return it != handles_.end() && it->first == handle ? &(*rows_)[it->second] : nullptr;
}

const std::vector<StoredRowIndex::Row>& StoredRowIndex::inKeyOrder() {
  if (!rows_) read();
  return *rows_;
}

AcDbObjectId StoredRowIndex::at(int key) const {
  AcDbObjectId dictId, id;
  AcDbDictionary* d = nullptr;
  if (key < 0 || acdbGetObjectId(dictId, dict_) != Acad::eOk ||
      acdbOpenObject(d, dictId, AcDb::kForRead) != Acad::eOk)
    return AcDbObjectId();
  if (d->getAt(RowKey(key).c_str(), id) != Acad::eOk) id = AcDbObjectId();
  d->close();
  return id;
}

// Only rows_ is reset, as it alone tells whether a read is due; pointers and references handed out
// earlier become invalid.
void StoredRowIndex::forget() { rows_.reset(); }
