// Dialog data exchange: moving values between a dialog's member variables
// and its controls (DDX_*), and validating them (DDV_*). A refused value
// shows the class library's message box, puts the focus on the control (an
// edit gets its text selected) and stops the exchange: UpdateData returns
// FALSE and the dialog stays open.
//
// Numbers are read whole: blanks around the number are allowed; empty text,
// text with anything else in it, "nan", "inf" and numbers the member's type
// cannot hold are refused. When a range check of the same field follows
// (DDV_MinMax*), the refusal names that range; otherwise it names the type's
// range for a number beyond it, or just the kind of number wanted ("Please
// enter an integer.", "Please enter a number."). Doubles are shown with 15
// significant digits ("%.15g"), floats with 6.
#pragma once

#include <string>

#include "platform/mfc/Window.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  // The control that the next failure puts the focus on.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Focus to the last prepared control, then throws CUserException.
  [[noreturn]] void Fail();

  // A number field's text that cannot be taken: the refusal waits for the
  // field's range check, which names the range instead; anything else that
  // comes first (another field, the end of the exchange) refuses it with
  // this message.
  void DeferRefusal(const CString& message);
  bool HasDeferredRefusal() const { return m_bRefusalPending; }
  // Refuses the deferred text, if any, with its own message.
  void RefuseDeferred();

  HWND m_idLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
  BOOL m_bRefusalPending = FALSE;
  CString m_refusalMessage;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// Check boxes: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// id is the first radio button of a group; value is the 0-based index of
// the checked one in the group, -1 when none is.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// Loading selects the first item that begins with the text (a drop-down
// combo box shows the text itself when none does); saving reads the text.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
// Ties a control object to the dialog's control (subclassing it) the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue);

namespace ov {

// The text rule DDX_Text applies to a double field, for the fields and texts
// that are read without an exchange: blanks around one decimal number and
// nothing else, finite ("nan", "inf", "1e400", "5abc", "1,5" and hexadecimal
// numbers are refused). False with value unchanged otherwise.
bool readDoubleText(const std::string& text, double& value);
// The rule of a whole-number field: blanks around one decimal integer and
// nothing else, inside [minValue, maxValue]. False with value unchanged
// otherwise.
bool readIntegerText(const std::string& text, long long minValue, long long maxValue, long long& value);

}  // namespace ov
