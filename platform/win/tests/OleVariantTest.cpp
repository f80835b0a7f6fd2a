/*
 * Checks the automation conversions for strings, dates, currency and variants, with German texts
 * as the readable form. Most tests walk a table: each row is converted, its result code compared,
 * and a success is turned back into text and compared again. Ownership runs through it all: a
 * variant holding a text or an interface must be cleared once, while one that holds a reference
 * owns nothing.
 */
#include "platform/win/OleVariant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the length from the BSTR itself, so embedded NULs survive. A null BSTR has length 0 and
// gives an empty string.
std::string textOf(BSTR b) { return std::string(b ? b : "", SysStringLen(b)); }

// The returned variant owns its text, so the caller has to clear it.
VARIANT textVariant(const char* text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// The variant as its German text, through the type change to VT_BSTR.
std::string shown(const VARIANT& v) {
  VARIANT text;
  // A visible marker keeps a failed conversion apart from an empty text; the VT_ERROR row below
  // expects it.
  if (FAILED(VariantChangeType(&text, &v, 0, VT_BSTR))) return "<no text>";
  std::string out = textOf(text.bstrVal);
  VariantClear(&text);
  return out;
}

TEST(BstrTest, KeepsLengthAndEmbeddedNulsAndAcceptsNull) {
  // The length is passed because the text has a NUL in the middle; counting up to it would give 1
  // instead of 3.
  BSTR b = SysAllocStringLen("a\0b", 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(textOf(b), std::string("a\0b", 3));
  // Replaces the string through the pointer, so the old address must not be used or freed
  // afterwards.
  EXPECT_TRUE(SysReAllocString(&b, "Grün"));
  EXPECT_EQ(textOf(b), "Grün");
  // The ü takes two bytes, so the four letters of "Grün" make 5.
  EXPECT_EQ(SysStringByteLen(b), 5u);  // UTF-8 bytes
  SysFreeString(b);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  // Length 0 without a source still allocates an empty string that must be freed, whereas
  // SysAllocString(nullptr) gives null.
  BSTR empty = SysAllocStringLen(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(textOf(empty), "");
  SysFreeString(empty);
}

// A DATE counts days from 30.12.1899, with the time of day as the fraction. Before that day the
// fraction still counts away from zero: 29.12.1899 06:00 is day -1 and a quarter, so -1.25 and not
// -0.75. Two-digit years fall into two centuries: 03 is read as 2003, 45 as 1945. 01.01.0099 is
// well formed but before the first allowed year, so it overflows instead of being a type mismatch.
TEST(OleDateTest, GermanTextsReadAndWrite) {
  struct Case {
    const char* text;
    HRESULT hr;
    double value;
    const char* shownAs;
  } cases[] = {
      {"01.01.2000", S_OK, 36526, "01.01.2000"},
      {" 24.12.2023 18:30:05 ", S_OK, 45284 + (18 * 3600 + 30 * 60 + 5) / 86400.0, "24.12.2023 18:30:05"},
      {"1.2.03 7:05", S_OK, 37653 + (7 * 60 + 5) * 60 / 86400.0, "01.02.2003 07:05:00"},
      {"1.2.45", S_OK, 16469, "01.02.1945"},
      {"2024-03-05", S_OK, 45356, "05.03.2024"},
      {"29.02.2024", S_OK, 45351, "29.02.2024"},
      {"12:00", S_OK, 0.5, "12:00:00"},
      {"29.12.1899 06:00", S_OK, -1.25, "29.12.1899 06:00:00"},
      {"01.01.0100", S_OK, -657434, "01.01.0100"},
      {"31.12.9999 23:59:59", S_OK, 2958465 + 86399 / 86400.0, "31.12.9999 23:59:59"},
      {"29.02.2023", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"32.01.2020", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"12.2020", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"01.01.2020 25:00", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"heute", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"01.01.0099", DISP_E_OVERFLOW, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DATE date = 99;
    ASSERT_EQ(VarDateFromStr(c.text, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &date), c.hr);
    // Failed rows have no text to compare; their shownAs is null.
    if (c.hr != S_OK) continue;
    // Fractions such as 66605/86400 have no exact binary form. The tolerance of 1e-9 days is below
    // a tenth of a millisecond.
    EXPECT_NEAR(date, c.value, 1e-9);
    BSTR text = nullptr;
    ASSERT_EQ(VarBstrFromDate(date, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &text), S_OK);
    EXPECT_EQ(textOf(text), c.shownAs);
    SysFreeString(text);
  }
  BSTR text = nullptr;
  // 31.12.9999 is day 2958465, so this is the first day past the range. The next call lies before
  // its start, day -657434.
  EXPECT_EQ(VarBstrFromDate(2958466.0, LANG_USER_DEFAULT, 0, &text), DISP_E_OVERFLOW);
  EXPECT_EQ(VarBstrFromDate(-700000.0, LANG_USER_DEFAULT, 0, &text), DISP_E_OVERFLOW);
  EXPECT_EQ(text, nullptr);
  // A time that rounds up to midnight moves to the next day.
  ASSERT_EQ(VarBstrFromDate(36526 + 0.9999999, LANG_USER_DEFAULT, 0, &text), S_OK);
  // 0.9999999 of a day is 86399.99 seconds, which rounds to 86400. Midnight is then left out of
  // the text, so only the date remains.
  EXPECT_EQ(textOf(text), "02.01.2000");
  SysFreeString(text);
}

// A currency is a 64-bit integer in units of 1/10000, so "1234,5" is 12345000. The comma separates
// decimals and the dot groups thousands. Further decimals are rounded half to even: 1,00005 is
// 10000.5 units and becomes 10000, 1,00015 is 10001.5 and becomes 10002.
TEST(OleCurrencyTest, GermanTextsReadExactlyAndWriteWithoutTrailingZeros) {
  struct Case {
    const char* text;
    HRESULT hr;
    long long value;
    const char* shownAs;
  } cases[] = {
      {"1234,5", S_OK, 12345000, "1234,5"},
      {"  -0,0001 ", S_OK, -1, "-0,0001"},
      {"1.234,56", S_OK, 12345600, "1234,56"},
      {"12,34567", S_OK, 123457, "12,3457"},
      {"1,00005", S_OK, 10000, "1"},  // half to even
      {"1,00015", S_OK, 10002, "1,0002"},
      {"+7", S_OK, 70000, "7"},
      {"1e3", S_OK, 10000000, "1000"},
      {"922337203685477,5807", S_OK, 9223372036854775807LL, "922337203685477,5807"},
      {"-922337203685477,5808", S_OK, -9223372036854775807LL - 1, "-922337203685477,5808"},
      {"922337203685478", DISP_E_OVERFLOW, 0, nullptr},
      {"12 €", DISP_E_TYPEMISMATCH, 0, nullptr},
      {"abc", DISP_E_TYPEMISMATCH, 0, nullptr},
      {",", DISP_E_TYPEMISMATCH, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CY cy{};
    ASSERT_EQ(VarCyFromStr(c.text, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &cy), c.hr);
    if (c.hr != S_OK) continue;
    // The limits have 19 digits, more than a double can hold, so reading through floating point
    // would miss the last ones.
    EXPECT_EQ(cy.int64, c.value);
    BSTR text = nullptr;
    ASSERT_EQ(VarBstrFromCy(cy, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &text), S_OK);
    EXPECT_EQ(textOf(text), c.shownAs);
    SysFreeString(text);
  }
}

// The sources that need more than one assignment are built first, then put into the table beside
// the inline ones. The rows cover range checks, rounding, German texts, references and refused
// types: 70000 is over the 32767 of VT_I2, and -5 is below the 0 of VT_UI1.
TEST(VariantChangeTypeTest, ConvertsBetweenTheAutomationTypes) {
  auto i4 = [](LONG v) {
    VARIANT x;
    x.vt = VT_I4;
    x.lVal = v;
    return x;
  };
  auto r8 = [](double v) {
    VARIANT x;
    x.vt = VT_R8;
    x.dblVal = v;
    return x;
  };
  VARIANT boolTrue;
  boolTrue.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, which is why the row to VT_I2 expects "-1".
  boolTrue.boolVal = VARIANT_TRUE;
  VARIANT r4;
  r4.vt = VT_R4;
  // As text the float shows "0,1", but widened to a double it reveals its rounding error,
  // 0,100000001490116.
  r4.fltVal = 0.1f;
  VARIANT cy;
  cy.vt = VT_CY;
  // In units of 1/10000 this is -1,2345, which becomes -1 as a whole number.
  cy.cyVal.int64 = -12345;
  VARIANT date;
  date.vt = VT_DATE;
  date.date = 36526.75;
  VARIANT null;
  null.vt = VT_NULL;
  VARIANT error;
  error.vt = VT_ERROR;
  error.scode = DISP_E_PARAMNOTFOUND;
  LONG referenced = 42;
  VARIANT byRef;
  byRef.vt = VT_I4 | VT_BYREF;
  // The variant only points at the number, so the number must outlive each use of the variant.
  byRef.plVal = &referenced;
  VARIANT inner = textVariant("17");
  VARIANT nested;
  nested.vt = VT_VARIANT | VT_BYREF;
  // Two steps are needed here: follow the pointer to the inner variant, then read its text "17" as
  // a number.
  nested.pvarVal = &inner;

  struct Case {
    const char* name;
    VARIANT source;
    VARTYPE to;
    HRESULT hr;
    const char* shownAs;
  } cases[] = {
      {"I4 70000 to I2", i4(70000), VT_I2, DISP_E_OVERFLOW, nullptr},
      {"I4 -5 to UI1", i4(-5), VT_UI1, DISP_E_OVERFLOW, nullptr},
      {"I4 300 to I2", i4(300), VT_I2, S_OK, "300"},
      {"R8 2.5 to I4 rounds to even", r8(2.5), VT_I4, S_OK, "2"},
      {"R8 3.5 to I4 rounds to even", r8(3.5), VT_I4, S_OK, "4"},
      {"R8 0.5 to text", r8(0.5), VT_BSTR, S_OK, "0,5"},
      {"R8 1e20 to text", r8(1e20), VT_BSTR, S_OK, "1E+20"},
      {"R8 to date", r8(36526.5), VT_DATE, S_OK, "01.01.2000 12:00:00"},
      {"R8 beyond the dates", r8(3e6), VT_DATE, DISP_E_OVERFLOW, nullptr},
      {"R8 to currency", r8(-1.23456), VT_CY, S_OK, "-1,2346"},
      {"R8 to decimal", r8(-2.75), VT_DECIMAL, S_OK, "-2,75"},
      {"R4 0.1 to text", r4, VT_BSTR, S_OK, "0,1"},
      {"R4 0.1 to R8", r4, VT_R8, S_OK, "0,100000001490116"},
      {"BOOL true to I2", boolTrue, VT_I2, S_OK, "-1"},
      {"BOOL true to text", boolTrue, VT_BSTR, S_OK, "True"},
      {"currency to text", cy, VT_BSTR, S_OK, "-1,2345"},
      {"currency to I4", cy, VT_I4, S_OK, "-1"},
      {"date to text", date, VT_BSTR, S_OK, "01.01.2000 18:00:00"},
      {"date to R8", date, VT_R8, S_OK, "36526,75"},
      {"text 0,5 to R8", textVariant("0,5"), VT_R8, S_OK, "0,5"},
      {"text 1.234 to I4", textVariant("1.234"), VT_I4, S_OK, "1234"},
      {"text 12abc to I4", textVariant("12abc"), VT_I4, DISP_E_TYPEMISMATCH, nullptr},
      {"text Wahr to BOOL", textVariant("wahr"), VT_BOOL, S_OK, "True"},
      {"text 0 to BOOL", textVariant("0"), VT_BOOL, S_OK, "False"},
      {"text to date", textVariant("31.12.2020"), VT_DATE, S_OK, "31.12.2020"},
      {"text no date", textVariant("morgen"), VT_DATE, DISP_E_TYPEMISMATCH, nullptr},
      {"text to currency", textVariant("3,5"), VT_CY, S_OK, "3,5"},
      {"text to I8", textVariant("-9223372036854775808"), VT_I8, S_OK, "-9223372036854775808"},
      {"text to UI8", textVariant("18446744073709551615"), VT_UI8, S_OK, "18446744073709551615"},
      {"empty to text", VARIANT{}, VT_BSTR, S_OK, ""},
      {"empty to I4", VARIANT{}, VT_I4, S_OK, "0"},
      {"null to I4", null, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
      {"error to I4", error, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
      {"error to error", error, VT_ERROR, S_OK, "<no text>"},
      {"I4 by reference to text", byRef, VT_BSTR, S_OK, "42"},
      {"variant by reference to I2", nested, VT_I2, S_OK, "17"},
      {"I4 to a by-reference type", i4(1), VT_I4 | VT_BYREF, DISP_E_BADVARTYPE, nullptr},
      {"I4 to an unknown type", i4(1), 99, DISP_E_BADVARTYPE, nullptr},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target starts with a text of its own, so a failed change that cleared or overwrote it
    // would be noticed.
    VARIANT result = textVariant("unchanged");
    ASSERT_EQ(VariantChangeType(&result, &c.source, 0, c.to), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(result.vt, c.to);
      // shown() converts once more to VT_BSTR, so a row also depends on the way from its target
      // type to text.
      EXPECT_EQ(shown(result), c.shownAs);
    } else {
      EXPECT_EQ(shown(result), "unchanged");  // a failed change leaves the target alone
    }
    VariantClear(&result);
    // Text sources are freed row by row. The inner variant is reached only by reference, so it is
    // freed once after the loop.
    if (!(c.source.vt & VT_BYREF)) VariantClear(&c.source);
  }
  VariantClear(&inner);

  // In place, source and target one variant; the old text is freed.
  VARIANT v = textVariant("  -12 ");
  // With one variant as source and target, the text has to be read before it is freed. The blanks
  // around the number are ignored.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I2), S_OK);
  EXPECT_EQ(v.vt, VT_I2);
  EXPECT_EQ(v.iVal, -12);
  VARIANT b;
  b.vt = VT_BOOL;
  b.boolVal = VARIANT_FALSE;
  // VARIANT_LOCALBOOL selects the German word; without it the text would be in English, like the
  // "True" in the table.
  ASSERT_EQ(VariantChangeType(&v, &b, VARIANT_LOCALBOOL, VT_BSTR), S_OK);
  EXPECT_EQ(textOf(v.bstrVal), "Falsch");
  VariantClear(&v);
}

// An automation object that counts its references.
class CountedObject : public IDispatch {
 public:
  // Starts at 1 for the test's own reference and is public so that tests can read it.
  int references = 1;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Both interfaces are answered with the same pointer. Success adds a reference that the caller
    // must release; a refusal sets the pointer to null.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  // Only counts down and deletes nothing, because the object lives on the stack of the test.
  ULONG Release() override { return --references; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

TEST(VariantCopyTest, TextsAreDuplicatedAndInterfacesCounted) {
  VARIANT text = textVariant("Baum");
  VARIANT copy;
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  // Different pointers show that each variant owns its own string, so clearing the source below
  // cannot harm the copy.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(textOf(copy.bstrVal), "Baum");
  VariantClear(&text);
  EXPECT_EQ(text.vt, VT_EMPTY);
  EXPECT_EQ(textOf(copy.bstrVal), "Baum");

  CountedObject object;
  VARIANT dispatch;
  dispatch.vt = VT_DISPATCH;
  dispatch.pdispVal = &object;
  ASSERT_EQ(VariantCopy(&copy, &dispatch), S_OK);  // frees the text held before
  EXPECT_EQ(object.references, 2);
  VARIANT unknown;
  // Each variant holding the object adds one reference: 2 with copy, 3 with unknown, 4 with again.
  ASSERT_EQ(VariantChangeType(&unknown, &copy, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(object.references, 3);
  VARIANT again;
  ASSERT_EQ(VariantChangeType(&again, &unknown, 0, VT_DISPATCH), S_OK);  // asks for the interface
  EXPECT_EQ(again.pdispVal, &object);
  EXPECT_EQ(object.references, 4);
  // The object offers no value to convert. The count returning to 1 below also shows that this
  // failure kept no reference.
  EXPECT_EQ(VariantChangeType(&text, &again, 0, VT_I4), DISP_E_TYPEMISMATCH);
  VariantClear(&again);
  VariantClear(&unknown);
  VariantClear(&copy);
  EXPECT_EQ(object.references, 1);

  // By reference: VariantCopy keeps the reference, VariantCopyInd the value.
  IDispatch* held = &object;
  VARIANT byRef;
  byRef.vt = VT_DISPATCH | VT_BYREF;
  byRef.ppdispVal = &held;
  ASSERT_EQ(VariantCopy(&copy, &byRef), S_OK);
  EXPECT_EQ(copy.vt, VT_DISPATCH | VT_BYREF);
  // Copying a reference duplicates only the pointer to held, so the object is not counted.
  EXPECT_EQ(object.references, 1);
  // Follows ppdispVal to the object and takes a reference of its own, which the next clear gives
  // back.
  ASSERT_EQ(VariantCopyInd(&copy, &byRef), S_OK);
  EXPECT_EQ(copy.vt, VT_DISPATCH);
  EXPECT_EQ(object.references, 2);
  VariantClear(&copy);
  VariantClear(&byRef);  // owns nothing
  EXPECT_EQ(object.references, 1);
}

}  // namespace
