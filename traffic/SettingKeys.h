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

class cSetup;

namespace trf {

// The state's field a key fills.
using SettingField = std::variant<std::int32_t*, bool*, double*, std::string*>;

template <class State>
struct SettingKey {
  const char* key;
  const char* def;
  SettingField (*field)(State&);
  // An int read and written in the settings store's second int form.
  bool secondIntForm = false;
};

void readSetting(cSetup& setup, const char* key, const char* def, SettingField field, bool secondIntForm);
void writeSetting(cSetup& setup, const char* key, SettingField field, bool secondIntForm);

template <class State, std::size_t N>
void readSettingKeys(cSetup& setup, State& state, const SettingKey<State> (&keys)[N]) {
  for (const SettingKey<State>& k : keys) readSetting(setup, k.key, k.def, k.field(state), k.secondIntForm);
}

template <class State, std::size_t N>
void writeSettingKeys(cSetup& setup, State& state, const SettingKey<State> (&keys)[N]) {
  for (const SettingKey<State>& k : keys) writeSetting(setup, k.key, k.field(state), k.secondIntForm);
}

}  // namespace trf
