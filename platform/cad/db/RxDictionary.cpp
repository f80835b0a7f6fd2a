/*
 * Keeps object pointers under exact names and hands out one registry for the process, built at the
 * first call; a null key is answered with null.
 */
#include "platform/cad/db/RxDictionary.h"

AcRxObject* AcRxDictionary::at(const char* key) const {
  if (!key) return nullptr;
  auto it = entries_.find(std::string_view(key));
  return it == entries_.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const char* key, AcRxObject* obj) {
  if (!key) return nullptr;
  // A new name gets a null slot first, so null comes back when nothing was replaced.
  AcRxObject*& slot = entries_[key];
  AcRxObject* replaced = slot;
  slot = obj;
  return replaced;
}

AcRxObject* AcRxDictionary::remove(const char* key) {
  if (!key) return nullptr;
  auto it = entries_.find(std::string_view(key));
  if (it == entries_.end()) return nullptr;
  AcRxObject* obj = it->second;
  entries_.erase(it);
  return obj;
}

AcRxDictionary* acrxSysRegistry() {
  static AcRxDictionary registry;
  return &registry;
}
