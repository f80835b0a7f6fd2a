// The control library loaded as a container loads it: its self-registration
// and unregistration, creation through the registry by class id and ProgID,
// and when it may be unloaded.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "favorites/PathShelfTypes.h"
#include "platform/win/Com.h"
#include "platform/win/ComRegistry.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

// The value of a key below HKEY_CLASSES_ROOT; nullopt when the key or the value is missing.
std::optional<std::string> classesValue(const std::string& key, const char* name = nullptr) {
  HKEY handle = nullptr;
  // The key is opened for reading and never created, so a lookup cannot leave behind a key that a
  // later check would find.
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return std::nullopt;
  char buffer[1024] = {};
  // On input this is the room in the buffer. A value that does not fit makes the query fail and
  // comes back as nullopt, not cut short.
  DWORD size = sizeof buffer;
  const LONG status = RegQueryValueEx(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  // Closed before the status is looked at, so neither return below leaks the handle.
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return std::string(buffer);
}

// Opening is enough: a key without a default value counts as present, which classesValue would
// report as nullopt.
bool keyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

using Entry = HRESULT (*)();
using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

// A missing export comes back as a null F. The cast is unchecked, so F has to match the signature
// of the export.
template <typename F>
F exported(HMODULE library, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(library, name));
}

// The steps build on each other: registration writes what the ProgID lookup and the creation read,
// and unregistration comes last so that both can be seen to fail. ASSERT guards results that later
// steps use; EXPECT lets the remaining checks run.
TEST(ControlLibraryTest, RegistersCreatesUnloadsAndUnregisters) {
  test::ScratchFolder home;
  const HMODULE library = LoadLibrary(OV_MODULE_DIR "/PathShelf.ocx");
  ASSERT_NE(library, nullptr);
  const auto registerServer = exported<Entry>(library, "DllRegisterServer");
  const auto unregisterServer = exported<Entry>(library, "DllUnregisterServer");
  const auto canUnloadNow = exported<Entry>(library, "DllCanUnloadNow");
  const auto getClassObject = exported<GetClassObject>(library, "DllGetClassObject");
  ASSERT_TRUE(registerServer && unregisterServer && canUnloadNow && getClassObject);

  // A neighbour in the same trees, which unregistration must leave alone.
  HKEY other = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}", 0, nullptr, 0,
                           KEY_WRITE, nullptr, &other, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(other);

  ASSERT_EQ(registerServer(), S_OK);
  const std::string clsid = "CLSID\\{64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}";
  char path[1024] = {};
  // The expected paths come from the loaded module itself, since registration may spell the file
  // differently from the string given to LoadLibrary.
  GetModuleFileName(library, path, sizeof path);
  struct Expected {
    std::string key;
    const char* name;
    std::string value;
  };
  // A null name asks for the default value, shown as "@" on failure. The "" expected for Control
  // still needs the value to exist, because nullopt does not equal an empty string.
  for (const Expected& e : std::initializer_list<Expected>{
           {clsid, nullptr, "PathShelf (OVHV-Komponente)"},
           {clsid + "\\InprocServer32", nullptr, path},
           {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
           {clsid + "\\ProgID", nullptr, "PathShelf.PathShelf"},
           {clsid + "\\Control", nullptr, ""},
           {clsid + "\\ToolboxBitmap32", nullptr, std::string(path) + ",1"},
           {clsid + "\\MiscStatus\\1", nullptr, "73728"},
           {clsid + "\\TypeLib", nullptr, "{010F6876-AA1A-4678-9669-5B29721FBFDF}"},
           {"PathShelf.PathShelf\\CLSID", nullptr, "{64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}"},
           {"TypeLib\\{010F6876-AA1A-4678-9669-5B29721FBFDF}\\1.0", nullptr, "PathShelf (OVHV-Komponente)"},
           {"Interface\\{E85DBABF-AF17-4B9F-81EA-F74616BBA9F3}", nullptr, "IPathShelf"},
           {"Interface\\{E483F903-4947-4C90-98FB-7CF5B32C10CF}", nullptr, "IPathShelfEvents"},
       })
    EXPECT_EQ(classesValue(e.key, e.name), e.value) << e.key << " " << (e.name ? e.name : "@");

  // Created by ProgID through the registry; the library stays while an object or a lock lives.
  CLSID id;
  ASSERT_EQ(CLSIDFromProgID("PathShelf.PathShelf", &id), S_OK);
  IDispatch* control = nullptr;
  ASSERT_EQ(
      CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&control)),
      S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  control->Release();
  EXPECT_EQ(canUnloadNow(), S_OK);
  IClassFactory* factory = nullptr;
  // Fetched straight from the export, without the registry.
  ASSERT_EQ(getClassObject(id, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);
  // The factory is still held here, so a reference to it alone must not keep the library loaded.
  EXPECT_EQ(canUnloadNow(), S_OK);
  // Any non-null outer object will do, as the request has to be refused; the factory is simply at
  // hand.
  IUnknown* outer = factory;
  void* aggregated = nullptr;
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
  factory->Release();
  void* none = nullptr;
  // An interface id serves as a well-formed id that names no class.
  EXPECT_EQ(getClassObject(IID_IPathShelf, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);

  ASSERT_EQ(unregisterServer(), S_OK);
  // Checks for the keys themselves, so one left behind without values also fails.
  for (const std::string& key : {clsid, std::string("PathShelf.PathShelf"),
                                 std::string("TypeLib\\{010F6876-AA1A-4678-9669-5B29721FBFDF}"),
                                 std::string("Interface\\{E85DBABF-AF17-4B9F-81EA-F74616BBA9F3}"),
                                 std::string("Interface\\{E483F903-4947-4C90-98FB-7CF5B32C10CF}")})
    EXPECT_FALSE(keyExists(key)) << key;
  EXPECT_TRUE(keyExists("CLSID\\{00000000-0000-0000-0000-000000000001}"));
  EXPECT_EQ(CLSIDFromProgID("PathShelf.PathShelf", &id), CO_E_CLASSSTRING);
  // The class id constant is used because the ProgID no longer resolves. The library is still
  // loaded, so the failure shows that creation depends on the registry entries.
  EXPECT_EQ(CoCreateInstance(CLSID_PathShelf, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &none),
            REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace ov
