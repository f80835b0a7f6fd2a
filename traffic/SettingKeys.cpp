/*
 * Reads and writes one settings value through the cSetup call that fits the pointer type held in
 * the SettingField. readSetting() sends numbers on through keepInRange(), which swaps a value
 * outside the range for the default and prints a message; yes/no and text values are taken as the
 * store gives them. writeSetting() chooses its call the same way but checks no range.
 */
#include "traffic/SettingKeys.h"

#include <limits>
#include <string>

#include "framework/Setup.h"
#include "framework/TextFormat.h"
#include "platform/cad/ed/Output.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// Merges several lambdas into one callable, from which std::visit picks by pointer type. A type
// added to SettingField needs a lambda in both functions below, or they do not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

namespace {

// A stored number outside the key's values gives way to the default.
template <class Number>
void keepInRange(const char* key, const char* def, ValueRange range, Number& value) {
  if (range.holds(static_cast<double>(value))) return;
  double fallback = 0.0;
  ov::fw::scanDouble(def, fallback);
  acutPrintf("\n%s %s = %s (%s %s)", tx(key::MsgSettingReplaced).c_str(), key, def,
             tx(key::MsgAllowedRange).c_str(), rangeText(range).c_str());
  // The default is not checked in turn, so it must itself lie in the key's range. An int field
  // drops its fraction.
  value = static_cast<Number>(fallback);
}

}  // namespace

void readSetting(cSetup& setup, const char* key, const char* def, SettingField field, ValueRange range,
                 bool secondIntForm) {
  std::visit(Overloaded{[&](std::int32_t* v) {
                          if (secondIntForm)
                            setup.GetInt2(key, def, *v);
                          else
                            setup.GetInt(key, def, *v);
                          keepInRange(key, def, range, *v);
                        },
                        [&](bool* v) { setup.GetBool(key, def, *v); },
                        [&](double* v) {
                          // A stored text that is no finite number ("inf",
                          // "abc") is outside every range.
                          std::string text;
                          // Fetched as text first, so that an entry that cannot be parsed takes
                          // the same path as a number out of range.
                          setup.GetString(key, def, text);
                          if (!setup.ParseDouble(*v, text)) *v = std::numeric_limits<double>::quiet_NaN();
                          keepInRange(key, def, range, *v);
                        },
                        [&](std::string* v) { setup.GetString(key, def, *v); }},
             field);
}

void writeSetting(cSetup& setup, const char* key, SettingField field, bool secondIntForm) {
  std::visit(Overloaded{[&](std::int32_t* v) {
                          // Must follow the same flag as the reader, or a key would be written in
                          // one form and read in the other.
                          if (secondIntForm)
                            setup.WriteInt2(key, *v, true);
                          else
                            setup.WriteInt(key, *v, true);
                        },
                        [&](bool* v) { setup.WriteBool(key, *v, true); },
                        [&](double* v) { setup.WriteDouble(key, *v, true); },
                        [&](std::string* v) { setup.WriteString(key, *v, true); }},
             field);
}

}  // namespace trf
