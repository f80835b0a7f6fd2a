/*
 * Checks the conversions between field types, variants, display texts and result buffers, and the
 * comparison of a filter value with a stored one. Most tests are tables of cases: a text becomes a
 * variant through ParseValue, goes through the function under test, and is read back as text
 * through FormatValueText. The expected texts therefore pin down narrowing, clamping and trimming
 * as well as the variant type. The item tests build one value in three forms and require that the
 * forms agree when they are loaded again.
 */
#include "tabledriver/values/FieldValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A failed parse is recorded but does not stop the caller, because EXPECT_EQ is not fatal; the
// variant is returned in either case.
COleVariant parsed(const char* text, int fieldType) {
  COleVariant value;
  EXPECT_EQ(ParseValue(value, text, fieldType), 0);
  return value;
}

std::string shown(const VARIANT& value, short decimals = 0) {
  return FormatValueText(value, decimals).GetString();
}

TEST(FieldValuesTest, FieldTypesMapToVariantTypesAndWidths) {
  EXPECT_EQ(FieldTypeToVarType(KBX_FIELDTYPE_UINT_4), VT_UI4);
  EXPECT_EQ(FieldTypeToVarType(KBX_FIELDTYPE_MEMO), VT_BSTR);
  EXPECT_EQ(FieldTypeToVarType(0), VT_BSTR);
  EXPECT_EQ(FieldTypeDefaultWidth(KBX_FIELDTYPE_TEXT), 250);
  EXPECT_EQ(FieldTypeDefaultWidth(19), 0);
  // The way back is not one to one: a decimal becomes a REAL_8 field, and variant types without a
  // field type of their own, such as VT_NULL, end up as text.
  EXPECT_EQ(VarTypeToFieldType(VT_DECIMAL), KBX_FIELDTYPE_REAL_8);
  EXPECT_EQ(VarTypeToFieldType(VT_NULL), KBX_FIELDTYPE_TEXT);
  EXPECT_EQ(VarTypeToFieldType(VT_UINT), KBX_FIELDTYPE_TEXT);
  // Each remaining type from 1 to 18 must survive the trip to a variant type and back. Two field
  // types sharing one variant type would break this, which is why the binary and memo types are
  // left out.
  for (int type = 1; type <= 18; ++type) {
    if (type == KBX_FIELDTYPE_BINARY || type == KBX_FIELDTYPE_MEMO) continue;  // both text
    EXPECT_EQ(VarTypeToFieldType(FieldTypeToVarType(type)), type) << type;
  }
}

TEST(FieldValuesTest, TextsParseAsTheFieldTypeAndFormatBack) {
  // Integers keep only the low bits of their width: 70000 - 65536 = 4464 for two bytes, 300 - 256
  // = 44 for one. The INT_8 case is clamped to 2147483647 instead. Unsigned values show as signed
  // numbers, so 65535 in two bytes reads -1. Text after a leading number is ignored, text without
  // one gives 0, and only trailing white space is cut from texts.
  struct Case {
    const char* text;
    int fieldType;
    VARTYPE vt;
    const char* shownAs;
  } cases[] = {
      {"12abc", KBX_FIELDTYPE_INT_4, VT_I4, "12"},
      {"abc", KBX_FIELDTYPE_INT_4, VT_I4, "0"},
      {"  -7", KBX_FIELDTYPE_INT_4, VT_I4, "-7"},
      {"70000", KBX_FIELDTYPE_INT_2, VT_I2, "4464"},
      {"5000000000", KBX_FIELDTYPE_INT_8, VT_I8, "2147483647"},
      {"-1", KBX_FIELDTYPE_UINT_4, VT_UINT, "-1"},
      {"65535", KBX_FIELDTYPE_UINT_2, VT_UI2, "-1"},
      {"300", KBX_FIELDTYPE_UINT_1, VT_UI1, "44"},
      {"2", KBX_FIELDTYPE_BOOL, VT_BOOL, "1"},
      {"0", KBX_FIELDTYPE_BOOL, VT_BOOL, "0"},
      {"-5", KBX_FIELDTYPE_INT_1, VT_BSTR, "-5"},
      {"0.1", KBX_FIELDTYPE_REAL_4, VT_R4, "0.1000000014901161"},
      {"2.5e3x", KBX_FIELDTYPE_REAL_8, VT_R8, "2500"},
      {"1234,5", KBX_FIELDTYPE_CURRENCY, VT_CY, "1234,5"},
      {"teuer", KBX_FIELDTYPE_CURRENCY, VT_CY, "0"},
      {"24.12.2023 18:30", KBX_FIELDTYPE_DATE, VT_DATE, "24.12.2023 18:30:00"},
      {"kein Datum", KBX_FIELDTYPE_DATE, VT_DATE, "00:00:00"},    // value 0
      {"01.01.0099", KBX_FIELDTYPE_DATE, VT_DATE, "29.12.1899"},  // value -1
      {"  Eiche  ", KBX_FIELDTYPE_TEXT, VT_BSTR, "  Eiche"},
      {"  Eiche \f\v", KBX_FIELDTYPE_TEXT, VT_BSTR, "  Eiche"},  // every kind of white space goes
      {"x", 99, VT_BSTR, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " as " + std::to_string(c.fieldType));
    COleVariant value = parsed(c.text, c.fieldType);
    EXPECT_EQ(value.vt, c.vt);
    EXPECT_EQ(shown(value), c.shownAs);
  }
  // A by-reference variant formats as its value; a decimal with its decimals.
  LONG held = 42;
  // The raw VARIANT only points at held, so held has to stay in scope until the formatting is
  // done.
  VARIANT byRef;
  byRef.vt = VT_I4 | VT_BYREF;
  byRef.plVal = &held;
  EXPECT_EQ(shown(byRef), "42");
  COleVariant decimal(2.5);
  decimal.ChangeType(VT_DECIMAL);
  EXPECT_EQ(shown(decimal, 2), "2.50");
  // An omitted optional argument, which COM passes as VT_ERROR with this code, formats as an empty
  // text and not as a number.
  EXPECT_EQ(shown(COleVariant(long(DISP_E_PARAMNOTFOUND), VT_ERROR)), "");
  COleVariant badDate;
  badDate.vt = VT_DATE;
  // A day count this large lies beyond the range of an automation date, so the formatter answers
  // with its fixed text for invalid dates.
  badDate.date = 1e9;
  EXPECT_EQ(shown(badDate), "Invalid DateTime");
}

TEST(FieldValuesTest, ValuesBecomeItemsOfEachTargetAndComeBackByTheirCode) {
  struct Case {
    COleVariant value;
    int xrecordCode, lispCode, xdataCode;
    VARTYPE loadedType;
    const char* loadedText;
  } cases[] = {
      {parsed("7", KBX_FIELDTYPE_INT_2), 60, RTSHORT, 1070, VT_I2, "7"},
      {parsed("-9", KBX_FIELDTYPE_UINT_4), 90, RTLONG, 1071, VT_I4, "-9"},
      {parsed("0.1", KBX_FIELDTYPE_REAL_4), 140, RTREAL, 1040, VT_R8, "0.1000000014901161"},
      {parsed("200", KBX_FIELDTYPE_UINT_1), 280, RTSHORT, 1070, VT_I2, "200"},
      {parsed("1", KBX_FIELDTYPE_BOOL), 280, RTT, 1070, VT_I2, "1"},
      {parsed("0", KBX_FIELDTYPE_BOOL), 280, RTNIL, 1070, VT_I2, "0"},
      {parsed("Ahorn", KBX_FIELDTYPE_TEXT), 1, RTSTR, 1000, VT_BSTR, "Ahorn"},
      {parsed("3,25", KBX_FIELDTYPE_CURRENCY), 1, RTSTR, 1000, VT_BSTR, "3,25"},
      {parsed("01.02.2003", KBX_FIELDTYPE_DATE), 1, RTSTR, 1000, VT_BSTR, "01.02.2003"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(shown(c.value));
    resbuf* xrecord = nullptr;
    resbuf* lisp = nullptr;
    resbuf* xdata = nullptr;
    ASSERT_EQ(VariantToXrecordItem(&xrecord, c.value), 0);
    ASSERT_EQ(VariantToResbuf(&lisp, c.value), 0);
    ASSERT_EQ(VariantToXDataItem(&xdata, c.value), 0);
    ASSERT_TRUE(xrecord && lisp && xdata);
    EXPECT_EQ(xrecord->restype, c.xrecordCode);
    EXPECT_EQ(lisp->restype, c.lispCode);
    EXPECT_EQ(xdata->restype, c.xdataCode);
    // Stored in a row Xrecord and loaded again: the type follows the code.
    COleVariant loaded;
    ResbufToVariant(loaded, xrecord);
    EXPECT_EQ(loaded.vt, c.loadedType);
    EXPECT_EQ(shown(loaded), c.loadedText);
    // The LISP item turned into extended data equals the direct form.
    ResbufToXDataCodes(lisp);
    // A truth value shows why the conversion is needed: its LISP item is RTT or RTNIL, which has
    // to become 1070 with the value 1 or 0 to match the direct form.
    EXPECT_EQ(lisp->restype, xdata->restype);
    COleVariant fromLisp, fromXData;
    ResbufToVariant(fromLisp, lisp);
    ResbufToVariant(fromXData, xdata);
    EXPECT_TRUE(fromLisp == fromXData);
    // The copy has its own owner and is freed by ResBufPtr, while the three originals are released
    // by hand below.
    ov::ResBufPtr copy(CopyResbufValue(xdata));
    ASSERT_TRUE(copy);
    COleVariant fromCopy;
    ResbufToVariant(fromCopy, copy.get());
    EXPECT_TRUE(fromCopy == fromXData);
    acutRelRb(xrecord);
    acutRelRb(lisp);
    acutRelRb(xdata);
  }
  resbuf* none = nullptr;
  // An empty variant is not an error: the call answers 0 and leaves the item pointer null, so
  // callers must check the pointer too.
  EXPECT_EQ(VariantToXrecordItem(&none, COleVariant()), 0);
  EXPECT_EQ(none, nullptr);
  COleVariant missing;
  ResbufToVariant(missing, nullptr);
  EXPECT_EQ(missing.vt, VT_BSTR);  // no item is an empty text, not VT_EMPTY
  // Only the first coordinate of a point is loaded, here 4.5 out of 4.5, 1, 2.
  ov::ResBufPtr point(acutBuildList(1010, (const double[]){4.5, 1.0, 2.0}, 0));
  ResbufToVariant(missing, point.get());
  EXPECT_EQ(missing.vt, VT_R8);
  EXPECT_EQ(missing.dblVal, 4.5);
  // An entity name has no variant form. The result is set to VT_EMPTY, so the 4.5 from the point
  // before does not linger.
  ov::ResBufPtr handle(acutBuildList(RTENAME, (const std::int64_t[]){1, 2}, 0));
  ResbufToVariant(missing, handle.get());
  EXPECT_EQ(missing.vt, VT_EMPTY);
}

TEST(FieldValuesTest, CompareValuesByMode) {
  COleVariant text7("7");
  COleVariant int7 = parsed("7", KBX_FIELDTYPE_INT_4);
  COleVariant short7 = parsed("7", KBX_FIELDTYPE_INT_2);
  // The flags choose the kind of comparison: 0x020 tests the stored value for emptiness, 0x010
  // compares truth, 0x002 compares in the filter's type and 0x001 compares texts, with 0x004 for
  // upper case and 0x008 for wildcards. 0x400 inverts the answer, and 0 asks for variant equality,
  // type included. Trailing blanks do not count for texts under 0x001, but they do under 0x002,
  // where "7" and "7 " differ.
  struct Case {
    const char* name;
    COleVariant filter, stored;
    int flags;
    int result;
  } cases[] = {
      {"empty text is empty", COleVariant("x"), COleVariant("  "), 0x020, 1},
      {"empty, inverted", COleVariant("x"), COleVariant("  "), 0x020 | 0x400, 0},
      {"white space of every kind is empty", COleVariant("x"), COleVariant("\f\t\v"), 0x020, 1},
      {"filled, inverted", COleVariant("x"), COleVariant("a"), 0x020 | 0x400, 1},
      {"truth: both non-zero", COleVariant("3"), parsed("1", KBX_FIELDTYPE_BOOL), 0x010, 1},
      {"truth: differ", COleVariant("0"), parsed("1", KBX_FIELDTYPE_BOOL), 0x010, 0},
      {"typed int: text 7", int7, text7, 0x002, 1},
      {"typed int: short 7", int7, short7, 0x002, 1},
      {"typed int: 8", int7, COleVariant("8"), 0x002, 0},
      {"typed real", parsed("2.5", KBX_FIELDTYPE_REAL_8), COleVariant("2.50"), 0x002, 1},
      {"typed text is variant equality", text7, COleVariant("7 "), 0x002, 0},
      {"text upper wildcard", COleVariant("AB*"), COleVariant("abcd"), 0x001 | 0x004 | 0x008, 1},
      {"text wildcard, case counts", COleVariant("AB*"), COleVariant("abcd"), 0x001 | 0x008, 0},
      {"text exact", COleVariant("Linde"), COleVariant("Linde  "), 0x001, 1},
      {"text exact inverted", COleVariant("Linde"), COleVariant("Eiche"), 0x001 | 0x400, 1},
      {"equality needs the same type", int7, short7, 0, 0},
      {"equality", int7, parsed("7", KBX_FIELDTYPE_INT_4), 0, 1},
      {"emptiness wins over text", COleVariant("a"), COleVariant(""), 0x020 | 0x001, 1},
  };
  for (Case& c : cases) EXPECT_EQ(CompareValues(c.filter, c.stored, c.flags), c.result) << c.name;
}

}  // namespace
