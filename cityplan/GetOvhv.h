// The conversion module's one way into the product core's LISP library: a
// code selects the core function, the dispatcher builds its arguments,
// invokes it through the host and turns the answer into one text. Also the
// module's keyed message texts and the product library folder.
#pragma once

#include <string>

namespace ov::cityplan {

// Calls the core function of the code (see the table in GetOvhv.cpp). a1 and
// a2 may be null; an empty a3 stands for "32". result is an input for code 15
// (the help file). Returns 1 on success and 0 on failure.
int GetOvhv(int code, std::string& result, const char* a1, const char* a2, std::string a3);

// The core's text for key in section "COMMON" or, with section null,
// "OVAX_PZV"; the compiled default when the core has none.
std::string cityPlanText(const char* key, const char* section, const char* fallback);

inline constexpr const char* kCommonSection = "COMMON";

// The product library folder named by [BIBLIOTHEK] PATH of ovhv_sys.cfg in the
// product root; empty after an alert when any step fails.
std::string readLibraryPath();

}  // namespace ov::cityplan
