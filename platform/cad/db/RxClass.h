// Run-time class information of the database classes: every class has one
// AcRxClass (its name, its parent, its DXF name) so callers can ask
// `obj->isKindOf(AcDbCurve::desc())`, `AcDbLine::cast(obj)` or compare
// `obj->isA()` with a class exactly. A class also carries protocol
// extensions: objects that modules attach to it under a protocol class, found
// for the class itself and for every class derived from it.
#pragma once

#include <map>
#include <string>
#include <string_view>

class AcRxObject;

class AcRxClass {
 public:
  AcRxClass(const char* name, const AcRxClass* parent, const char* dxfName = "");
  // A class deleted (a module's class at unload) leaves the registry, and
  // every extension attached for it as protocol class goes with it.
  ~AcRxClass();
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;

  const char* name() const { return name_.c_str(); }
  const char* dxfName() const { return dxfName_.c_str(); }
  const AcRxClass* myParent() const { return parent_; }
  // True for this class and every class derived from it.
  bool isDerivedFrom(const AcRxClass* other) const;

  // The registered class of that name (exact), or null.
  static const AcRxClass* byName(std::string_view name);

  // Attaches obj (not owned) as this class's extension for the protocol
  // class; answers the extension it replaces, or null. A null obj or
  // protocol class attaches nothing.
  AcRxObject* addX(AcRxClass* protocolClass, AcRxObject* obj);
  // Removes this class's own extension for the protocol class and answers
  // it, or null when it had none.
  AcRxObject* delX(AcRxClass* protocolClass);
  // The extension for the protocol class attached to this class or, failing
  // that, to its nearest parent class that has one; null when none has.
  AcRxObject* queryX(const AcRxClass* protocolClass) const;

 private:
  std::string name_;
  std::string dxfName_;
  const AcRxClass* parent_;
  std::map<const AcRxClass*, AcRxObject*> extensions_;
};

class AcRxObject {
 public:
  virtual ~AcRxObject() = default;
  static AcRxClass* desc();
  virtual AcRxClass* isA() const { return desc(); }
  bool isKindOf(const AcRxClass* cls) const { return cls && isA()->isDerivedFrom(cls); }
  // The protocol extension the object's class has for the protocol class.
  AcRxObject* x(const AcRxClass* protocolClass) const { return isA()->queryX(protocolClass); }
  static AcRxObject* cast(const AcRxObject* obj) { return const_cast<AcRxObject*>(obj); }
  // A copy of the object, or null for classes that cannot be copied.
  virtual AcRxObject* clone() const { return nullptr; }
};

// Declares desc(), isA() and cast() of a class. Define with OV_RX_DEFINE.
#define OV_RX_DECLARE(CLASS)                                                                        \
 public:                                                                                            \
  static AcRxClass* desc();                                                                         \
  AcRxClass* isA() const override { return CLASS::desc(); }                                         \
  static CLASS* cast(const AcRxObject* obj) {                                                       \
    return obj && obj->isKindOf(CLASS::desc()) ? const_cast<CLASS*>(static_cast<const CLASS*>(obj)) \
                                               : nullptr;                                           \
  }

#define OV_RX_DEFINE(CLASS, PARENT, DXFNAME)               \
  AcRxClass* CLASS::desc() {                               \
    static AcRxClass cls(#CLASS, PARENT::desc(), DXFNAME); \
    return &cls;                                           \
  }
