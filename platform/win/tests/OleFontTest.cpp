#include "platform/win/OleFont.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

HRESULT put(IDispatch* font, const char* name, VARIANT value) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<char*>(name)};
  if (HRESULT hr = font->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); FAILED(hr)) return hr;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return font->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                      nullptr);
}

VARIANT text(const char* t) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(t);
  return v;
}

// A font no window can show is refused, and the font stays as it was:
// sizes under half a point, a blank name.
TEST(OleFontTest, AFontWithoutSizeOrNameIsRefused) {
  auto* font = new OleFont(FontDescription{});
  for (const char* size : {"0", "-8", "0,4"}) {
    VARIANT v = text(size);
    EXPECT_EQ(put(font, "Size", v), E_INVALIDARG) << size;
    VariantClear(&v);
  }
  for (const char* name : {"", " \t"}) {
    VARIANT v = text(name);
    EXPECT_EQ(put(font, "Name", v), E_INVALIDARG);
    VariantClear(&v);
  }
  VARIANT half = text("0,5");
  EXPECT_EQ(put(font, "Size", half), S_OK);
  VariantClear(&half);
  EXPECT_EQ(font->Description().size, 5000);
  EXPECT_EQ(font->Description().name, FontDescription{}.name);
  font->Release();
}

TEST(OleFontTest, PropertiesReadAndWriteTheOwnersFontUntilItGoes) {
  FontDescription owner;
  auto* font = new OleFont([&] { return owner; }, [&](const FontDescription& d) { owner = d; });

  VARIANT name = text("Arial");
  EXPECT_EQ(put(font, "name", name), S_OK);
  VariantClear(&name);
  VARIANT size = text("12,5");  // any value that converts to a currency
  EXPECT_EQ(put(font, "Size", size), S_OK);
  VariantClear(&size);
  VARIANT bold;
  VariantInit(&bold);
  bold.vt = VT_BOOL;
  bold.boolVal = VARIANT_TRUE;
  EXPECT_EQ(put(font, "Bold", bold), S_OK);
  EXPECT_EQ(owner.name, "Arial");
  EXPECT_EQ(owner.size, 125000);
  EXPECT_EQ(owner.weight, 700);

  // A change of the owner's font shows through the object at once.
  owner.italic = true;
  FontDescription read;
  ASSERT_TRUE(ReadFontObject(font, read));
  EXPECT_EQ(read, owner);

  VARIANT wrong = text("viel");
  EXPECT_EQ(put(font, "Weight", wrong), DISP_E_TYPEMISMATCH);
  VariantClear(&wrong);
  EXPECT_EQ(put(font, "Colour", bold), DISP_E_UNKNOWNNAME);

  // Once the owner is gone the object keeps what it had.
  font->Detach();
  owner = FontDescription{};
  EXPECT_EQ(font->Description().name, "Arial");
  EXPECT_EQ(put(font, "Bold", VARIANT{}), S_OK);  // VT_EMPTY converts to false
  EXPECT_EQ(font->Description().weight, 400);
  EXPECT_EQ(owner, FontDescription{});
  font->Release();

  FontDescription unchanged;
  EXPECT_FALSE(ReadFontObject(nullptr, unchanged));
}

}  // namespace
}  // namespace ov
