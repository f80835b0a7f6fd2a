// COleVariant, the class library's owning wrapper of an automation VARIANT,
// and COleException, which its failed type changes throw.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/OleVariant.h"

using LPCVARIANT = const VARIANT*;

// An automation call or type change failed; m_sc holds its result code.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = E_FAIL) : m_sc(sc) {}
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
  // The result code an exception stands for: m_sc of a COleException,
  // E_OUTOFMEMORY or E_INVALIDARG for those, E_UNEXPECTED for any other.
  static SCODE Process(const CException* exception);
  SCODE m_sc;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
// Throws COleException for a failed result; does nothing on success.
void AfxCheckError(SCODE sc);

class COleVariant : public tagVARIANT {
 public:
  COleVariant() = default;
  COleVariant(const VARIANT& source);
  COleVariant(LPCVARIANT source);
  COleVariant(const COleVariant& source);
  COleVariant(COleVariant&& source) noexcept;
  COleVariant(LPCTSTR text);
  // vtSrc must be VT_BSTR (the text form of the narrow and the wide build is one here).
  COleVariant(LPCTSTR text, VARTYPE vtSrc);
  COleVariant(const CString& text);
  COleVariant(BYTE value);
  // VT_I2 or VT_BOOL (any non-zero value is true).
  COleVariant(short value, VARTYPE vtSrc = VT_I2);
  // VT_I4, VT_ERROR or VT_BOOL.
  COleVariant(long value, VARTYPE vtSrc = VT_I4);
  COleVariant(int value, VARTYPE vtSrc = VT_I4) : COleVariant(static_cast<long>(value), vtSrc) {}
  COleVariant(LONGLONG value);
  COleVariant(ULONGLONG value);
  COleVariant(float value);
  COleVariant(double value);
  ~COleVariant();

  COleVariant& operator=(const VARIANT& source);
  COleVariant& operator=(const COleVariant& source);
  COleVariant& operator=(COleVariant&& source) noexcept;
  COleVariant& operator=(LPCTSTR text);
  COleVariant& operator=(const CString& text);
  COleVariant& operator=(short value);
  COleVariant& operator=(long value);
  COleVariant& operator=(double value);

  // Same type and equal value (texts by their bytes, interfaces by pointer).
  bool operator==(const VARIANT& other) const;
  bool operator==(const COleVariant& other) const { return *this == static_cast<const VARIANT&>(other); }

  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }

  void Clear();
  // Converts the variant (or source, into this variant) to vartype; throws
  // COleException when the platform refuses the conversion.
  void ChangeType(VARTYPE vartype, LPVARIANT source = nullptr);
  // Takes over the value of source, which is left empty.
  void Attach(VARIANT& source);
  // Hands the value over to the caller, who must clear it; this is left empty.
  VARIANT Detach();
  void SetString(LPCTSTR text, VARTYPE vtSrc);
};
