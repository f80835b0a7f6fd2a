/*
 * Converts cell values between text, variants and result-buffer items, and tests a stored value
 * against a filter. ParseValue turns text into a variant of the column's type, and FormatValue
 * turns a variant back into text. One switch, variantToItem, builds the items for the three public
 * item functions, which differ only in the group codes and the form of booleans they pass.
 * ResbufToVariant and CopyResbufValue read items through shared code-range tests, and
 * CompareValues mostly compares the texts FormatValue produces, so a change in formatting also
 * changes filter results. Nothing is kept between calls; returned items belong to the caller.
 */
#include "tabledriver/values/FieldValues.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cad/ads/WildcardMatch.h"
#include "platform/win/CodePage.h"
#include "platform/win/RealText.h"
#include "platform/win/WhiteSpace.h"

namespace {

// The text "%d" gives: a loaded table formats every cell, so its
// integers skip the general formatter.
void setDecimal(CString& out, long long value) {
  // A 64-bit integer needs at most 20 characters with its sign. The end passed to to_chars leaves
  // one byte free for the NUL, which to_chars does not write.
  char text[24];
  *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
  out = text;
}

// The text "%.16g" gives; a whole number that needs no exponent is written
// as its integer (the same digits), anything else by the formatter.
void setReal(CString& out, double value) {
  // Below 1e15 a double holds whole numbers exactly and "%.16g" uses no exponent, so both ways
  // give the same digits: 2500.0 becomes "2500". Negative zero is left to the formatter, which
  // writes "-0" where the integer path would write "0".
  if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value) &&
      !(value == 0 && std::signbit(value))) {
    setDecimal(out, static_cast<long long>(value));
    return;
  }
  out.Format("%.16g", value);
}

// One row per field type, read by FieldTypeToVarType and FieldTypeDefaultWidth.
struct FieldTypeInfo {
  VARTYPE varType;
  int width;
};

// Indexed by field type - 1.
constexpr FieldTypeInfo kFieldTypes[] = {
    {VT_I1, 1},     {VT_I2, 2},   {VT_I4, 4},  {VT_I8, 8},      {VT_R4, 4},    {VT_R8, 8},
    {VT_BSTR, 250}, {VT_DATE, 8}, {VT_CY, 8},  {VT_BSTR, 1024}, {VT_BOOL, 2},  {VT_UI1, 1},
    {VT_UI2, 2},    {VT_UI4, 4},  {VT_UI8, 8}, {VT_EMPTY, 1},   {VT_ERROR, 4}, {VT_BSTR, 1024},
};

// Guards the index into kFieldTypes: the upper bound must equal the number of rows, so a new field
// type needs a row there and a new limit here.
bool knownFieldType(int fieldType) { return fieldType >= 1 && fieldType <= 18; }

// The value a variant stands for: itself, or for a by-reference variant the
// value it refers to, copied into held. A direct value is not copied: a
// table's cells are written and formatted by the million.
const VARIANT& directValue(const VARIANT& value, COleVariant& held) {
  // The result may refer into held, so the caller must keep held alive as long as it uses the
  // reference.
  if (!(value.vt & VT_BYREF)) return value;
  VariantCopyInd(&held, &value);
  return held;
}

// A text's bytes up to its end (a text may hold a NUL).
std::string_view bstrView(BSTR text) { return text ? std::string_view(text, SysStringLen(text)) : ""; }

// SysStringLen gives 0 for a null BSTR, so null becomes an empty string.
std::string bstrText(BSTR text) { return std::string(text ? text : "", SysStringLen(text)); }

// This and the next three helpers each make one unlinked item with the given code and return null
// when no item could be allocated. The text is copied, so the item does not depend on the caller's
// string.
resbuf* stringItem(int code, const std::string& text) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rstring = acutNewString(text.c_str());
  return rb;
}

resbuf* shortItem(int code, short value) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rint = value;
  return rb;
}

resbuf* longItem(int code, std::int32_t value) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rlong = value;
  return rb;
}

resbuf* realItem(int code, double value) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rreal = value;
  return rb;
}

// The item codes a value is stored with, per target (Xrecord, LISP, extended data).
struct ItemCodes {
  // Bytes, and booleans outside LISP, use byteCode; it may equal shortCode, as it does for LISP
  // and extended data.
  int shortCode, longCode, realCode, byteCode, textCode;
};

// Makes at most one item. A variant type without a case returns 0 with *out null, so callers must
// test the item as well as the return value.
int variantToItem(resbuf** out, const VARIANT& source, const ItemCodes& codes, bool lispBooleans) {
  *out = nullptr;
  try {
    COleVariant held;
    const VARIANT& value = directValue(source, held);
    switch (value.vt) {
      case VT_I2:
        *out = shortItem(codes.shortCode, value.iVal);
        break;
      // Unsigned values keep their bit pattern in the signed field: 40000 is stored as -25536, the
      // same number FormatValue writes for it.
      case VT_UI2:
        *out = shortItem(codes.shortCode, static_cast<short>(value.uiVal));
        break;
      case VT_INT:
        *out = shortItem(codes.shortCode, static_cast<short>(value.intVal));
        break;
      case VT_I4:
        *out = longItem(codes.longCode, value.lVal);
        break;
      case VT_UI4:
        *out = longItem(codes.longCode, static_cast<std::int32_t>(value.ulVal));
        break;
      // Items hold 32-bit integers at most, so the low 32 bits of a 64-bit value are kept.
      case VT_I8:
        *out = longItem(codes.longCode, static_cast<std::int32_t>(value.llVal));
        break;
      case VT_UI8:
        *out = longItem(codes.longCode, static_cast<std::int32_t>(value.ullVal));
        break;
      case VT_UINT:
        *out = longItem(codes.longCode, static_cast<std::int32_t>(value.uintVal));
        break;
      case VT_R4:
        *out = realItem(codes.realCode, value.fltVal);
        break;
      case VT_R8:
        *out = realItem(codes.realCode, value.dblVal);
        break;
      case VT_UI1:
        *out = shortItem(codes.byteCode, value.bVal);
        break;
      case VT_BOOL:
        // LISP has its own items for true and false, and the code alone carries the value. The
        // other targets store 1 or 0 as a short, which ResbufToVariant reads back as VT_I2, not
        // VT_BOOL.
        if (lispBooleans)
          *out = acutNewRb(value.boolVal ? RTT : RTNIL);
        else
          *out = shortItem(codes.byteCode, value.boolVal ? 1 : 0);
        break;
      case VT_BSTR: {
        // The item's text ends at the first NUL, as a copy of the text would.
        *out = acutNewRb(codes.textCode);
        if (*out) (*out)->resval.rstring = acutNewString(value.bstrVal ? value.bstrVal : "");
        break;
      }
      // Currency and date are stored as their text, so they read back as VT_BSTR; ParseValue with
      // the column's field type makes the typed value again.
      case VT_CY:
      case VT_DATE:
        *out = stringItem(codes.textCode, FormatValueText(value).GetString());
        break;
      // A decimal is stored as text with three places: 2.5 becomes "2.500".
      case VT_DECIMAL:
        *out = stringItem(codes.textCode, FormatValueText(value, 3).GetString());
        break;
      default:
        break;
    }
    return 0;
  } catch (...) {
    // An exception can come after the item was made, for instance while its text is copied, so the
    // item is released here and the caller gets none.
    acutRelRb(*out);
    *out = nullptr;
    return 1;
  }
}

// These five range tests decide which member of the item's value union may be read. A code in the
// wrong group would make a number be used as a pointer, so the groups must stay disjoint: 1004 is
// left out here because it is binary, and 1071 is long although 1060 to 1070 are short.
bool isTextCode(int code) {
  return (code >= 0 && code <= 9) || code == 100 || code == 102 || code == 105 ||
         (code >= 300 && code <= 309) || (code >= 320 && code <= 329) || (code >= 410 && code <= 419) ||
         (code >= 1000 && code <= 1003) || (code >= 1005 && code <= 1009) || code == RTSTR;
}
bool isBinaryCode(int code) { return (code >= 310 && code <= 319) || code == 1004; }
bool isShortCode(int code) {
  return (code >= 60 && code <= 79) || (code >= 170 && code <= 175) || (code >= 280 && code <= 289) ||
         (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070) ||
         code == RTSHORT;
}
bool isLongCode(int code) {
  return (code >= 90 && code <= 99) || (code >= 1071 && code <= 1079) || code == RTLONG;
}
bool isRealCode(int code) {
  return (code >= 140 && code <= 147) || (code >= 1010 && code <= 1059) || code == RTREAL;
}

// A binary chunk read as UTF-16 text (at most 1024 bytes, ended by a NUL unit).
std::string binaryText(const resbuf* item) {
  int length = item->resval.rbinary.clen;
  if (length < 0 || !item->resval.rbinary.buf) return std::string();
  // The cap of 1024 bytes allows 512 UTF-16 units. The text is cut at the first NUL unit only
  // after decoding, since a single zero byte is normal inside UTF-16.
  std::string bytes(item->resval.rbinary.buf, static_cast<std::size_t>(std::min(length, 1024)));
  std::u16string wide = ov::leBytesToUtf16(bytes);
  std::size_t end = wide.find(u'\0');
  if (end != std::u16string::npos) wide.resize(end);
  return ov::utf16ToUtf8(wide);
}

}  // namespace

int FieldTypeToVarType(int fieldType) {
  return knownFieldType(fieldType) ? kFieldTypes[fieldType - 1].varType : static_cast<VARTYPE>(VT_BSTR);
}

// Not a full inverse of FieldTypeToVarType: VT_DECIMAL joins the 8-byte reals, and all text widths
// come back as the one type KBX_FIELDTYPE_TEXT.
int VarTypeToFieldType(int varType) {
  switch (varType) {
    case VT_EMPTY:
      return KBX_FIELDTYPE_EMPTY;
    case VT_I2:
      return KBX_FIELDTYPE_INT_2;
    case VT_I4:
      return KBX_FIELDTYPE_INT_4;
    case VT_R4:
      return KBX_FIELDTYPE_REAL_4;
    case VT_R8:
    case VT_DECIMAL:
      return KBX_FIELDTYPE_REAL_8;
    case VT_CY:
      return KBX_FIELDTYPE_CURRENCY;
    case VT_DATE:
      return KBX_FIELDTYPE_DATE;
    case VT_ERROR:
      return KBX_FIELDTYPE_ERROR;
    case VT_BOOL:
      return KBX_FIELDTYPE_BOOL;
    case VT_I1:
      return KBX_FIELDTYPE_INT_1;
    case VT_UI1:
      return KBX_FIELDTYPE_UINT_1;
    case VT_UI2:
      return KBX_FIELDTYPE_UINT_2;
    case VT_UI4:
      return KBX_FIELDTYPE_UINT_4;
    case VT_I8:
      return KBX_FIELDTYPE_INT_8;
    case VT_UI8:
      return KBX_FIELDTYPE_UINT_8;
    default:
      return KBX_FIELDTYPE_TEXT;
  }
}

int FieldTypeDefaultWidth(int fieldType) {
  return knownFieldType(fieldType) ? kFieldTypes[fieldType - 1].width : 0;
}

int ParseInt32(const char* text) {
  if (!text) return 0;
  errno = 0;
  // strtoll stops at its own limits on overflow, so digits of any length still end in the clamps
  // below: "3000000000" gives 2147483647, and "12abc" gives 12.
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ParseReal(const char* text) { return ov::readReal(text); }

int ParseValue(COleVariant& out, const char* text, int fieldType) {
  // Clearing first frees a text that out owns, which the direct writes to vt below would otherwise
  // leak. The text argument must therefore not point into out.
  out.Clear();
  if (!text) text = "";
  const int type = knownFieldType(fieldType) ? fieldType : KBX_FIELDTYPE_TEXT;
  // Only the integer types read the text as an integer: texts and reals
  // are written by the million.
  const bool integral = type == KBX_FIELDTYPE_INT_2 || type == KBX_FIELDTYPE_UINT_1 ||
                        type == KBX_FIELDTYPE_UINT_2 || type == KBX_FIELDTYPE_INT_4 ||
                        type == KBX_FIELDTYPE_INT_8 || type == KBX_FIELDTYPE_UINT_8 ||
                        type == KBX_FIELDTYPE_UINT_4 || type == KBX_FIELDTYPE_BOOL;
  const int parsed = integral ? ParseInt32(text) : 0;
  // The small integer types keep the low bits of the clamped value: "70000" as a 2-byte integer
  // becomes 70000 - 65536 = 4464.
  const short parsed16 = static_cast<short>(parsed);
  switch (type) {
    case KBX_FIELDTYPE_INT_2:
      out.vt = VT_I2;
      out.iVal = parsed16;
      break;
    case KBX_FIELDTYPE_UINT_1:
      out.vt = VT_UI1;
      out.bVal = static_cast<BYTE>(parsed16);
      break;
    case KBX_FIELDTYPE_UINT_2:
      out.vt = VT_UI2;
      out.uiVal = static_cast<USHORT>(parsed16);
      break;
    case KBX_FIELDTYPE_INT_4:
      out.vt = VT_I4;
      out.lVal = parsed;
      break;
    case KBX_FIELDTYPE_INT_8:
      out.vt = VT_I8;
      out.llVal = parsed;
      break;
    case KBX_FIELDTYPE_UINT_8:
      out.vt = VT_UI8;
      // The detour through LONGLONG extends the sign, so "-1" sets all 64 bits, and FormatValue,
      // which takes the low 32 bits as signed, writes "-1" again.
      out.ullVal = static_cast<ULONGLONG>(static_cast<LONGLONG>(parsed));
      break;
    case KBX_FIELDTYPE_UINT_4:
      // The tag is VT_UINT; variantToItem and FormatValue each have a case for it beside VT_UI4.
      out.vt = VT_UINT;
      out.uintVal = static_cast<UINT>(parsed);
      break;
    case KBX_FIELDTYPE_REAL_4:
      out.vt = VT_R4;
      out.fltVal = static_cast<float>(ParseReal(text));
      break;
    case KBX_FIELDTYPE_REAL_8:
      out.vt = VT_R8;
      out.dblVal = ParseReal(text);
      break;
    case KBX_FIELDTYPE_BOOL:
      out.vt = VT_BOOL;
      out.boolVal = parsed16 != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case KBX_FIELDTYPE_CURRENCY: {
      CY value{};
      // LOCALE_NOUSEROVERRIDE ignores the user's own changes to the regional format. FormatValue
      // passes the same locale and flag, so both directions follow the same rules.
      if (FAILED(VarCyFromStr(text, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &value))) value.int64 = 0;
      out.vt = VT_CY;
      out.cyVal = value;
      break;
    }
    case KBX_FIELDTYPE_DATE: {
      DATE value = 0;
      HRESULT hr = VarDateFromStr(text, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &value);
      // The two failures stay distinguishable in the stored number: 0 for text that is no date, -1
      // for other errors.
      if (hr == DISP_E_TYPEMISMATCH)
        value = 0;
      else if (FAILED(hr))
        value = -1;
      out.vt = VT_DATE;
      out.date = value;
      break;
    }
    default:
      // Types without a case above keep the text unchanged, including trailing blanks, which
      // FormatValue drops later.
      out.SetString(text, VT_BSTR);
      break;
  }
  return 0;
}

int FormatValue(CString& out, const VARIANT& source, short decimals) {
  // Emptied first, so a type without a case, or a failed currency or decimal conversion, gives an
  // empty text.
  out = CString();
  COleVariant held;
  const VARIANT& value = directValue(source, held);
  char buffer[512];
  switch (value.vt) {
    case VT_I2:
      setDecimal(out, value.iVal);
      break;
    case VT_UI2:
      // Each integer is narrowed exactly as variantToItem narrows it, so a value's text is the
      // same before it is stored and after it is read back.
      setDecimal(out, static_cast<short>(value.uiVal));
      break;
    case VT_INT:
      setDecimal(out, static_cast<short>(value.intVal));
      break;
    case VT_I4:
      setDecimal(out, value.lVal);
      break;
    case VT_UI4:
      setDecimal(out, static_cast<std::int32_t>(value.ulVal));
      break;
    case VT_I8:
      setDecimal(out, static_cast<std::int32_t>(value.llVal));
      break;
    case VT_UI8:
      setDecimal(out, static_cast<std::int32_t>(value.ullVal));
      break;
    case VT_UINT:
      setDecimal(out, static_cast<std::int32_t>(value.uintVal));
      break;
    case VT_UI1:
      out.Format("%u", value.bVal);
      break;
    case VT_R4:
      // The float is widened before formatting, so its rounding shows: 0.1 held as VT_R4 is
      // written as "0.1000000014901161", while as VT_R8 it is "0.1".
      setReal(out, static_cast<double>(value.fltVal));
      break;
    case VT_R8:
      setReal(out, value.dblVal);
      break;
    case VT_CY: {
      BSTR text = nullptr;
      if (SUCCEEDED(VarBstrFromCy(value.cyVal, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &text)))
        out = bstrText(text).c_str();
      SysFreeString(text);
      break;
    }
    case VT_DATE: {
      BSTR text = nullptr;
      if (SUCCEEDED(VarBstrFromDate(value.date, LANG_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &text)))
        out = bstrText(text).c_str();
      else
        out = "Invalid DateTime";
      SysFreeString(text);
      break;
    }
    case VT_BSTR:
      // Trailing blanks are dropped but leading ones stay, so text comparisons ignore padding at
      // the end. The stored item keeps the blanks, because variantToItem copies the text directly.
      out = std::string(ov::trimTrailingBlanks(bstrView(value.bstrVal)));
      break;
    case VT_BOOL:
      out = value.boolVal ? "1" : "0";
      break;
    case VT_DECIMAL: {
      COleVariant real;
      if (SUCCEEDED(VariantChangeType(&real, &value, 0, VT_R8))) {
        // Goes through a double, so digits beyond its precision are lost. With the default of 0
        // decimals in FormatValueText, 2.5 is written as "2".
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), real.dblVal);
        out = buffer;
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

CString FormatValueText(const VARIANT& value, short decimals) {
  CString text;
  FormatValue(text, value, decimals);
  return text;
}

// The item's code alone picks the type. A code outside all groups leaves out as VT_EMPTY, while a
// missing item gives an empty text.
int ResbufToVariant(COleVariant& out, const resbuf* item) {
  out.Clear();
  if (!item) {
    out.SetString("", VT_BSTR);
    return 0;
  }
  const int code = item->restype;
  if (isTextCode(code)) {
    out.SetString(item->resval.rstring ? item->resval.rstring : "", VT_BSTR);
  } else if (isBinaryCode(code)) {
    out.SetString(binaryText(item).c_str(), VT_BSTR);
  } else if (isShortCode(code)) {
    out.vt = VT_I2;
    out.iVal = item->resval.rint;
  } else if (isLongCode(code)) {
    out.vt = VT_I4;
    out.lVal = item->resval.rlong;
  } else if (isRealCode(code)) {
    out.vt = VT_R8;
    // A single real shares its storage with the first coordinate of a point, so this reads both;
    // for a point such as code 1010 only x is kept.
    out.dblVal = item->resval.rpoint[0];
  } else if (code == RTNIL || code == RTT) {
    out.vt = VT_BOOL;
    out.boolVal = code == RTT ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return 0;
}

int VariantToXrecordItem(resbuf** out, const VARIANT& value) {
  // Each code lies in a range that ResbufToVariant knows: 60 and 280 read back as shorts, 90 as
  // long, 140 as real, 1 as text. A replacement code must stay in the matching range.
  return variantToItem(out, value, {60, 90, 140, 280, 1}, false);
}

int VariantToResbuf(resbuf** out, const VARIANT& value) {
  return variantToItem(out, value, {RTSHORT, RTLONG, RTREAL, RTSHORT, RTSTR}, true);
}

int VariantToXDataItem(resbuf** out, const VARIANT& value) {
  return variantToItem(out, value, {1070, 1071, 1040, 1070, 1000}, false);
}

// Short, long, real and text items only change their code, since the value stays in the same union
// member. Nil and T carry no value, so theirs is written as 0 or 1. Codes not listed pass through,
// so a second run changes nothing.
void ResbufToXDataCodes(resbuf* chain) {
  for (resbuf* rb = chain; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case RTREAL:
        rb->restype = 1040;
        break;
      case RTSHORT:
        rb->restype = 1070;
        break;
      case RTSTR:
        rb->restype = 1000;
        break;
      case RTLONG:
        rb->restype = 1071;
        break;
      case RTNIL:
        rb->restype = 1070;
        rb->resval.rint = 0;
        break;
      case RTT:
        rb->restype = 1070;
        rb->resval.rint = 1;
        break;
      default:
        break;
    }
  }
}

// The copy is a single item with its own text, independent of the source chain, and the caller
// releases it. Binary chunks become text, and points keep only x.
resbuf* CopyResbufValue(const resbuf* item) {
  if (!item) return nullptr;
  const int code = item->restype;
  if (isTextCode(code)) return stringItem(RTSTR, item->resval.rstring ? item->resval.rstring : "");
  if (isBinaryCode(code)) return stringItem(RTSTR, binaryText(item));
  if (isShortCode(code)) return shortItem(RTSHORT, item->resval.rint);
  if (isLongCode(code)) return longItem(RTLONG, item->resval.rlong);
  if (isRealCode(code)) return realItem(RTREAL, item->resval.rpoint[0]);
  if (code == RTNIL || code == RTT) return acutNewRb(code);
  return nullptr;
}

bool SameVariant(const VARIANT& a, const VARIANT& b) {
  // No conversion between types: a VT_I2 of 5 and a VT_I4 of 5 are different here, though
  // KBX_COMPARE_TYPED treats them as equal.
  if (a.vt != b.vt) return false;
  return COleVariant(a) == b;
}

int CompareValues(const VARIANT& filter, const VARIANT& stored, int flags) {
  bool pass = false;
  // The modes are tried in a fixed order, and the first one set wins: empty, truth, typed, then
  // text. Without a mode flag the variants must match exactly. KBX_COMPARE_UPPER and
  // KBX_COMPARE_WILDCARD act only in text mode.
  if (flags & KBX_COMPARE_EMPTY) {
    // The filter value is not used here; a stored text of blanks only counts as empty.
    pass = ov::trimBlanks(FormatValueText(stored).GetString()).empty();
  } else if (flags & KBX_COMPARE_TRUTH) {
    // Truth is the integer part of the text: "2" is true, while "0.5" and "yes" both parse to 0
    // and are false.
    bool filterTrue = ParseInt32(FormatValueText(filter)) != 0;
    bool storedTrue = ParseInt32(FormatValueText(stored)) != 0;
    pass = filterTrue == storedTrue;
  } else if (flags & KBX_COMPARE_TYPED) {
    // The filter's type alone picks the comparison, and the stored value is brought to it through
    // its text. An integer filter of 5 therefore matches a stored text "5 mm".
    switch (VarTypeToFieldType(filter.vt & ~VT_BYREF)) {
      case KBX_FIELDTYPE_INT_1:
      case KBX_FIELDTYPE_INT_2:
      case KBX_FIELDTYPE_INT_4:
      case KBX_FIELDTYPE_INT_8:
      case KBX_FIELDTYPE_BOOL:
      case KBX_FIELDTYPE_UINT_1:
      case KBX_FIELDTYPE_UINT_2:
      case KBX_FIELDTYPE_UINT_4:
      case KBX_FIELDTYPE_UINT_8:
        pass = ParseInt32(FormatValueText(filter)) == ParseInt32(FormatValueText(stored));
        break;
      case KBX_FIELDTYPE_REAL_4:
      case KBX_FIELDTYPE_REAL_8:
        // Both sides pass through 16 significant digits, so doubles that differ only beyond those
        // compare equal.
        pass = ParseReal(FormatValueText(filter)) == ParseReal(FormatValueText(stored));
        break;
      default:
        pass = SameVariant(filter, stored);
        break;
    }
  } else if (flags & KBX_COMPARE_TEXT) {
    std::string pattern = FormatValueText(filter).GetString();
    std::string text = FormatValueText(stored).GetString();
    if (flags & KBX_COMPARE_UPPER) {
      // Both sides are raised, and before matching, so the wildcard match sees them in the same
      // case.
      pattern = ov::utf8Upper(pattern);
      text = ov::utf8Upper(text);
    }
    if (flags & KBX_COMPARE_WILDCARD)
      pass = acutWcMatch(text.c_str(), pattern.c_str()) == RTNORM;
    else
      pass = text == pattern;
  } else {
    pass = SameVariant(filter, stored);
  }
  // Applied last, so it reverses whichever mode ran. With flags 0x405 (text, upper, invert),
  // filter "ab" and stored "AB " both become "AB"; they match, and the result is 0.
  if (flags & KBX_COMPARE_INVERT) pass = !pass;
  return pass ? 1 : 0;
}
