// The control library's exports: the class object of PathShelf and the
// self-registration of the control, its ProgID, interfaces and type library
// under HKEY_CLASSES_ROOT.
#include <string>
#include <utility>
#include <vector>

#include "favorites/PathShelfControl.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/Com.h"
#include "platform/win/ConnectionPoint.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"

namespace {

// Counts LockServer calls; while it is not zero, DllCanUnloadNow answers S_FALSE even when no
// control is alive.
int serverLocks = 0;

// Makes TPathShelfX objects for COM. It holds no state and is not counted: AddRef and Release
// return constants, so a client's Release cannot free it. A client that keeps the factory and
// needs the library to stay loaded must call LockServer, because a held factory pointer does not
// show in DllCanUnloadNow.
class PathShelfFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // The factory is one static object of the library.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The control keeps no outer object to delegate its IUnknown to, so a request to aggregate it
    // is refused.
    if (outer) return CLASS_E_NOAGGREGATION;
    // The constructor builds and shows a form and may throw; a standard exception becomes E_FAIL
    // here instead of crossing the COM boundary.
    try {
      auto* control = new TPathShelfX;
      const HRESULT hr = control->QueryInterface(iid, object);
      // The new object starts with one reference. A successful query makes it 2 and this Release
      // leaves the client's 1; after a failed query the count drops from 1 to 0 and the control
      // goes away.
      control->Release();
      return hr;
    } catch (const std::exception&) {
      return E_FAIL;
    }
  }
  HRESULT LockServer(BOOL lock) override {
    serverLocks += lock ? 1 : -1;
    return S_OK;
  }
};

PathShelfFactory factory;

// A GUID's text is 38 characters with its braces, so with the terminator it fits the 40 bytes.
std::string guidText(const GUID& guid) {
  char text[40] = {};
  StringFromGUID2(guid, text, sizeof text);
  return text;
}

std::string modulePath() {
  HMODULE module = nullptr;
  char path[MAX_PATH * 4] = {};
  // The address of the factory lies inside this library, so the lookup finds the library's own
  // module and not the host program's. The reference count is left unchanged, so there is no
  // handle to free.
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&factory), &module);
  GetModuleFileName(module, path, sizeof path);
  return path;
}

struct RegistryValue {
  std::string key;   // below HKEY_CLASSES_ROOT
  std::string name;  // "" is the key's default value
  std::string value;
};

// Everything the registration writes. The first key of each tree is what
// the unregistration removes.
std::vector<RegistryValue> registrationValues() {
  const std::string clsid = "CLSID\\" + guidText(CLSID_PathShelf);
  const std::string library = "TypeLib\\" + guidText(LIBID_PathShelf);
  const std::string path = modulePath();
  const std::string libraryText = guidText(LIBID_PathShelf);
  // Values are text, numbers included: kPathShelfMiscStatus 0x12000 is written as "73728", and the
  // toolbox bitmap as the module path followed by ",1". The win32 key names the module itself as
  // the place of the type library. A new tree added here also needs its root in
  // DllUnregisterServer.
  return {
      {clsid, "", kPathShelfHelpText},
      {clsid + "\\InprocServer32", "", path},
      {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {clsid + "\\ProgID", "", kPathShelfProgId},
      {clsid + "\\Control", "", ""},
      {clsid + "\\ToolboxBitmap32", "", path + "," + IntToStr(kPathShelfToolboxBitmap)},
      {clsid + "\\MiscStatus", "", "0"},
      {clsid + "\\MiscStatus\\1", "", IntToStr(kPathShelfMiscStatus)},
      {clsid + "\\TypeLib", "", libraryText},
      {clsid + "\\Version", "", "1.0"},
      {kPathShelfProgId, "", kPathShelfHelpText},
      {std::string(kPathShelfProgId) + "\\CLSID", "", guidText(CLSID_PathShelf)},
      {library + "\\1.0", "", kPathShelfHelpText},
      {library + "\\1.0\\0\\win32", "", path},
      {library + "\\1.0\\FLAGS", "", "0"},
      {library + "\\1.0\\HELPDIR", "", ExtractFilePath(path)},
      {"Interface\\" + guidText(IID_IPathShelf), "", "IPathShelf"},
      {"Interface\\" + guidText(IID_IPathShelf) + "\\TypeLib", "", libraryText},
      {"Interface\\" + guidText(DIID_IPathShelfEvents), "", "IPathShelfEvents"},
      {"Interface\\" + guidText(DIID_IPathShelfEvents) + "\\TypeLib", "", libraryText},
  };
}

LONG setValue(const RegistryValue& v) {
  HKEY key = nullptr;
  // Opens an existing key or creates it with any missing parents, so the order of the values does
  // not matter.
  LONG status = RegCreateKeyEx(HKEY_CLASSES_ROOT, v.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  // The size counts the terminator, as REG_SZ expects: "1.0" is stored as 4 bytes and an empty
  // value as 1.
  status =
      RegSetValueEx(key, v.name.empty() ? nullptr : v.name.c_str(), 0, REG_SZ,
                    reinterpret_cast<const BYTE*>(v.value.c_str()), static_cast<DWORD>(v.value.size() + 1));
  RegCloseKey(key);
  return status;
}

// Removes a key with all its subkeys.
void deleteTree(HKEY parent, const std::string& name) {
  HKEY key = nullptr;
  // A missing key ends the call quietly, which lets the unregistration run when little or nothing
  // is registered.
  if (RegOpenKeyEx(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    char sub[256] = {};
    DWORD size = sizeof sub;
    // Index 0 is read on each pass because removing a subkey moves the next one into its place; a
    // rising index would skip keys.
    if (RegEnumKeyEx(key, 0, sub, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    deleteTree(key, sub);
  }
  RegCloseKey(key);
  // RegDeleteKey refuses a key that still has subkeys, so the children go first.
  RegDeleteKey(parent, name.c_str());
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The library offers one class; the iid asked for here is the factory's interface, not the
  // control's.
  if (clsid != CLSID_PathShelf) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, object);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return TPathShelfX::liveObjects() == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

__attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  // Stops at the first failure and leaves the values already written in place; a later run
  // overwrites them.
  for (const RegistryValue& v : registrationValues())
    if (setValue(v) != ERROR_SUCCESS) return E_FAIL;
  return S_OK;
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  const std::string roots[] = {
      "CLSID\\" + guidText(CLSID_PathShelf), kPathShelfProgId, "TypeLib\\" + guidText(LIBID_PathShelf),
      "Interface\\" + guidText(IID_IPathShelf), "Interface\\" + guidText(DIID_IPathShelfEvents)};
  // The results of the deletions are not looked at, so the function reports S_OK even when a tree
  // was absent.
  for (const std::string& root : roots) deleteTree(HKEY_CLASSES_ROOT, root);
  return S_OK;
}

}  // extern "C"
