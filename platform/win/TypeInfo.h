// Type information of a dispatch interface, as a type library hands it out
// through IDispatch::GetTypeInfo: the interface's attributes, one function
// description per method and per property accessor (get, put, put by
// reference) with the types of the value and the arguments, the names and
// the help texts. The functions a container uses to learn an interface are
// here; the stand-in has no type compiler, so a description is built from a
// table the object that owns it keeps.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Guid.h"
#include "platform/win/OleVariant.h"

using MEMBERID = DISPID;
constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

enum TYPEKIND { TKIND_ENUM, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS };
enum INVOKEKIND {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8
};
enum FUNCKIND { FUNC_VIRTUAL, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH };
constexpr WORD TYPEFLAG_FDUAL = 0x40;
constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;
constexpr VARTYPE VT_VOID = 24;
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);

struct TYPEDESC {
  VARTYPE vt = VT_EMPTY;
};
struct ELEMDESC {
  TYPEDESC tdesc;
};

struct TYPEATTR {
  GUID guid{};
  TYPEKIND typekind = TKIND_DISPATCH;
  WORD cFuncs = 0;
  WORD cVars = 0;
  WORD cImplTypes = 0;
  WORD wTypeFlags = 0;
  WORD wMajorVerNum = 0;
  WORD wMinorVerNum = 0;
};

struct FUNCDESC {
  MEMBERID memid = MEMBERID_NIL;
  FUNCKIND funckind = FUNC_DISPATCH;
  INVOKEKIND invkind = INVOKE_FUNC;
  SHORT cParams = 0;
  ELEMDESC* lprgelemdescParam = nullptr;
  ELEMDESC elemdescFunc;  // what the function answers; VT_VOID for nothing
};

// The subset of the type-information interface that containers call.
struct ITypeInfo : IUnknown {
  virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
  virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** description) = 0;
  // The member's name, then the names of its arguments.
  virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT maxNames, UINT* count) = 0;
  virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
  // Calls the member on instance, an IDispatch of this interface.
  virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argError) = 0;
  // MEMBERID_NIL: the interface's own name and help text.
  virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                                   BSTR* helpFile) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
  virtual void ReleaseFuncDesc(FUNCDESC* description) = 0;

 protected:
  ~ITypeInfo() = default;
};

namespace ov {

// One function of a dispatch interface: a method, or one accessor of a
// property.
struct DispatchFunction {
  MEMBERID id;
  std::string name;
  INVOKEKIND kind;
  VARTYPE result = VT_VOID;         // a get's value type
  std::vector<VARTYPE> parameters;  // a put's value, a method's arguments
  std::vector<std::string> parameterNames;
};

struct DispatchInterface {
  GUID iid{};
  std::string name;
  std::string helpText;
  bool dual = false;
  WORD majorVersion = 1, minorVersion = 0;
  std::vector<DispatchFunction> functions;
};

// Type information over a description (one reference).
ITypeInfo* CreateDispatchTypeInfo(DispatchInterface description);

}  // namespace ov
