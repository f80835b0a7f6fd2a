// What the data exports share: the module check, the configuration names
// they store under, and the save with monitor update after a change.
#pragma once

#include <string>

#include "platform/kernel/KbxInterface.h"

// The module type this driver serves.
inline constexpr const char* kDriverModuleName = "DICT";

// Clears a variant the export was handed by value, on every path.
class VariantOwner {
 public:
  explicit VariantOwner(VARIANT& value) : value_(value) {}
  ~VariantOwner() { VariantClear(&value_); }
  VariantOwner(const VariantOwner&) = delete;
  VariantOwner& operator=(const VariantOwner&) = delete;

 private:
  VARIANT& value_;
};

// True when the module name is "DICT" (case ignored).
bool IsOurModule(const char* dsm);
// The dictionary of the table definitions (tablevault.cfg).
std::string TableDictionaryName();
// What a changing export answers when the drawing could not take the alias
// registry or the link definitions (the stored ones stay as they were).
inline constexpr int kNotSaved = 1;
// Writes the alias registry and the link definitions; true when both were written.
bool SaveDefinitions();
// Saves them and tells the monitor: KBX_OK, or kNotSaved.
int SaveAndUpdateMonitor();
