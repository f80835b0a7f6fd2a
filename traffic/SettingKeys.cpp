#include "traffic/SettingKeys.h"

#include "framework/Setup.h"

namespace trf {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

void readSetting(cSetup& setup, const char* key, const char* def, SettingField field, bool secondIntForm) {
  std::visit(Overloaded{[&](std::int32_t* v) {
                          if (secondIntForm)
                            setup.GetInt2(key, def, *v);
                          else
                            setup.GetInt(key, def, *v);
                        },
                        [&](bool* v) { setup.GetBool(key, def, *v); },
                        [&](double* v) { setup.GetDouble(key, def, *v); },
                        [&](std::string* v) { setup.GetString(key, def, *v); }},
             field);
}

void writeSetting(cSetup& setup, const char* key, SettingField field, bool secondIntForm) {
  std::visit(Overloaded{[&](std::int32_t* v) {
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
