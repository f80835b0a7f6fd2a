// Where the driver's three module files are and how they are loaded at
// start: tablevault.cfg and tablevault.msg beside the driver, the user's
// tablevault.ini in the product core's user folder.
#pragma once

#include <string>

// Reads the program name, finds the folders and reads the configuration,
// settings and message files into the record; 0 (after an error box) when
// the message or the configuration file is missing, else 1.
int LoadModuleFiles();
// The folder of a loaded module (empty when it is not loaded).
std::string GetModuleFolder(const char* moduleName);
// The user's settings file of that name, else the module folder's.
std::string GetUserIniFilePath(const char* name);
