/*
 * Cuts the lines of the browser's text files into "#" fields and fills a variable record from such
 * fields. The fields arrive as raw text, so initSysVarRecord trims them and reads the topic number
 * through the helpers above it, and checks them before it changes the record.
 */
#include "sysvars/TextFields.h"

#include <climits>

#include "platform/win/CodePage.h"
#include "sysvars/SysVarModel.h"

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

int leadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) value = INT_MAX + 1LL;  // saturate: huge numbers stay out of range
  }
  if (negative) value = -value;
  // Saturation stops at 2147483648: a positive value is cut to INT_MAX here, while the negated one
  // is exactly INT_MIN and passes.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int splitFields(const std::string& line, std::string& f1, std::string& f2, std::string& f3, std::string& f4) {
  std::string* outs[] = {&f1, &f2, &f3, &f4};
  for (std::string* out : outs) out->clear();
  // The added "#" closes the last field, so "7#NAME" gives two fields and an empty line gives one
  // empty field. Fields after the fourth are counted but not stored.
  const std::string work = line + "#";
  int count = 0;
  std::size_t start = 0;
  for (std::size_t hash = work.find('#'); hash != std::string::npos; hash = work.find('#', start)) {
    if (count < 4) *outs[count] = work.substr(start, hash - start);
    ++count;
    start = hash + 1;
  }
  return count;
}

bool initSysVarRecord(SysVarRecord& record, const std::string& topicText, const std::string& nameText,
                      const std::string& flagText, const std::string& descriptionText) {
  const int topic = leadingInt(topicText);
  if (topic == 0) return false;
  const std::string name = trimBlanks(nameText);
  if (name.empty()) return false;
  std::string_view flags = flagText;
  while (!flags.empty() && isBlank(flags.front())) flags.remove_prefix(1);
  // Two signs are required and anything behind them is ignored. "-+" means read-only and
  // drawing-specific, "+-" neither.
  if (flags.size() < 2) return false;
  if ((flags[0] != '+' && flags[0] != '-') || (flags[1] != '+' && flags[1] != '-')) return false;
  // Nothing is written before this point, so rejected fields leave the record as it was.
  record.topicNumber = topic;
  record.name = ov::utf8Upper(name);
  if (flags[0] == '-')
    record.set(sysvarflag::ReadOnly);
  else
    record.clear(sysvarflag::ReadOnly);
  if (flags[1] == '+')
    record.set(sysvarflag::DrawingSpecific);
  else
    record.clear(sysvarflag::DrawingSpecific);
  record.description = trimBlanks(descriptionText);
  return true;
}
