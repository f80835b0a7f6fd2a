// CObject, the root of the class library's classes, with the run-time class
// information that IsKindOf tests (DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC), the
// dynamic creation of an object from its run-time class (DECLARE_DYNCREATE /
// IMPLEMENT_DYNCREATE, CRuntimeClass::CreateObject), and the exception
// classes. Exceptions are thrown by value and caught by
// reference (catch (CException& e)); there is nothing to Delete.
#pragma once

#include <exception>
#include <string>

#include "platform/win/WinTypes.h"

class CArchive;
class CObject;

// An opaque place in a collection (the lists' iteration and the list
// control's selection walk).
struct __POSITION {};
using POSITION = __POSITION*;

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
  // Makes a new object of the class on the heap; set by IMPLEMENT_DYNCREATE.
  CObject* (*m_pfnCreateObject)() = nullptr;
  // True when this class is cls or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* cls) const;
  // A new object of the class (the caller owns it), or nullptr when the
  // class was not declared for dynamic creation.
  CObject* CreateObject() const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)             \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                               \
  const CRuntimeClass class_name::class##class_name = {#class_name, RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

// A class made by its run-time class needs a default constructor.
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                            \
  CObject* class_name::CreateObject() { return new class_name; }                                    \
  const CRuntimeClass class_name::class##class_name = {#class_name, RUNTIME_CLASS(base_class_name), \
                                                       &class_name::CreateObject};                  \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
  // Writes or reads the object's members; the base has none.
  virtual void Serialize(CArchive& ar);
  BOOL IsSerializable() const { return FALSE; }

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

class CException : public CObject, public std::exception {
  DECLARE_DYNAMIC(CException)
 public:
  // The text that describes the error; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
  // Shows the error text in a message box (or the string-table entry
  // messageId, or a generic text when the exception has none) and returns
  // the box's answer.
  virtual int ReportError(UINT type = 0 /* MB_OK */, UINT messageId = 0) const;
  // The error text as a string (empty when there is none).
  std::string errorMessage() const;
  const char* what() const noexcept override { return "class-library exception"; }
  // Exceptions are values here; kept so code written for heap exceptions compiles.
  void Delete() {}
};

// Thrown by data exchange after the user was told what is wrong (a refused
// value): the caller stops quietly.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
};

class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)
};

// A system resource (a window class, a GDI object, ...) could not be had.
class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)
};

[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
