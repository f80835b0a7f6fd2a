/*
 * Keeps one table of run-time classes by name, and links each class to its parent. A class enters
 * the table in its constructor and leaves it in its destructor. isDerivedFrom and queryX follow
 * the parent links, which are plain pointers, so a parent has to outlive the classes derived from
 * it.
 */
#include "platform/cad/db/RxClass.h"

#include <map>
#include <mutex>

namespace {

// Never destroyed: class objects that live in statics of other files (a
// module's protocol classes) leave it in their destructors at exit, which
// may run after this file's statics are gone.
std::map<std::string, const AcRxClass*, std::less<>>& rxClasses() {
  static auto* classes = new std::map<std::string, const AcRxClass*, std::less<>>;
  return *classes;
}

}  // namespace

AcRxClass::AcRxClass(const char* name, const AcRxClass* parent, const char* dxfName)
    : name_(name), dxfName_(dxfName ? dxfName : ""), parent_(parent) {
  rxClasses()[name_] = this;
}

AcRxClass::~AcRxClass() {
  auto& classes = rxClasses();
  // A later class of the same name takes over the entry, so it is removed only while it still
  // points to this one.
  if (auto it = classes.find(name_); it != classes.end() && it->second == this) classes.erase(it);
  for (auto& [name, cls] : classes) const_cast<AcRxClass*>(cls)->extensions_.erase(this);
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}

const AcRxClass* AcRxClass::byName(std::string_view name) {
  auto& classes = rxClasses();
  auto it = classes.find(name);
  return it == classes.end() ? nullptr : it->second;
}

AcRxObject* AcRxClass::addX(AcRxClass* protocolClass, AcRxObject* obj) {
  if (!protocolClass || !obj) return nullptr;
  // A new slot starts as null, so the first attachment answers null.
  AcRxObject*& slot = extensions_[protocolClass];
  AcRxObject* previous = slot;
  slot = obj;
  return previous;
}

AcRxObject* AcRxClass::delX(AcRxClass* protocolClass) {
  auto it = extensions_.find(protocolClass);
  if (it == extensions_.end()) return nullptr;
  AcRxObject* removed = it->second;
  extensions_.erase(it);
  return removed;
}

AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) const {
  for (const AcRxClass* c = this; c; c = c->parent_) {
    // The class's own extensions come before its parents', so a derived class can override an
    // inherited one.
    auto it = c->extensions_.find(protocolClass);
    if (it != c->extensions_.end()) return it->second;
  }
  return nullptr;
}

AcRxClass* AcRxObject::desc() {
  static AcRxClass cls("AcRxObject", nullptr);
  return &cls;
}
