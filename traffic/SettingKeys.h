// A command's settings keys in one table that its reader and its writer
// both walk: each row names the key, the default read when neither the
// settings file nor the drawing holds it, and the state's field it fills.
// Rows are read and written in table order, so a new settings file gets
// its keys in that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "traffic/FieldValues.h"

class cSetup;

namespace trf {

// The state's field a key fills.
using SettingField = std::variant<std::int32_t*, bool*, double*, std::string*>;

// A number key's values; text and yes/no keys have none. A stored number
// outside it, or none that is finite, is read as the default, with a
// message: a value no dialog would take is never drawn.
inline constexpr ValueRange kNotANumber{0.0, -1.0};

template <class State>
struct SettingKey {
  const char* key;
  const char* def;
  SettingField (*field)(State&);
  ValueRange range = kNotANumber;
  // An int read and written in the settings store's second int form.
  bool secondIntForm = false;
};

void readSetting(cSetup& setup, const char* key, const char* def, SettingField field, ValueRange range,
                 bool secondIntForm);
void writeSetting(cSetup& setup, const char* key, SettingField field, bool secondIntForm);

template <class State, std::size_t N>
void readSettingKeys(cSetup& setup, State& state, const SettingKey<State> (&keys)[N]) {
  for (const SettingKey<State>& k : keys)
    readSetting(setup, k.key, k.def, k.field(state), k.range, k.secondIntForm);
}

template <class State, std::size_t N>
void writeSettingKeys(cSetup& setup, State& state, const SettingKey<State> (&keys)[N]) {
  for (const SettingKey<State>& k : keys) writeSetting(setup, k.key, k.field(state), k.secondIntForm);
}

}  // namespace trf
