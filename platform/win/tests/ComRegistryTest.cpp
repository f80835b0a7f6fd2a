/*
 * Checks how class ids are parsed from text and from program ids, then which error class creation
 * gives at each stage of registration. The steps build on each other: the id that the program id
 * lookup leaves in clsid is the one CoCreateInstance is then asked for.
 */
#include "platform/win/ComRegistry.h"

#include <gtest/gtest.h>

#include "platform/win/Registry.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

void setClassesRootValue(const std::string& key, const std::string& value) {
  HKEY handle = nullptr;
  // A failed assertion returns from this helper at once, so the null handle is never written to.
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
      ERROR_SUCCESS);
  // A REG_SZ value is stored with its terminator, hence the + 1: a 38-character class id takes 39
  // bytes.
  RegSetValueEx(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

TEST(ComRegistryTest, ClassIdsFromTextAndFromProgIds) {
  test::ScratchFolder home;
  CLSID clsid;
  ASSERT_EQ(CLSIDFromString("{64bac698-CAD7-47B2-8CA6-0DEBF473EE4C}", &clsid), S_OK);
  EXPECT_EQ(clsid.Data1, 0x64BAC698u);
  EXPECT_EQ(clsid.Data2, 0xCAD7);
  EXPECT_EQ(clsid.Data3, 0x47B2);
  EXPECT_EQ(clsid.Data4[0], 0x8C);
  EXPECT_EQ(clsid.Data4[7], 0x4C);
  // The variants with a blank or a plus sign keep the full 38 characters, so checking the length
  // alone would not reject them.
  for (const char* bad :
       {"64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C", "{64BAC698-CAD7-47B2-8CA6-0DEBF473EE4}",
        "{64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}x", "{0x4BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}",
        "{64BAC698-CAD7-47B2-8CA6+0DEBF473EE4C}", "{ 4BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}", ""})
    EXPECT_EQ(CLSIDFromString(bad, &clsid), CO_E_CLASSSTRING) << bad;

  EXPECT_EQ(CLSIDFromProgID("Test.Object", &clsid), CO_E_CLASSSTRING);
  setClassesRootValue("Test.Object\\CLSID", "{00000000-0000-0000-0000-0000000000AB}");
  ASSERT_EQ(CLSIDFromProgID("test.object", &clsid), S_OK);
  EXPECT_EQ(clsid.Data4[7], 0xAB);

  // A class no library is registered for, and one whose library is missing.
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  setClassesRootValue("CLSID\\{00000000-0000-0000-0000-0000000000AB}\\InprocServer32", home / "missing.ocx");
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG)
      << "only in-process servers are looked up";
  EXPECT_EQ(object, nullptr);
}

}  // namespace
}  // namespace ov
