#include "platform/mfc/OleVariant.h"

#include <gtest/gtest.h>

namespace {

std::string textOf(const VARIANT& v) {
  return std::string(v.bstrVal ? v.bstrVal : "", SysStringLen(v.bstrVal));
}

TEST(COleVariantTest, ConstructorsTypeTheirValues) {
  struct Case {
    const char* name;
    COleVariant value;
    VARTYPE vt;
    const char* text;
  } cases[] = {
      {"empty", COleVariant(), VT_EMPTY, ""},
      {"text", COleVariant("Eiche "), VT_BSTR, "Eiche "},
      {"CString", COleVariant(CString("Ahorn")), VT_BSTR, "Ahorn"},
      {"short", COleVariant(short(-3)), VT_I2, "-3"},
      {"short as bool", COleVariant(short(5), VT_BOOL), VT_BOOL, "True"},
      {"long", COleVariant(70000L), VT_I4, "70000"},
      {"error", COleVariant(long(DISP_E_PARAMNOTFOUND), VT_ERROR), VT_ERROR, nullptr},
      {"byte", COleVariant(BYTE(200)), VT_UI1, "200"},
      {"float", COleVariant(0.25f), VT_R4, "0,25"},
      {"double", COleVariant(1.5), VT_R8, "1,5"},
      {"int64", COleVariant(LONGLONG(-1) << 40), VT_I8, "-1099511627776"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.vt, c.vt);
    if (!c.text) continue;
    COleVariant copy(c.value);
    copy.ChangeType(VT_BSTR);
    EXPECT_EQ(textOf(copy), c.text);
    EXPECT_TRUE(COleVariant(c.value) == c.value);
  }
  EXPECT_THROW(COleVariant(short(1), VT_R8), CInvalidArgException);
}

TEST(COleVariantTest, ChangeTypeThrowsTheClassLibrarysExceptionAndKeepsTheValue) {
  COleVariant v("12abc");
  try {
    v.ChangeType(VT_I4);
    FAIL() << "no exception";
  } catch (COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(COleException::Process(&e), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(e.errorMessage(), "Type mismatch.");
  }
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(textOf(v), "12abc");

  COleVariant source(short(300));
  COleVariant target("alt");
  target.ChangeType(VT_R8, &source);
  EXPECT_EQ(target.vt, VT_R8);
  EXPECT_EQ(target.dblVal, 300.0);
  EXPECT_THROW(COleVariant(70000L).ChangeType(VT_I2), COleException);
}

TEST(COleVariantTest, EqualityAssignmentAttachAndDetach) {
  EXPECT_TRUE(COleVariant("a") == COleVariant("a"));
  EXPECT_FALSE(COleVariant("a") == COleVariant("a "));
  EXPECT_FALSE(COleVariant(short(7)) == COleVariant(7L));  // types differ
  EXPECT_TRUE(COleVariant(short(1), VT_BOOL) == COleVariant(-1L, VT_BOOL));
  EXPECT_TRUE(COleVariant() == COleVariant());

  COleVariant flag(short(0), VT_BOOL);
  flag = short(3);  // a boolean stays a boolean
  EXPECT_EQ(flag.vt, VT_BOOL);
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);

  COleVariant v("Linde");
  VARIANT raw = v.Detach();
  EXPECT_EQ(v.vt, VT_EMPTY);
  COleVariant w(2.0);
  w.Attach(raw);
  EXPECT_EQ(raw.vt, VT_EMPTY);
  EXPECT_EQ(textOf(w), "Linde");
  COleVariant moved(std::move(w));
  EXPECT_EQ(w.vt, VT_EMPTY);
  EXPECT_EQ(textOf(moved), "Linde");
  w = moved;
  EXPECT_TRUE(w == moved);
  EXPECT_NE(w.bstrVal, moved.bstrVal);
}

}  // namespace
