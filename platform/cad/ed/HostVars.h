// Typed reads and writes of the host's system variables for the editor's own
// use (last point, angle base and direction, command echo, view size and
// centre, the running command names). A variable that cannot be read gives
// the fallback.
#pragma once

#include <string>

#include "platform/cad/ed/InputText.h"

namespace ov::hostvars {

double real(const char* name, double fallback);
int integer(const char* name, int fallback);
std::string text(const char* name, const std::string& fallback = {});
input::Point3 point(const char* name);

void setReal(const char* name, double value);
void setInteger(const char* name, int value);
void setText(const char* name, const std::string& value);
void setPoint(const char* name, const input::Point3& value);

}  // namespace ov::hostvars
