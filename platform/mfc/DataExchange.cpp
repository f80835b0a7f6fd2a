/*
 * Moves values between a dialog's controls and the variables behind them, in the direction
 * m_bSaveAndValidate gives, and checks them on the way back. CWnd::UpdateData builds a
 * CDataExchange and runs DoDataExchange on it; a DDX_ call there copies one field and a DDV_ call
 * tests the value just copied. A DDV_ call belongs directly after the DDX_ call of its field,
 * because the two share the last control and the pending refusal kept in the CDataExchange. A
 * refused value shows a message, returns the focus to the field and throws, which ends the pass.
 */
#include "platform/mfc/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/win/CodePage.h"

namespace {

// Sets the text only when it differs, so an unchanged value sends no
// change notification (the class library avoids the flicker the same way).
void setTextIfChanged(HWND control, const char* text) {
  if (GetWindowTextString(control) != text) ::SetWindowText(control, text);
}

std::string controlText(HWND control) { return GetWindowTextString(control); }

// Only spaces and tabs count as blanks, and a text of nothing else gives an empty string. For " 12
// " b is 1 and e is 2, so two characters are kept.
std::string trimBlanks(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// What a number field's text gave.
enum class NumberRead { Taken, Unreadable, BeyondType };

// An integer with blanks around it and nothing else, inside [minValue,
// maxValue] (the type's range).
NumberRead parseInteger(const std::string& text, long long minValue, long long maxValue, long long& value) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return NumberRead::Unreadable;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left from
  // earlier would make a good number look too large.
  errno = 0;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  // end stays at the start when there are no digits and otherwise stops at the first character
  // that does not fit, so "12a" is unreadable. This comes before the range test: "99999999999x" is
  // unreadable, not beyond the type.
  if (end == t.c_str() || *end != '\0') return NumberRead::Unreadable;
  if (errno == ERANGE || v < minValue || v > maxValue) return NumberRead::BeyondType;
  value = v;
  return NumberRead::Taken;
}

// Works like parseInteger, with the sign tested on the trimmed text: "+5" gives 5, while even "-0"
// counts as beyond the type. The result is written only when the number is taken.
NumberRead parseUnsigned(const std::string& text, unsigned long long maxValue, unsigned long long& value) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return NumberRead::Unreadable;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(t.c_str(), &end, 10);
  if (end == t.c_str() || *end != '\0') return NumberRead::Unreadable;
  // strtoull takes "-1" as the largest value: a sign is beyond the type.
  if (t[0] == '-' || errno == ERANGE || v > maxValue) return NumberRead::BeyondType;
  value = v;
  return NumberRead::Taken;
}

// A decimal number with blanks around it and nothing else. "nan" is no
// number; "inf" and numbers too large for the type are beyond it; a number
// too small to tell from zero is taken as the nearest the type holds.
NumberRead parseReal(const std::string& text, double typeMax, double& value) {
  const std::string t = trimBlanks(text);
  // Decimal notation only: no hexadecimal numbers.
  if (t.empty() || t.find_first_of("xX") != std::string::npos) return NumberRead::Unreadable;
  char* end = nullptr;
  // errno is not needed here: an overflow gives infinity, which the finite test below catches, and
  // an underflow gives zero or a tiny number, which is accepted.
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0' || std::isnan(v)) return NumberRead::Unreadable;
  // For a float field "1e39" is finite as a double but above the largest float, about 3.4e38.
  // Stopping it here keeps the caller's cast to float within range.
  if (!std::isfinite(v) || std::fabs(v) > typeMax) return NumberRead::BeyondType;
  value = v;
  return NumberRead::Taken;
}

// The message has to come first, since Fail moves the focus and throws. Nothing after a call to
// refuse runs.
[[noreturn]] void refuse(CDataExchange* dx, const CString& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  dx->Fail();
}

CString integerRange(long long minValue, long long maxValue) {
  CString message;
  message.Format("Please enter an integer between %lld and %lld.", minValue, maxValue);
  return message;
}

CString unsignedRange(unsigned long long minValue, unsigned long long maxValue) {
  CString message;
  message.Format("Please enter an integer between %llu and %llu.", minValue, maxValue);
  return message;
}

// digits counts significant digits, not decimals: with 6 the largest float reads 3.40282e+38.
CString realRange(double minValue, double maxValue, int digits) {
  CString message;
  message.Format("Please enter a number between %.*g and %.*g.", digits, minValue, digits, maxValue);
  return message;
}

// One number field: shows the member's value, or takes the control's text
// into it; a text it cannot take waits for the field's range check.
template <typename V, typename T, typename Show, typename Read>
void exchangeNumber(CDataExchange* dx, int id, T& value, Show show, Read read, const char* unreadable,
                    const CString& beyondType) {
  // Preparing the control first also raises a refusal still pending from the field before, so this
  // field is not touched in that case.
  const HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    setTextIfChanged(control, show(value));
    return;
  }
  V v{};
  switch (read(controlText(control), v)) {
    case NumberRead::Taken:
      // read has already held v to the limits of the field, so the narrowing cast keeps the value.
      value = static_cast<T>(v);
      return;
    case NumberRead::Unreadable:
      // The member keeps its old value. The refusal waits so that a range check that follows can
      // name its own, narrower range; without one, the next PrepareCtrl or the end of UpdateData
      // reports this message.
      return dx->DeferRefusal(unreadable);
    case NumberRead::BeyondType:
      return dx->DeferRefusal(beyondType);
  }
}

// Values pass through long long, so one parser and one format serve int, long and short; the two
// limits carry the range of the field.
template <typename T>
void exchangeSigned(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue) {
  exchangeNumber<long long>(
      dx, id, value,
      [](T v) {
        CString text;
        text.Format("%lld", static_cast<long long>(v));
        return text;
      },
      [=](const std::string& text, long long& v) { return parseInteger(text, minValue, maxValue, v); },
      "Please enter an integer.", integerRange(minValue, maxValue));
}

// message is for unreadable text only. In a UINT field "abc" asks for a positive integer, while
// "-1" names the range 0 to 4294967295.
template <typename T>
void exchangeUnsigned(CDataExchange* dx, int id, T& value, unsigned long long maxValue, const char* message) {
  exchangeNumber<unsigned long long>(
      dx, id, value,
      [](T v) {
        CString text;
        text.Format("%llu", static_cast<unsigned long long>(v));
        return text;
      },
      [=](const std::string& text, unsigned long long& v) { return parseUnsigned(text, maxValue, v); },
      message, unsignedRange(0, maxValue));
}

// digits limits what is shown to what the type holds reliably. A float 0.1 shows as 0.1 with 6
// digits; with 15 it would show as 0.100000001490116.
template <typename T>
void exchangeReal(CDataExchange* dx, int id, T& value, int digits) {
  constexpr double typeMax = static_cast<double>(std::numeric_limits<T>::max());
  exchangeNumber<double>(
      dx, id, value,
      [digits](T v) {
        CString text;
        text.Format("%.*g", digits, static_cast<double>(v));
        return text;
      },
      [](const std::string& text, double& v) { return parseReal(text, typeMax, v); },
      "Please enter a number.", realRange(-typeMax, typeMax, digits));
}

bool isRadioButton(HWND hwnd) {
  if (!ov::utf8EqualNoCase(GetClassNameOf(hwnd), "Button")) return false;
  // The button type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared whole. The class is tested first because other window classes give these bits other
  // meanings.
  const DWORD type = GetWindowStyle(hwnd) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// A range check refuses a deferred text of its field, or a value outside
// the range, naming the range.
template <typename T>
void checkSignedRange(CDataExchange* dx, T value, T minValue, T maxValue) {
  if (!dx->m_bSaveAndValidate) return;
  // While a refusal is pending, value is still the member's old one, so being in range proves
  // nothing. With limits 1 and 10, the entry "abc" is answered with the message for 1 to 10.
  if (!dx->HasDeferredRefusal() && value >= minValue && value <= maxValue) return;
  refuse(dx, integerRange(minValue, maxValue));
}

template <typename T>
void checkUnsignedRange(CDataExchange* dx, T value, T minValue, T maxValue) {
  if (!dx->m_bSaveAndValidate) return;
  if (!dx->HasDeferredRefusal() && value >= minValue && value <= maxValue) return;
  refuse(dx, unsignedRange(minValue, maxValue));
}

void checkRealRange(CDataExchange* dx, double value, double minValue, double maxValue, int digits) {
  if (!dx->m_bSaveAndValidate) return;
  // The test asks whether the value is inside, so a NaN, for which both comparisons are false, is
  // refused.
  if (!dx->HasDeferredRefusal() && value >= minValue && value <= maxValue) return;
  refuse(dx, realRange(minValue, maxValue, digits));
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  // This must run before the last control changes: Fail puts the focus on m_idLastControl, and the
  // complaint about the previous field would otherwise land on this one.
  RefuseDeferred();
  const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_idLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  // Set after PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  // The focus moves only when saving, and only to a control that still exists. The exception is
  // thrown in either direction.
  if (m_bSaveAndValidate && m_idLastControl && IsWindow(m_idLastControl)) {
    ::SetFocus(m_idLastControl);
    // Selects the whole text, so that the user's next typing replaces it.
    if (m_bEditLastControl) ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

// There is room for one refusal only. That is enough because PrepareCtrl raises a pending one
// before the next field is read.
void CDataExchange::DeferRefusal(const CString& message) {
  m_bRefusalPending = TRUE;
  m_refusalMessage = message;
}

void CDataExchange::RefuseDeferred() {
  if (!m_bRefusalPending) return;
  // Cleared before refuse, which does not return.
  m_bRefusalPending = FALSE;
  refuse(this, m_refusalMessage);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = CString(controlText(control));
  else
    setTextIfChanged(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { exchangeSigned(dx, id, value, INT_MIN, INT_MAX); }
// A long holds 32 bits on the platform the dialogs were made for.
void DDX_Text(CDataExchange* dx, int id, long& value) { exchangeSigned(dx, id, value, INT_MIN, INT_MAX); }
// Text such as "40000" fits a long long but not a short, so it is refused with the range -32768 to
// 32767.
void DDX_Text(CDataExchange* dx, int id, short& value) { exchangeSigned(dx, id, value, SHRT_MIN, SHRT_MAX); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  exchangeUnsigned(dx, id, value, 0xFFFFFFFFULL, "Please enter a positive integer.");
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value) {
  exchangeUnsigned(dx, id, value, 255, "Please enter an integer between 0 and 255.");
}
void DDX_Text(CDataExchange* dx, int id, double& value) { exchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& value) { exchangeReal(dx, id, value, FLT_DIG); }

// The member holds the button's check state, not a plain yes or no: 0 is unchecked, 1 checked and
// 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// id names the first button of a group, and value is the zero-based position of the checked one
// among the group's radio buttons, or -1 when none is checked. When showing, every button of the
// group is set or cleared, so -1 clears them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  const HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) value = -1;
  const HWND parent = GetParent(first);
  int index = 0;
  for (HWND c = first; c; c = GetNextChild(parent, c)) {
    // The next control with WS_GROUP starts another group. The first button is exempt because it
    // normally carries that style itself.
    if (c != first && (GetWindowStyle(c) & WS_GROUP)) break;
    // Other controls inside the group are passed over without counting: a radio button, a label
    // and a radio button give the positions 0 and 1.
    if (!isRadioButton(c)) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// No selection is CB_ERR, which is -1; writing -1 back clears the selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
  else
    ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

// Takes the combo box's own text when it has one, and otherwise the selected list entry. With
// neither, value ends up empty.
void saveComboText(HWND control, CString& value) {
  if (::GetWindowTextLength(control) > 0) {
    value = CString(controlText(control));
    return;
  }
  const LRESULT index = ::SendMessage(control, CB_GETCURSEL, 0, 0);
  value.Empty();
  if (index == CB_ERR) return;
  const LRESULT length = ::SendMessage(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // An error is negative and must not reach GetBuffer as a size; value has already been emptied.
  if (length < 0) return;
  ::SendMessage(control, CB_GETLBTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(value.GetBuffer(static_cast<int>(length))));
  value.ReleaseBuffer(static_cast<int>(length));
}

}  // namespace

// CB_SELECTSTRING matches the start of an entry without regard to case, so "Tor" selects
// "Toronto". The text is set directly only when no entry matches.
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
  // Unlike DDX_CBString, this needs the whole entry to match, though still without regard to case.
  // The message only finds the entry, so it is selected in a second step.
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

// Showing selects the first entry that starts with value and leaves the selection alone when none
// does. Saving with nothing selected gives an empty string.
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
  // An object that is already attached is left alone, so repeated UpdateData calls do not subclass
  // the control twice. This returns before PrepareCtrl, so the last control and a pending refusal
  // stay as they were.
  if (control.m_hWnd) return;
  const HWND hwnd = dx->PrepareCtrl(id);
  if (hwnd) control.SubclassWindow(hwnd);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    // When showing, the limit is handed to the edit field itself, which then stops longer typing.
    // The field is the one the preceding DDX_ call prepared.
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
// Widening a float to double is exact, so the comparison gives the same answer as one between
// floats; only the digits in the message differ from the double check.
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue) {
  checkRealRange(dx, value, minValue, maxValue, FLT_DIG);
}

BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
    // The last field has no later PrepareCtrl to raise its refusal, so it is raised here, inside
    // the try.
    dx.RefuseDeferred();
  } catch (const CUserException&) {
    // The user has normally seen the message by now. Fields copied before the refused one keep
    // their new values, and other kinds of exception pass through to the caller.
    return FALSE;
  }
  return TRUE;
}

namespace ov {

// Reads by the same rules as a dialog field but without any message; on failure value is left
// unchanged.
bool readDoubleText(const std::string& text, double& value) {
  double v = 0.0;
  if (parseReal(text, std::numeric_limits<double>::max(), v) != NumberRead::Taken) return false;
  value = v;
  return true;
}

bool readIntegerText(const std::string& text, long long minValue, long long maxValue, long long& value) {
  long long v = 0;
  if (parseInteger(text, minValue, maxValue, v) != NumberRead::Taken) return false;
  value = v;
  return true;
}

}  // namespace ov
