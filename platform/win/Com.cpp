#include "platform/win/Com.h"

#include <cstdio>
#include <vector>

#include "platform/win/ComRegistry.h"
#include "platform/win/Error.h"

namespace {

struct Registration {
  DWORD cookie = 0;
  CLSID clsid;
  IUnknown* classObject = nullptr;
  DWORD context = 0;
};

// Newest last, so the latest registration of a class id answers first.
std::vector<Registration>& registrations() {
  static std::vector<Registration> list;
  return list;
}

DWORD nextCookie = 1;

const Registration* findRegistration(REFCLSID clsid, DWORD context) {
  const auto& list = registrations();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->clsid == clsid && (it->context & context)) return &*it;
  }
  return nullptr;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD, DWORD* cookie) {
  if (!classObject || !cookie) return E_INVALIDARG;
  classObject->AddRef();
  registrations().push_back({nextCookie, clsid, classObject, context});
  *cookie = nextCookie++;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  auto& list = registrations();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->cookie != cookie) continue;
    IUnknown* classObject = it->classObject;
    list.erase(it);
    classObject->Release();
    return S_OK;
  }
  return CO_E_OBJNOTREG;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (const Registration* reg = findRegistration(clsid, context))
    return reg->classObject->QueryInterface(iid, object);
  if (context & CLSCTX_INPROC_SERVER) return ov::getRegisteredClassObject(clsid, iid, object);
  return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr =
      CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  factory->Release();
  return hr;
}

HRESULT OleRun(IUnknown* object) {
  if (!object) return E_INVALIDARG;
  IRunnableObject* runnable = nullptr;
  if (FAILED(object->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&runnable))) || !runnable) {
    return S_OK;
  }
  const HRESULT hr = runnable->Run(nullptr);
  runnable->Release();
  return hr;
}

const char* _com_error::ErrorMessage() const {
  if (!message_.empty()) return message_.c_str();
  char buffer[512];
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               static_cast<DWORD>(code_), 0, buffer, sizeof buffer, nullptr);
  if (length > 0) {
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) --length;
    message_.assign(buffer, length);
    return message_.c_str();
  }
  const auto code = static_cast<DWORD>(code_);
  const DWORD dispatchCode = code >= 0x80040200u && code <= 0x8004FFFFu ? code - 0x80040200u : 0;
  if (dispatchCode != 0) {
    std::snprintf(buffer, sizeof buffer, "IDispatch error #%u", static_cast<unsigned>(dispatchCode));
  } else {
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%0lX", static_cast<unsigned long>(code));
  }
  message_ = buffer;
  return message_.c_str();
}

void _com_issue_error(HRESULT code) { throw _com_error(code); }

namespace {

class ErrorInfo final : public IErrorInfo {
 public:
  ErrorInfo(std::string source, std::string description)
      : source_(std::move(source)), description_(std::move(description)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IErrorInfo) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IErrorInfo*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetSource(BSTR* source) override { return text(source_, source); }
  HRESULT GetDescription(BSTR* description) override { return text(description_, description); }

 private:
  static HRESULT text(const std::string& value, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    return S_OK;
  }
  ULONG references_ = 1;
  std::string source_, description_;
};

IErrorInfo*& threadErrorInfo() {
  thread_local IErrorInfo* info = nullptr;
  return info;
}

std::string takeText(BSTR text) {
  std::string value = text ? std::string(text, SysStringLen(text)) : std::string();
  SysFreeString(text);
  return value;
}

}  // namespace

HRESULT SetErrorInfo(DWORD, IErrorInfo* info) {
  if (info) info->AddRef();
  if (threadErrorInfo()) threadErrorInfo()->Release();
  threadErrorInfo() = info;
  return S_OK;
}

HRESULT GetErrorInfo(DWORD, IErrorInfo** info) {
  if (!info) return E_POINTER;
  *info = threadErrorInfo();
  threadErrorInfo() = nullptr;
  return *info ? S_OK : S_FALSE;
}

void _com_issue_errorex(HRESULT code, IUnknown*, REFIID) {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK) throw _com_error(code);
  BSTR source = nullptr, description = nullptr;
  info->GetSource(&source);
  info->GetDescription(&description);
  info->Release();
  throw _com_error(code, takeText(source), takeText(description));
}

namespace ov {

IErrorInfo* makeErrorInfo(const std::string& source, const std::string& description) {
  return new ErrorInfo(source, description);
}

bool isClassRegistered(REFCLSID clsid) { return findRegistration(clsid, CLSCTX_ALL) != nullptr; }

}  // namespace ov
