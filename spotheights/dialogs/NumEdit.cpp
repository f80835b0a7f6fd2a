#include "spotheights/dialogs/NumEdit.h"

#include <cstdio>
#include <cstdlib>

#include "framework/NumberText.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/dialogs/WindowText.h"

bool g_notifyValueEdits = false;

CNumEdit::CNumEdit() : m_text(formatValue(0.0)) {}

std::string CNumEdit::formatValue(double v) const {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", m_decimals, v);
  return text;
}

void CNumEdit::setup(double value, int decimals, bool allowNegative) {
  m_value = value;
  m_decimals = decimals;
  m_allowNegative = allowNegative;
  m_text = formatValue(value);
  SetFocus();
}

void CNumEdit::setRange(double low, double high) {
  m_low = low;
  m_high = high;
}

void CNumEdit::setRange(const char* settingKey) { settingInRange(settingKey, 0.0, m_low, m_high); }

void CNumEdit::setValue(double v) {
  m_value = v;
  showValue();
}

double CNumEdit::value() {
  readText();
  return m_value;
}

void CNumEdit::setText(const std::string& t) {
  m_text = t;
  SetWindowText(t.c_str());
  m_value = std::atof(t.c_str());
}

void CNumEdit::showValue() {
  const BOOL modified = GetModify();
  m_text = formatValue(m_value);
  SetWindowText(m_text.c_str());
  SetModify(modified);
}

bool CNumEdit::readable(double& v) const {
  const std::string text = windowText(this);
  // A text the program showed (a slope it formatted, an empty slope where
  // none is defined) reads as far as it reads.
  if (!GetModify()) {
    v = std::atof(text.c_str());
    return true;
  }
  return ov::fw::readNumberInRange(text.c_str(), m_low, m_high, v);
}

void CNumEdit::readText() {
  m_previousValue = m_value;
  double v = 0.0;
  if (readable(v)) m_value = v;
  m_text = formatValue(m_value);
}

bool CNumEdit::takeTyped() {
  // A text this field refused as the focus left it is refused once more,
  // without a second message, by the handler of the same user action (the
  // button whose click took the focus): the action does not go ahead.
  if (m_refusedOnLeaving) {
    m_refusedOnLeaving = false;
    if (windowText(this) == m_text) return false;
  }
  double v = 0.0;
  if (readable(v)) {
    readText();
    return true;
  }
  // The field shows the number it keeps again, so that whoever reads it
  // next (the dialog's own handler of the same focus change) finds nothing
  // to refuse twice.
  showValue();
  refuseNumberField(*this, m_low, m_high);
  return false;
}

bool CNumEdit::isCharAllowed(UINT ch) {
  const bool control = ch < 0x20;
  const bool digit = ch >= '0' && ch <= '9';
  const bool minus = ch == '-' && m_allowNegative;
  const bool point = ch == '.' && m_decimals > 0;
  if (!control && !digit && !minus && !point) return false;

  const std::string text = windowText(this);
  if (text.empty()) return true;
  int start = 0, end = 0;
  GetSel(start, end);
  if (ch == '.' && (text.find('.') != std::string::npos || start == 0)) return false;
  if (ch == '-' && (text.find('-') != std::string::npos || start != 0)) return false;
  if (ch == 8) return true;

  // The places already typed after the point limit where a digit may go.
  const std::size_t at = text.find('.');
  if (at == std::string::npos) return true;
  const int d = static_cast<int>(at);
  const int length = static_cast<int>(text.size());
  const int places = length - d - 1;
  if (start > d + m_decimals) return false;
  if (d < start && start < length && places >= m_decimals && start == end) return false;
  return true;
}

BOOL CNumEdit::PreTranslateMessage(MSG* msg) {
  switch (valueFieldKey(msg)) {
    case VK_RETURN:
      if (!takeTyped()) return TRUE;
      showValue();
      sendValueMessage(*this, WM_VALUE_COMMITTED);
      return TRUE;
    case VK_ESCAPE:
      showValue();
      sendValueMessage(*this, WM_VALUE_CANCELLED);
      return TRUE;
    default:
      return CEdit::PreTranslateMessage(msg);
  }
}

LRESULT CNumEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      if (!isCharAllowed(static_cast<UINT>(wParam))) {
        MessageBeep(0);
        return 0;
      }
      const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      SetModify(TRUE);
      return result;
    }
    case WM_RBUTTONDOWN:
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) return 0;
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CNumEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    switch (HIWORD(wParam)) {
      case EN_CHANGE:
        m_refusedOnLeaving = false;
        break;
      case EN_SETFOCUS: {
        // Showing the value again is no typing: what the user typed before
        // stays marked as typed, and an untouched field stays untouched.
        const BOOL modified = GetModify();
        SetWindowText(m_text.c_str());
        SetModify(modified);
        break;
      }
      case EN_KILLFOCUS:
        if (g_notifyValueEdits) {
          if (takeTyped()) {
            showValue();
            if (CWnd* parent = GetParent())
              parent->PostMessage(WM_VALUE_COMMITTED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
          } else {
            m_refusedOnLeaving = true;
          }
        }
        break;
      default:
        break;
    }
  }
  // The parent sees both focus notifications as well.
  return CEdit::OnChildNotify(message, wParam, lParam, result);
}
