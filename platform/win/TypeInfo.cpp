#include "platform/win/TypeInfo.h"

#include <algorithm>

#include "platform/win/CodePage.h"

namespace ov {

namespace {

class DispatchTypeInfo final : public ITypeInfo {
 public:
  explicit DispatchTypeInfo(DispatchInterface description) : d_(std::move(description)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (!attributes) return E_POINTER;
    auto* a = new TYPEATTR;
    a->guid = d_.iid;
    a->typekind = TKIND_DISPATCH;
    a->cFuncs = static_cast<WORD>(d_.functions.size());
    a->wTypeFlags = static_cast<WORD>(TYPEFLAG_FDISPATCHABLE | (d_.dual ? TYPEFLAG_FDUAL : 0));
    a->wMajorVerNum = d_.majorVersion;
    a->wMinorVerNum = d_.minorVersion;
    *attributes = a;
    return S_OK;
  }
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }

  HRESULT GetFuncDesc(UINT index, FUNCDESC** description) override {
    if (!description) return E_POINTER;
    *description = nullptr;
    if (index >= d_.functions.size()) return TYPE_E_ELEMENTNOTFOUND;
    const DispatchFunction& f = d_.functions[index];
    auto* desc = new FUNCDESC;
    desc->memid = f.id;
    desc->invkind = f.kind;
    desc->cParams = static_cast<SHORT>(f.parameters.size());
    desc->elemdescFunc.tdesc.vt = f.result;
    if (!f.parameters.empty()) {
      desc->lprgelemdescParam = new ELEMDESC[f.parameters.size()];
      for (std::size_t i = 0; i < f.parameters.size(); ++i)
        desc->lprgelemdescParam[i].tdesc.vt = f.parameters[i];
    }
    *description = desc;
    return S_OK;
  }
  void ReleaseFuncDesc(FUNCDESC* description) override {
    if (!description) return;
    delete[] description->lprgelemdescParam;
    delete description;
  }

  HRESULT GetNames(MEMBERID id, BSTR* names, UINT maxNames, UINT* count) override {
    if (!names || !count) return E_POINTER;
    *count = 0;
    // The method, or the accessor with the most named arguments.
    const DispatchFunction* found = nullptr;
    for (const DispatchFunction& f : d_.functions)
      if (f.id == id && (!found || f.parameterNames.size() > found->parameterNames.size())) found = &f;
    if (!found) return TYPE_E_ELEMENTNOTFOUND;
    std::vector<std::string> all{found->name};
    all.insert(all.end(), found->parameterNames.begin(), found->parameterNames.end());
    for (const std::string& name : all) {
      if (*count >= maxNames) break;
      names[(*count)++] = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    }
    return S_OK;
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    std::fill(ids, ids + count, MEMBERID_NIL);
    for (const DispatchFunction& f : d_.functions)
      if (names[0] && utf8EqualNoCase(names[0], f.name)) ids[0] = f.id;
    return ids[0] == MEMBERID_NIL || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }

  HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    if (!instance) return E_INVALIDARG;
    return static_cast<IDispatch*>(instance)->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params, result,
                                                     exception, argError);
  }

  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                           BSTR* helpFile) override {
    std::string memberName, text;
    if (id == MEMBERID_NIL) {
      memberName = d_.name;
      text = d_.helpText;
    } else {
      const auto f = std::find_if(d_.functions.begin(), d_.functions.end(),
                                  [&](const DispatchFunction& fn) { return fn.id == id; });
      if (f == d_.functions.end()) return TYPE_E_ELEMENTNOTFOUND;
      memberName = f->name;
    }
    if (name) *name = SysAllocString(memberName.c_str());
    if (docString) *docString = text.empty() ? nullptr : SysAllocString(text.c_str());
    if (helpContext) *helpContext = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
  }

 private:
  ~DispatchTypeInfo() = default;
  ULONG references_ = 1;
  DispatchInterface d_;
};

}  // namespace

ITypeInfo* CreateDispatchTypeInfo(DispatchInterface description) {
  return new DispatchTypeInfo(std::move(description));
}

}  // namespace ov
