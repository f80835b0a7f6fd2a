// The variable browser's texts: 142 keys with their German defaults, looked
// up in "<module folder>EnvReport.msg" (section: the module title) when the
// module starts.
#pragma once

#include <string>

// Loads the table; false when more than one key is missing.
bool loadEnvReportTexts(const std::string& msgPath, const std::string& section);
// The key's current text.
const std::string& etx(const char* key);
// The number of keys of the table.
int envReportTextCount();
