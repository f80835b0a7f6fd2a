/*
 * Turns the values of the drawing's variables into text and back, and carries them between the
 * records and the host. Reading a value through acedGetVar sets the record's type, and the later
 * parsing, formatting and writing branch on it, so a record has to be read before a new text can
 * be understood. The list owns the records, while the name index holds plain pointers to them, so
 * the two have to change together. Sorting waits until records() is called and moves the owning
 * pointers, not the records, so record addresses survive it.
 */
#include "sysvars/SysVarModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/TextFields.h"

namespace {

// "%.<p>f", or "%E" from 1e10 on.
std::string formatReal(double value, int precision, bool exponent) {
  // The exponent form ignores the precision and has the six decimals of "%E": 2e10 becomes
  // "2.000000E+10" whatever the drawing's precision is.
  return exponent ? ov::fw::formatText("%E", value) : ov::fw::formatText("%.*f", precision, value);
}

// One coordinate of 1e10 or more puts the whole point into the exponent form, so a point does not
// mix two notations. With precision 2 and separator ',', the coordinates 1 and 2.5 give
// "1.00,2.50".
std::string formatPoint(const SysVarList& list, const double* p, int count) {
  bool exponent = false;
  for (int i = 0; i < count; ++i) exponent = exponent || std::fabs(p[i]) >= 1e10;
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += list.separator;
    out += formatReal(p[i], list.precision, exponent);
  }
  return out;
}

// Writes out just when there is something to write. For a type without a case here the result is
// false and out keeps its old content, which editTextOf relies on when it fills out beforehand.
bool formatValue(const SysVarList& list, int type, const SysVarValue& value, std::string& out, bool quoted) {
  switch (type) {
    case RTREAL:
      out = formatReal(value.point[0], list.precision, std::fabs(value.point[0]) >= 1e10);
      return true;
    case RTPOINT:
      out = formatPoint(list, value.point, 2);
      return true;
    case RT3DPOINT:
      out = formatPoint(list, value.point, 3);
      return true;
    case RTSHORT:
      out = ov::fw::formatText("%d", value.shortValue);
      return true;
    case RTLONG:
      out = ov::fw::formatText("%d", value.longValue);
      return true;
    case RTSTR:
      // An absent string leaves out alone, while a present but empty one gives two quote
      // characters in the quoted form. That text is not empty, so newText can still tell an empty
      // new string from no new value.
      if (value.text) out = quoted ? "\"" + *value.text + "\"" : *value.text;
      return true;
    default:
      return false;
  }
}

// A whole number within the given range, with nothing but blanks around
// it: a value with an unread rest ("5abc", "2.7" for a whole number, "1e1")
// would be set as a number the user did not type, and one outside the
// range would be wrapped, so both are refused instead.
bool scanWhole(const std::string& text, long long low, long long high, long long& out) {
  return ov::fw::readWholeInteger(text.c_str(), low, high, out);
}

// No real variable and no coordinate of a drawing holds a value beyond ten
// thousand million units: a size, distance or position out there is no
// value a drawing can use, and a typed 1e308 would only pass on to the
// saved drawing.
constexpr double kLargestVariableReal = 1e10;

// A finite real within the variables' reach, with nothing but blanks after
// it.
bool scanReal(const std::string& text, double& out) {
  double value = 0.0;
  // The limit itself is allowed: 1e10 passes and 1.1e10 is refused. The caller's out is written
  // after both tests, so a refusal leaves it unchanged.
  if (!ov::fw::readWholeNumber(text.c_str(), value) || std::fabs(value) > kLargestVariableReal) return false;
  out = value;
  return true;
}

// The host's result buffer of a value of the record's type.
resbuf toResbuf(int type, const SysVarValue& value) {
  resbuf rb{};
  rb.restype = static_cast<short>(type);
  switch (type) {
    case RTREAL:
    case RTANG:
      rb.resval.rreal = value.point[0];
      break;
    case RTPOINT:
    case RT3DPOINT:
      for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = value.point[i];
      break;
    case RTSHORT:
      rb.resval.rint = value.shortValue;
      break;
    case RTLONG:
      rb.resval.rlong = value.longValue;
      break;
    case RTSTR:
      // The buffer borrows the characters of value.text and owns nothing, so the value has to
      // outlive the buffer and must not change while it is in use. An absent string goes out as an
      // empty one.
      rb.resval.rstring = const_cast<char*>(value.text ? value.text->c_str() : "");
      break;
    default:
      break;
  }
  return rb;
}

bool nameLess(const std::string& a, const std::string& b) { return a.compare(b) < 0; }

}  // namespace

// ---- value texts --------------------------------------------------------------

bool formatSysVarValue(const SysVarList& list, int type, const SysVarValue& value, std::string& out) {
  return formatValue(list, type, value, out, true);
}

bool formatSysVarValueBare(const SysVarList& list, int type, const SysVarValue& value, std::string& out) {
  return formatValue(list, type, value, out, false);
}

// Separators become blanks and a run of blanks counts as one gap, so "1,,2" gives two parts, not
// an empty one between them. "10;20" gives "10", "20" and the result 2; whatever follows a third
// part is dropped without being counted.
int splitCoordinates(const std::string& text, char separator, std::string& out1, std::string& out2,
                     std::string& out3) {
  out1.clear();
  out2.clear();
  out3.clear();
  if (text.empty()) return 0;
  std::string work = text;
  for (char& c : work)
    if (c == '#' || c == ',' || c == ';' || c == ':' || c == separator) c = ' ';
  const std::size_t first = work.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  // The added blank ends the last part as well; without it the search for the closing blank would
  // fail there and the last coordinate would be lost.
  work = work.substr(first) + " ";
  std::string* outs[] = {&out1, &out2, &out3};
  int parts = 0;
  for (std::string* out : outs) {
    const std::size_t start = work.find_first_not_of(' ');
    if (start == std::string::npos) break;
    work.erase(0, start);
    const std::size_t blank = work.find(' ');
    if (blank == std::string::npos || blank == 0) break;
    *out = work.substr(0, blank);
    work.erase(0, blank + 1);
    ++parts;
  }
  return parts;
}

// ---- records ------------------------------------------------------------------------

bool SysVarRecord::refreshCurrentValue(const SysVarList& list) {
  resbuf rb{};
  // On failure the type, the current value and its text stay as the last successful read left
  // them; the flag alone tells that they were not renewed.
  if (acedGetVar(name.c_str(), &rb) != RTNORM) {
    set(sysvarflag::Unreadable);
    return false;
  }
  type = rb.restype;
  switch (type) {
    case RTREAL:
    case RTANG:
      currentValue.point[0] = rb.resval.rreal;
      break;
    case RTPOINT:
    case RT3DPOINT:
      for (int i = 0; i < 3; ++i) currentValue.point[i] = rb.resval.rpoint[i];
      break;
    case RTSHORT:
      currentValue.shortValue = rb.resval.rint;
      break;
    case RTLONG:
      currentValue.longValue = rb.resval.rlong;
      break;
    case RTSTR:
      currentValue.text = rb.resval.rstring ? std::string(rb.resval.rstring) : std::string();
      // The host allocated this string for the caller, so it is copied first and then released
      // here. Freeing a null pointer does nothing.
      std::free(rb.resval.rstring);
      break;
    default:
      break;
  }
  formatSysVarValue(list, type, currentValue, currentText);
  // The colour compares new with current text, so it has to be worked out again after the current
  // text was rewritten. Without a new text there is nothing to compare.
  if (!newText.empty()) recomputeColour();
  return true;
}

// False covers two cases: a record passed over before the host is asked, which gets no outcome
// flag, and one the host turned down, which gets SetRefused. ToSet stays set in both.
bool SysVarRecord::setRecordValue() {
  using namespace sysvarflag;
  if (has(Unreadable) || has(ReadOnly) || !has(ToSet) || newText.empty()) return false;
  const resbuf rb = toResbuf(type, newValue);
  if (acedSetVar(name.c_str(), &rb) == RTNORM) {
    set(SetAccepted);
    return true;
  }
  set(SetRefused);
  return false;
}

// The switch emptyStringIsValue separates the two callers: typed text passes false, a list file
// passes true. Numbers and points are checked completely before newValue is touched, so a refusal
// keeps the earlier value.
bool SysVarRecord::parseNewValue(const SysVarList& list, const std::string& text, bool emptyStringIsValue) {
  switch (type) {
    // A number that cannot be read, or lies outside the type's range, is
    // refused: the record keeps the value it had. An empty text clears a
    // typed value; a list's empty text is no number.
    case RTREAL: {
      double v = 0;
      if (text.empty()) return !emptyStringIsValue;
      if (!scanReal(text, v)) return false;
      newValue.point[0] = v;
      return true;
    }
    case RTSHORT: {
      long long v = 0;
      if (text.empty()) return !emptyStringIsValue;
      if (!scanWhole(text, SHRT_MIN, SHRT_MAX, v)) return false;
      newValue.shortValue = static_cast<std::int16_t>(v);
      return true;
    }
    case RTLONG: {
      long long v = 0;
      if (text.empty()) return !emptyStringIsValue;
      if (!scanWhole(text, INT32_MIN, INT32_MAX, v)) return false;
      newValue.longValue = static_cast<std::int32_t>(v);
      return true;
    }
    case RTPOINT:
    case RT3DPOINT: {
      std::string parts[3];
      const int count = splitCoordinates(text, list.separator, parts[0], parts[1], parts[2]);
      // A surplus coordinate is ignored: "1,2,3" for a two-coordinate variable takes 1 and 2.
      const int needed = type == RTPOINT ? 2 : 3;
      if (count < needed) return false;
      // The coordinates are collected here first, because a later one may fail: "1,x" is refused
      // after 1 was read, and newValue must not end up half replaced.
      double p[3] = {0, 0, 0};
      for (int i = 0; i < needed; ++i)
        if (!scanReal(parts[i], p[i])) return false;
      // All three are copied, so the unused third coordinate of a two-coordinate point becomes 0
      // instead of keeping an old number.
      for (int i = 0; i < 3; ++i) newValue.point[i] = p[i];
      return true;
    }
    case RTSTR: {
      // A string text is never refused. When it is empty, the value stays absent for typed input
      // but becomes a present, empty string for a list file.
      newValue.text.reset();
      if (text.empty()) {
        if (emptyStringIsValue) newValue.text = std::string();
        return true;
      }
      // Every quote character is dropped, so the quoted form written to a list file reads back as
      // the bare string.
      std::string unquoted;
      for (char c : text)
        if (c != '"') unquoted += c;
      newValue.text = unquoted;
      return true;
    }
    default:
      return true;
  }
}

// Texts are compared, not values, so numbers that look alike at the drawing's precision count as
// equal: with precision 2, 1.001 and 1.004 both read "1.00" and give the green colour.
void SysVarRecord::recomputeColour() {
  newColour = newText == currentText ? kNewValueEqual : kNewValueDiffers;
}

bool SysVarRecord::formatNewValueText(const SysVarList& list) {
  const bool formatted = formatSysVarValue(list, type, newValue, newText);
  if (!newText.empty()) recomputeColour();
  set(sysvarflag::InUserList);
  return formatted;
}

// Accepted text is not stored as typed but rewritten from the parsed value: with precision 4,
// "1.5" becomes "1.5000". Refused text sets InputRefused and leaves the earlier new value and its
// text in place.
bool SysVarRecord::enterNewValue(const SysVarList& list, const std::string& text) {
  if (has(sysvarflag::ReadOnly)) return false;
  if (!parseNewValue(list, text, false)) {
    set(sysvarflag::InputRefused);
    return false;
  }
  clear(sysvarflag::InputRefused);
  // An empty newText is the mark for "no new value" that setRecordValue and editTextOf test, so
  // emptying it is enough; newValue may still hold an old number.
  if (text.empty()) {
    newText.clear();
    return true;
  }
  set(sysvarflag::InUserList);
  formatNewValueText(list);
  return true;
}

// A refused text leaves the flags as they were, InputRefused included, unlike a refused typed
// text. The caller learns of it from the result alone.
bool SysVarRecord::takeNewValueFromList(const SysVarList& list, const std::string& text) {
  if (!parseNewValue(list, text, true)) return false;
  clear(sysvarflag::InputRefused);
  set(sysvarflag::InUserList);
  formatSysVarValue(list, type, newValue, newText);
  if (!newText.empty()) recomputeColour();
  return true;
}

void SysVarRecord::editTextOf(const SysVarList& list, std::string& out) const {
  if (newText.empty()) {
    // The stored text serves as the fallback: when the type has no text form, the call below
    // leaves it standing.
    out = currentText;
    formatSysVarValueBare(list, type, currentValue, out);
  } else {
    out = newText;
    formatSysVarValueBare(list, type, newValue, out);
  }
}

// ToSet may remain set here, since setRecordValue also asks for a new text and therefore passes
// the record over.
void SysVarRecord::clearNewValue() {
  clear(sysvarflag::InUserList | sysvarflag::Preselect | sysvarflag::InputRefused);
  newValue = SysVarValue();
  newText.clear();
}

// ---- the list ---------------------------------------------------------------------------

int SysVarList::addSysVarRecord(const std::string& topicText, const std::string& nameText,
                                const std::string& flagText, const std::string& descriptionText,
                                int lineNumber) {
  auto record = std::make_unique<SysVarRecord>();
  if (!initSysVarRecord(*record, topicText, nameText, flagText, descriptionText)) return 1;
  record->lineNumber = lineNumber;
  // Comparing with the last record is enough: while the list is in order, a name not below the
  // last one keeps it so. B after C clears the flag; an equal name does not, as arrival order is
  // wanted there.
  if (!records_.empty() && nameLess(record->name, records_.back()->name)) sorted_ = false;
  // emplace leaves an existing entry alone, so the index stays on the first record of a name. It
  // has to come before the move below, after which record is null.
  byName_.emplace(record->name, record.get());
  records_.push_back(std::move(record));
  return 0;
}

// The members are mutable so that a const list can sort itself on first use. The reference is to
// the live vector, so adding or purging records during a walk over it would break the walk.
const std::vector<std::unique_ptr<SysVarRecord>>& SysVarList::records() const {
  if (!sorted_) {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const auto& a, const auto& b) { return nameLess(a->name, b->name); });
    sorted_ = true;
  }
  return records_;
}

SysVarRecord* SysVarList::recordNamed(const std::string& name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

bool SysVarList::findSysVarRecord(const std::string& name) const { return recordNamed(name) != nullptr; }

bool SysVarList::contains(const SysVarRecord* record) const {
  if (!record) return false;
  const auto it = byName_.find(record->name);
  if (it == byName_.end()) return false;
  if (it->second == record) return true;
  // A later record of the same name.
  return std::any_of(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == record; });
}

int SysVarList::addSysVarTopic(int number, const std::string& name) {
  if (number == 0) return 1;
  const std::string trimmedName = trimBlanks(name);
  if (trimmedName.empty()) return 2;
  if (topicExists(number)) return 3;
  if (topicNameExists(trimmedName)) return 4;
  // Inserting before the first greater name keeps the topics in order without a sort: "Edit" lands
  // between "Draw" and "View". The number walk below follows this order.
  const auto at = std::find_if(topics_.begin(), topics_.end(),
                               [&](const SysVarTopic& t) { return nameLess(trimmedName, t.name); });
  topics_.insert(at, SysVarTopic{trimmedName, number});
  return 0;
}

bool SysVarList::topicExists(int number) const {
  return std::any_of(topics_.begin(), topics_.end(),
                     [&](const SysVarTopic& t) { return t.number == number; });
}

bool SysVarList::topicNameExists(const std::string& name) const {
  return std::any_of(topics_.begin(), topics_.end(), [&](const SysVarTopic& t) { return t.name == name; });
}

int SysVarList::firstTopicNumber() const { return topics_.empty() ? 0 : topics_.front().number; }

// Started with firstTopicNumber and fed its own results, this visits the topics in name order. 0
// ends the walk, which is why addSysVarTopic does not accept 0 as a number; an unknown number
// gives 0 too.
int SysVarList::nextTopicNumber(int number) const {
  for (std::size_t i = 0; i < topics_.size(); ++i)
    if (topics_[i].number == number) return i + 1 < topics_.size() ? topics_[i + 1].number : 0;
  return 0;
}

int SysVarList::topicName(int number, std::string& name) const {
  name.clear();
  if (number <= 0) return 0;
  for (const SysVarTopic& t : topics_)
    if (t.number == number) {
      name = t.name;
      return number;
    }
  return 0;
}

void SysVarList::refreshAllCurrentValues() {
  for (const auto& r : records()) r->refreshCurrentValue(*this);
}

// The write test runs once per record, as ProbePending is set at creation and cleared before the
// test. A record that could not be read keeps the flag and is tested after a later successful
// read.
void SysVarList::refreshAndProbe() {
  for (const auto& r : records()) {
    if (!r->refreshCurrentValue(*this) || !r->has(sysvarflag::ProbePending)) continue;
    r->clear(sysvarflag::ProbePending);
    if (r->has(sysvarflag::ReadOnly)) continue;
    // Written back unchanged: what the host refuses here it will refuse later.
    const resbuf rb = toResbuf(r->type, r->currentValue);
    if (acedSetVar(r->name.c_str(), &rb) != RTNORM) r->set(sysvarflag::ReadOnly);
  }
}

// The single results are dropped here; SetAccepted and SetRefused in each record carry them on.
void SysVarList::setToSetVariables() {
  for (const auto& r : records())
    if (r->has(sysvarflag::ToSet)) r->setRecordValue();
}

void SysVarList::collectUndescribedHostVars(std::vector<std::string>& out) const {
  // Holds the chain for the whole loop, since rb merely points into it.
  ov::ResBufPtr names(acedGetSysvarList("*"));
  for (const resbuf* rb = names.get(); rb; rb = rb->rbnext) {
    if (rb->restype != RTSTR || !rb->resval.rstring) continue;
    // The lookup is exact in case, and the records carry upper-case names.
    if (findSysVarRecord(rb->resval.rstring)) continue;
    out.push_back(ov::fw::formatText("%s: ", etx("TxProofError1").c_str()) + rb->resval.rstring);
  }
}

int SysVarList::purgeUnreadableRecords(std::vector<std::string>& out) {
  int removed = 0;
  for (const auto& r : records()) {
    if (!r->has(sysvarflag::Unreadable)) continue;
    out.push_back(ov::fw::formatText("%s %-4d: ", etx("TxSysLoadError6").c_str(), r->lineNumber) + r->name);
    // The index entry has to go before the record is destroyed below, or it would point to freed
    // memory. A second record of the same name is not in the index, hence the test for the
    // address.
    const auto named = byName_.find(r->name);
    if (named != byName_.end() && named->second == r.get()) byName_.erase(named);
    ++removed;
  }
  // Removal keeps the order of the remaining records, so the list still counts as sorted.
  std::erase_if(records_, [](const auto& r) { return r->has(sysvarflag::Unreadable); });
  return removed;
}

bool SysVarList::anyRecordInUserList() const {
  return std::any_of(records_.begin(), records_.end(),
                     [](const auto& r) { return r->has(sysvarflag::InUserList); });
}

void SysVarList::clearAllNewValues() {
  for (const auto& r : records_) r->clearNewValue();
}

void SysVarList::clearAllPreselect() {
  for (const auto& r : records_) r->clear(sysvarflag::Preselect);
}

// Destroys the records, so pointers obtained from recordNamed or records() are dead afterwards.
// The number format and the file names stay.
void SysVarList::clearSysVarList() {
  records_.clear();
  sorted_ = true;
  byName_.clear();
  topics_.clear();
}
