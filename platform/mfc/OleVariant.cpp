#include "platform/mfc/OleVariant.h"

#include <cstring>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(COleException, CException)

namespace {

const char* scodeText(SCODE sc) {
  switch (sc) {
    case DISP_E_TYPEMISMATCH:
      return "Type mismatch.";
    case DISP_E_OVERFLOW:
      return "Overflow.";
    case DISP_E_BADVARTYPE:
      return "Bad variable type.";
    case DISP_E_PARAMNOTFOUND:
      return "Parameter not found.";
    case DISP_E_MEMBERNOTFOUND:
      return "Member not found.";
    case DISP_E_UNKNOWNNAME:
      return "Unknown name.";
    case DISP_E_EXCEPTION:
      return "Exception occurred.";
    case DISP_E_BADPARAMCOUNT:
      return "Invalid number of parameters.";
    case E_OUTOFMEMORY:
      return "Not enough memory.";
    case E_INVALIDARG:
      return "Invalid argument.";
    case E_NOINTERFACE:
      return "No such interface supported.";
    case E_NOTIMPL:
      return "Not implemented.";
    default:
      return "Unspecified error.";
  }
}

constexpr SCODE kUnexpected = static_cast<SCODE>(0x8000FFFFu);

}  // namespace

BOOL COleException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  std::strncpy(buffer, scodeText(m_sc), maxChars - 1);
  buffer[maxChars - 1] = '\0';
  return TRUE;
}

SCODE COleException::Process(const CException* exception) {
  if (!exception) return kUnexpected;
  if (exception->IsKindOf(RUNTIME_CLASS(COleException)))
    return static_cast<const COleException*>(exception)->m_sc;
  if (exception->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) return E_INVALIDARG;
  return kUnexpected;
}

void AfxThrowOleException(SCODE sc) { throw COleException(sc); }

void AfxCheckError(SCODE sc) {
  if (FAILED(sc)) AfxThrowOleException(sc);
}

COleVariant::COleVariant(const VARIANT& source) { AfxCheckError(VariantCopy(this, &source)); }
COleVariant::COleVariant(LPCVARIANT source) {
  if (source) AfxCheckError(VariantCopy(this, source));
}
COleVariant::COleVariant(const COleVariant& source) : tagVARIANT() {
  AfxCheckError(VariantCopy(this, &source));
}
COleVariant::COleVariant(COleVariant&& source) noexcept : tagVARIANT(source) {
  static_cast<VARIANT&>(source) = VARIANT{};
}
COleVariant::COleVariant(LPCTSTR text) { SetString(text, VT_BSTR); }
COleVariant::COleVariant(LPCTSTR text, VARTYPE vtSrc) { SetString(text, vtSrc); }
COleVariant::COleVariant(const CString& text) { SetString(text.GetString(), VT_BSTR); }
COleVariant::COleVariant(BYTE value) {
  vt = VT_UI1;
  bVal = value;
}
COleVariant::COleVariant(short value, VARTYPE vtSrc) {
  if (vtSrc != VT_I2 && vtSrc != VT_BOOL) AfxThrowInvalidArgException();
  vt = vtSrc;
  if (vtSrc == VT_BOOL)
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  else
    iVal = value;
}
COleVariant::COleVariant(long value, VARTYPE vtSrc) {
  if (vtSrc != VT_I4 && vtSrc != VT_ERROR && vtSrc != VT_BOOL) AfxThrowInvalidArgException();
  vt = vtSrc;
  if (vtSrc == VT_BOOL)
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  else if (vtSrc == VT_ERROR)
    scode = value;
  else
    lVal = value;
}
COleVariant::COleVariant(LONGLONG value) {
  vt = VT_I8;
  llVal = value;
}
COleVariant::COleVariant(ULONGLONG value) {
  vt = VT_UI8;
  ullVal = value;
}
COleVariant::COleVariant(float value) {
  vt = VT_R4;
  fltVal = value;
}
COleVariant::COleVariant(double value) {
  vt = VT_R8;
  dblVal = value;
}
COleVariant::~COleVariant() { VariantClear(this); }

COleVariant& COleVariant::operator=(const VARIANT& source) {
  AfxCheckError(VariantCopy(this, &source));
  return *this;
}
COleVariant& COleVariant::operator=(const COleVariant& source) {
  return *this = static_cast<const VARIANT&>(source);
}
COleVariant& COleVariant::operator=(COleVariant&& source) noexcept {
  if (this == &source) return *this;
  VariantClear(this);
  static_cast<VARIANT&>(*this) = source;
  static_cast<VARIANT&>(source) = VARIANT{};
  return *this;
}
COleVariant& COleVariant::operator=(LPCTSTR text) {
  SetString(text, VT_BSTR);
  return *this;
}
COleVariant& COleVariant::operator=(const CString& text) { return *this = text.GetString(); }
COleVariant& COleVariant::operator=(short value) {
  // As the class library does: a boolean stays a boolean.
  if (vt == VT_BOOL) {
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
  }
  Clear();
  vt = VT_I2;
  iVal = value;
  return *this;
}
COleVariant& COleVariant::operator=(long value) {
  if (vt == VT_ERROR) {
    scode = value;
  } else if (vt == VT_BOOL) {
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    Clear();
    vt = VT_I4;
    lVal = value;
  }
  return *this;
}
COleVariant& COleVariant::operator=(double value) {
  Clear();
  vt = VT_R8;
  dblVal = value;
  return *this;
}

bool COleVariant::operator==(const VARIANT& other) const {
  if (vt != other.vt) return false;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_BOOL:
      return (boolVal != 0) == (other.boolVal != 0);
    case VT_I1:
      return cVal == other.cVal;
    case VT_UI1:
      return bVal == other.bVal;
    case VT_I2:
      return iVal == other.iVal;
    case VT_UI2:
      return uiVal == other.uiVal;
    case VT_I4:
      return lVal == other.lVal;
    case VT_UI4:
      return ulVal == other.ulVal;
    case VT_INT:
      return intVal == other.intVal;
    case VT_UINT:
      return uintVal == other.uintVal;
    case VT_I8:
      return llVal == other.llVal;
    case VT_UI8:
      return ullVal == other.ullVal;
    case VT_R4:
      return fltVal == other.fltVal;
    case VT_R8:
      return dblVal == other.dblVal;
    case VT_DATE:
      return date == other.date;
    case VT_CY:
      return cyVal.int64 == other.cyVal.int64;
    case VT_ERROR:
      return scode == other.scode;
    case VT_DECIMAL:
      return decVal.scale == other.decVal.scale && decVal.sign == other.decVal.sign &&
             decVal.Hi32 == other.decVal.Hi32 && decVal.Lo64 == other.decVal.Lo64;
    case VT_BSTR: {
      UINT length = SysStringByteLen(bstrVal);
      return length == SysStringByteLen(other.bstrVal) &&
             (length == 0 || std::memcmp(bstrVal, other.bstrVal, length) == 0);
    }
    case VT_UNKNOWN:
      return punkVal == other.punkVal;
    case VT_DISPATCH:
      return pdispVal == other.pdispVal;
    default:
      return (vt & VT_BYREF) && byref == other.byref;
  }
}

void COleVariant::Clear() { AfxCheckError(VariantClear(this)); }

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT source) {
  if (!source) source = this;
  if (source == this && vt == vartype) return;
  AfxCheckError(VariantChangeType(this, source, 0, vartype));
}

void COleVariant::Attach(VARIANT& source) {
  Clear();
  static_cast<VARIANT&>(*this) = source;
  source = VARIANT{};
}

VARIANT COleVariant::Detach() {
  VARIANT out = *this;
  static_cast<VARIANT&>(*this) = VARIANT{};
  return out;
}

void COleVariant::SetString(LPCTSTR text, VARTYPE vtSrc) {
  if (vtSrc != VT_BSTR) AfxThrowInvalidArgException();
  Clear();
  vt = VT_BSTR;
  bstrVal = SysAllocString(text ? text : "");
  if (!bstrVal) throw std::bad_alloc();
}
