// Field types of columns and every conversion of their values: text to
// value and back, value to a result-buffer item (row Xrecords, extended
// data, LISP items) and back, and the filter comparison. None of these
// touches the drawing.
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "platform/kernel/KbxInterface.h"

// The variant type of a field type's values (VT_BSTR for unknown numbers).
int FieldTypeToVarType(int fieldType);
// The field type of a variant type (TEXT for anything not listed).
int VarTypeToFieldType(int varType);
// The default column width of a field type (0 outside 1..18).
int FieldTypeDefaultWidth(int fieldType);

// Clears out and sets it from the text as a value of the field type.
// Unparsable numbers become 0, a text that is no date 0, any other date
// failure -1, an unparsable currency 0. Always 0.
int ParseValue(COleVariant& out, const char* text, int fieldType);
// The value as text; decimals matter only for VT_DECIMAL. Always 0.
int FormatValue(CString& out, const VARIANT& value, short decimals);
CString FormatValueText(const VARIANT& value, short decimals = 0);

// Sets out from one result-buffer item; no item gives an empty text. Always 0.
int ResbufToVariant(COleVariant& out, const resbuf* item);
// One new item for the value, owned by the caller, or none for a type
// without a stored form; 0, or 1 (no item) when the conversion failed.
int VariantToResbuf(resbuf** out, const VARIANT& value);
int VariantToXrecordItem(resbuf** out, const VARIANT& value);
int VariantToXDataItem(resbuf** out, const VARIANT& value);
// Rewrites LISP type codes of a chain into extended-data codes in place.
void ResbufToXDataCodes(resbuf* chain);
// A new LISP-type item with the item's value, or none.
resbuf* CopyResbufValue(const resbuf* item);

// Filter flags of CompareValues.
constexpr int KBX_COMPARE_TEXT = 0x001;
constexpr int KBX_COMPARE_TYPED = 0x002;
constexpr int KBX_COMPARE_UPPER = 0x004;
constexpr int KBX_COMPARE_WILDCARD = 0x008;
constexpr int KBX_COMPARE_TRUTH = 0x010;
constexpr int KBX_COMPARE_EMPTY = 0x020;
constexpr int KBX_COMPARE_INVERT = 0x400;

// 1 when the stored value passes the filter value under the flags, else 0.
int CompareValues(const VARIANT& filter, const VARIANT& stored, int flags);

// Equality of two variants: same type and equal value.
bool SameVariant(const VARIANT& a, const VARIANT& b);

// The C run-time integer parse (white space, sign, digits to the first
// other character; none gives 0), as a 32-bit value.
int ParseInt32(const char* text);
// The C run-time real parse with a point as decimal separator.
double ParseReal(const char* text);
