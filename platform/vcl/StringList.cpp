/*
 * Keeps lines of text with their object pointers in one vector and derives the other views from
 * it: names and values are cut out of a line on request, and Text joins the lines. Loading and
 * saving go through SetText and Text, with a code page conversion at the file's edge. Adding goes
 * through the virtual AddObject, so a sorted TStringList also places lines that come from SetText,
 * AddStrings or a file.
 */
#include "platform/vcl/StringList.h"

#include <algorithm>

#include "platform/vcl/Utilities.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"

namespace {

void checkIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

const std::string& TStrings::Strings(int index) const {
  checkIndex(index, Count());
  return items_[static_cast<std::size_t>(index)].text;
}

void TStrings::SetString(int index, std::string text) {
  checkIndex(index, Count());
  items_[static_cast<std::size_t>(index)].text = std::move(text);
}

TObject* TStrings::Objects(int index) const {
  checkIndex(index, Count());
  return items_[static_cast<std::size_t>(index)].object;
}

void TStrings::SetObject(int index, TObject* object) {
  checkIndex(index, Count());
  items_[static_cast<std::size_t>(index)].object = object;
}

int TStrings::AddObject(std::string text, TObject* object) {
  items_.push_back({std::move(text), object});
  return Count() - 1;
}

void TStrings::Insert(int index, std::string text) {
  // Unlike the other methods, Insert accepts an index equal to Count(), which appends. For
  // anything further out checkIndex is called just to throw.
  if (index < 0 || index > Count()) checkIndex(index, Count());
  items_.insert(items_.begin() + index, Item{std::move(text), nullptr});
}

void TStrings::Delete(int index) {
  checkIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void TStrings::AddStrings(const TStrings& other) {
  // The object pointers are copied, not the objects, so both lists refer to the same ones
  // afterwards.
  for (const Item& item : other.items_) AddObject(item.text, item.object);
}

int TStrings::IndexOf(const std::string& text) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<std::size_t>(i)].text, text)) return i;
  return -1;
}

// Cuts at the first '=', so "a=b=c" has the name "a" and, in ValueFromIndex, the value "b=c".
std::string TStrings::Names(int index) const {
  const std::string& line = Strings(index);
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string& line = Strings(index);
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

int TStrings::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = items_[static_cast<std::size_t>(i)].text;
    const std::size_t eq = line.find('=');
    // Lines without '=' are passed over, so an empty name finds a line such as "=x" but not a
    // plain line.
    if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name)) return i;
  }
  return -1;
}

// The result is empty both for a missing name and for a name with an empty value; IndexOfName
// tells them apart.
std::string TStrings::Values(const std::string& name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

std::string TStrings::Text() const {
  std::string text;
  for (const Item& item : items_) {
    text += item.text;
    text += "\r\n";
  }
  return text;
}

// A line end closes a line and does not open another, so the output of Text reads back without an
// extra empty line. "a\r\n\r\nb" gives "a", "" and "b".
void TStrings::SetText(const std::string& text) {
  Clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      Add(text.substr(pos));
      break;
    }
    Add(text.substr(pos, end - pos));
    // Steps over CR LF as one line end, and over a lone CR or LF as one character. Without the
    // pair test each CR LF would add an empty line.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

void TStrings::LoadFromFile(const std::string& fileName) {
  const auto bytes = ov::readWholeFile(fileName);
  // Thrown before SetText clears the list, so a failed read leaves the old lines in place.
  if (!bytes) throw Exception("Cannot open file \"" + fileName + "\"");
  SetText(ov::cp1252ToUtf8(*bytes));
}

void TStrings::SaveToFile(const std::string& fileName) const {
  if (!ov::writeFileAtomically(fileName, ov::utf8ToCp1252(Text())))
    throw Exception("Cannot create file \"" + fileName + "\"");
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return AnsiCompareText(a.text, b.text) < 0; });
}

void TStringList::SetSorted(bool sorted) {
  // Sorting comes first because AddObject's binary search relies on the order. Turning the flag
  // off leaves the lines where they are.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

// A sorted list puts a new line after those that compare equal: adding "b" to "a", "B", "c"
// returns index 2.
int TStringList::AddObject(std::string text, TObject* object) {
  if (!sorted_) return TStrings::AddObject(std::move(text), object);
  const auto at =
      std::upper_bound(items_.begin(), items_.end(), text,
                       [](const std::string& t, const Item& i) { return AnsiCompareText(t, i.text) < 0; });
  // Taken before the insertion, which invalidates the iterator.
  const auto index = at - items_.begin();
  items_.insert(at, Item{std::move(text), object});
  return static_cast<int>(index);
}
