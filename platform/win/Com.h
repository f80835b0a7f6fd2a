// The component-object core (IUnknown and IDispatch are in OleVariant.h):
// class objects registered in this process and the creation
// of objects by class id, the running state, and `_com_error`, the exception
// that carries a failed HRESULT with the system's text for it.
//
// Servers live in the process: a test or a stand-in registers a class
// factory under a class id (CoRegisterClassObject) and CoCreateInstance finds
// it there for every context the caller allows. For an in-process context it
// then looks for a server library registered under the class id
// (ComRegistry.h).
#pragma once

#include <string>

#include "platform/win/Guid.h"
#include "platform/win/OleVariant.h"

using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

constexpr GUID GUID_NULL{};
constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IRunnableObject{
    0x00000126, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// Where a server may run; the in-process registry serves every one of them.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// An object that must be put into its running state before use (a server
// program that starts on demand); OleRun asks it to.
struct IRunnableObject : IUnknown {
  virtual HRESULT Run(void* bindContext) = 0;
  virtual BOOL IsRunning() = 0;

 protected:
  ~IRunnableObject() = default;
};

// Registers a class object (a class factory) for the class id until it is
// revoked; the registry holds a reference. A second registration of a class
// id hides the first until it is revoked.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags,
                              DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object);
// REGDB_E_CLASSNOTREG when no class object serves the class in the contexts
// asked for (or the error of loading its registered library); otherwise the
// factory's answer.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// Puts the object into its running state when it is a runnable object; any
// other object counts as running.
HRESULT OleRun(IUnknown* object);

// The exception the compiler's component support throws for a failed HRESULT.
class _com_error {
 public:
  explicit _com_error(HRESULT code) : code_(code) {}
  _com_error(HRESULT code, std::string source, std::string description)
      : code_(code), source_(std::move(source)), description_(std::move(description)) {}

  HRESULT Error() const { return code_; }
  // The system's text for the code without its line end; for a code without
  // one "IDispatch error #N" (N the code's offset from 0x80040200, for
  // 0x80040201..0x8004FFFF) or "Unknown error 0xXXXXXXXX".
  const char* ErrorMessage() const;
  // The error information the failing object left (empty when none).
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  HRESULT code_;
  std::string source_;
  std::string description_;
  mutable std::string message_;
};

// Throws _com_error for the code.
[[noreturn]] void _com_issue_error(HRESULT code);

// What a failing object tells about the failure, beside its HRESULT.
constexpr IID IID_IErrorInfo{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
struct IErrorInfo : IUnknown {
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;

 protected:
  ~IErrorInfo() = default;
};
// The thread's error information: SetErrorInfo holds a reference (null
// clears it); GetErrorInfo hands it to the caller and clears it, S_FALSE
// and null when there is none.
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);
// Throws _com_error for the code with the source and description of the
// error information the object left, when there is any.
[[noreturn]] void _com_issue_errorex(HRESULT code, IUnknown* object, REFIID iid);

namespace ov {

// The class ids with a registered class object, for tests and scripts that
// set up a simulated server.
bool isClassRegistered(REFCLSID clsid);

// Error information with a source and a description, as a server leaves it
// (one reference for the caller).
IErrorInfo* makeErrorInfo(const std::string& source, const std::string& description);

}  // namespace ov
