// What the data exports share: the module check, the configuration names
// they store under, and the save with monitor update after a change.
#pragma once

#include <string>

#include "platform/kernel/KbxInterface.h"

// The module type this driver serves.
inline constexpr const char* kDriverModuleName = "DICT";

// True when the module name is "DICT" (case ignored).
bool IsOurModule(const char* dsm);
// True for a null or empty text.
bool IsEmptyText(const char* text);
// The dictionary of the table definitions (tablevault.cfg).
std::string TableDictionaryName();
// Writes the alias registry and link definitions and tells the monitor.
void SaveAndUpdateMonitor();
