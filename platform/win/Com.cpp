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

namespace ov {

bool isClassRegistered(REFCLSID clsid) { return findRegistration(clsid, CLSCTX_ALL) != nullptr; }

}  // namespace ov
