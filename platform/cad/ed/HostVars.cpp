#include "platform/cad/ed/HostVars.h"

#include "platform/cad/ads/SysVars.h"

namespace ov::hostvars {

double real(const char* name, double fallback) { return currentSysVars().number(name, fallback); }

int integer(const char* name, int fallback) {
  return static_cast<int>(currentSysVars().number(name, fallback));
}

std::string text(const char* name, const std::string& fallback) {
  const auto v = currentSysVars().value(name);
  return v ? v->text : fallback;
}

input::Point3 point(const char* name) {
  const auto v = currentSysVars().value(name);
  if (!v) return {};
  return {v->point[0], v->point[1], v->point[2]};
}

// The host sets its own variables, read-only ones included.
void setReal(const char* name, double value) {
  const SysVarDef* def = findSysVarDef(name);
  if (!def) return;
  SysVarValue v;
  v.real = value;
  v.integer = static_cast<std::int32_t>(value);
  currentSysVars().assign(name, v);
}

void setInteger(const char* name, int value) {
  SysVarValue v;
  v.integer = value;
  v.real = value;
  currentSysVars().assign(name, v);
}

void setText(const char* name, const std::string& value) {
  SysVarValue v;
  v.text = value;
  currentSysVars().assign(name, v);
}

void setPoint(const char* name, const input::Point3& value) {
  SysVarValue v;
  v.point = {value.x, value.y, value.z};
  currentSysVars().assign(name, v);
}

}  // namespace ov::hostvars
