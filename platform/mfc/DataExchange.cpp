#include "platform/mfc/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <string>

#include "platform/win/CodePage.h"

namespace {

// Sets the text only when it differs, so an unchanged value sends no
// change notification (the class library avoids the flicker the same way).
void setTextIfChanged(HWND control, const char* text) {
  if (GetWindowTextString(control) != text) ::SetWindowText(control, text);
}

std::string controlText(HWND control) { return GetWindowTextString(control); }

std::string trimBlanks(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// An integer with blanks around it and nothing else; false otherwise or
// when it does not fit [minValue, maxValue].
bool parseInteger(const std::string& text, long long minValue, long long maxValue, long long& value) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < minValue || v > maxValue) return false;
  value = v;
  return true;
}

bool parseUnsigned(const std::string& text, unsigned long long maxValue, unsigned long long& value) {
  const std::string t = trimBlanks(text);
  if (t.empty() || t[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(t.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v > maxValue) return false;
  value = v;
  return true;
}

bool parseReal(const std::string& text, double& value) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0') return false;
  value = v;
  return true;
}

[[noreturn]] void refuse(CDataExchange* dx, const CString& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  dx->Fail();
}

template <typename T>
void exchangeSigned(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue,
                    const char* format) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format(format, static_cast<long long>(value));
    setTextIfChanged(control, text);
    return;
  }
  long long v = 0;
  if (!parseInteger(controlText(control), minValue, maxValue, v)) refuse(dx, "Please enter an integer.");
  value = static_cast<T>(v);
}

template <typename T>
void exchangeUnsigned(CDataExchange* dx, int id, T& value, unsigned long long maxValue, const char* message) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format("%llu", static_cast<unsigned long long>(value));
    setTextIfChanged(control, text);
    return;
  }
  unsigned long long v = 0;
  if (!parseUnsigned(controlText(control), maxValue, v)) refuse(dx, message);
  value = static_cast<T>(v);
}

template <typename T>
void exchangeReal(CDataExchange* dx, int id, T& value, int digits) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format("%.*g", digits, static_cast<double>(value));
    setTextIfChanged(control, text);
    return;
  }
  double v = 0;
  if (!parseReal(controlText(control), v)) refuse(dx, "Please enter a number.");
  value = static_cast<T>(v);
}

bool isRadioButton(HWND hwnd) {
  if (!ov::utf8EqualNoCase(GetClassNameOf(hwnd), "Button")) return false;
  const DWORD type = GetWindowStyle(hwnd) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

template <typename T>
void checkSignedRange(CDataExchange* dx, T value, T minValue, T maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  CString message;
  message.Format("Please enter an integer between %lld and %lld.", static_cast<long long>(minValue),
                 static_cast<long long>(maxValue));
  refuse(dx, message);
}

template <typename T>
void checkUnsignedRange(CDataExchange* dx, T value, T minValue, T maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  CString message;
  message.Format("Please enter an integer between %llu and %llu.", static_cast<unsigned long long>(minValue),
                 static_cast<unsigned long long>(maxValue));
  refuse(dx, message);
}

void checkRealRange(CDataExchange* dx, double value, double minValue, double maxValue, int digits) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  CString message;
  message.Format("Please enter a number between %.*g and %.*g.", digits, minValue, digits, maxValue);
  refuse(dx, message);
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_idLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl && IsWindow(m_idLastControl)) {
    ::SetFocus(m_idLastControl);
    if (m_bEditLastControl) ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = CString(controlText(control));
  else
    setTextIfChanged(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  exchangeSigned(dx, id, value, -2147483648LL, 2147483647LL, "%lld");
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  exchangeSigned(dx, id, value, -2147483648LL, 2147483647LL, "%lld");
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
  exchangeSigned(dx, id, value, -32768, 32767, "%lld");
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  exchangeUnsigned(dx, id, value, 0xFFFFFFFFULL, "Please enter a positive integer.");
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value) {
  exchangeUnsigned(dx, id, value, 255, "Please enter an integer between 0 and 255.");
}
void DDX_Text(CDataExchange* dx, int id, double& value) { exchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& value) { exchangeReal(dx, id, value, FLT_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  const HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) value = -1;
  const HWND parent = GetParent(first);
  int index = 0;
  for (HWND c = first; c; c = GetNextChild(parent, c)) {
    if (c != first && (GetWindowStyle(c) & WS_GROUP)) break;
    if (!isRadioButton(c)) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
  else
    ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

void saveComboText(HWND control, CString& value) {
  if (::GetWindowTextLength(control) > 0) {
    value = CString(controlText(control));
    return;
  }
  const LRESULT index = ::SendMessage(control, CB_GETCURSEL, 0, 0);
  value.Empty();
  if (index == CB_ERR) return;
  const LRESULT length = ::SendMessage(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return;
  ::SendMessage(control, CB_GETLBTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(value.GetBuffer(static_cast<int>(length))));
  value.ReleaseBuffer(static_cast<int>(length));
}

}  // namespace

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    saveComboText(control, value);
    return;
  }
  if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
    setTextIfChanged(control, value);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    saveComboText(control, value);
    return;
  }
  const LRESULT index = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(value.GetString()));
  if (index != CB_ERR)
    ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  else
    setTextIfChanged(control, value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
  else
    ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    ::SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(value.GetString()));
    return;
  }
  const LRESULT index = ::SendMessage(control, LB_GETCURSEL, 0, 0);
  value.Empty();
  if (index == LB_ERR) return;
  const LRESULT length = ::SendMessage(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return;
  ::SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(value.GetBuffer(static_cast<int>(length))));
  value.ReleaseBuffer(static_cast<int>(length));
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd) return;
  const HWND hwnd = dx->PrepareCtrl(id);
  if (hwnd) control.SubclassWindow(hwnd);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_bEditLastControl && dx->m_idLastControl)
      ::SendMessage(dx->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    return;
  }
  // Characters, not bytes: what the user counts on the screen.
  if (ov::utf8ToUtf16(value.str()).size() <= static_cast<std::size_t>(maxChars)) return;
  CString message;
  message.Format("Please enter no more than %d characters.", maxChars);
  refuse(dx, message);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  checkSignedRange(dx, value, minValue, maxValue);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
  checkSignedRange(dx, value, minValue, maxValue);
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue) {
  checkSignedRange(dx, value, minValue, maxValue);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  checkUnsignedRange(dx, value, minValue, maxValue);
}
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue) {
  checkUnsignedRange(dx, value, minValue, maxValue);
}
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue) {
  checkUnsignedRange(dx, value, minValue, maxValue);
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue) {
  checkRealRange(dx, value, minValue, maxValue, DBL_DIG);
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue) {
  checkRealRange(dx, value, minValue, maxValue, FLT_DIG);
}

BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}
