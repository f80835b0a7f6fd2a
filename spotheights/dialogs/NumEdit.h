// The numeric edit of the spot-height dialogs (CNumEdit): it lets through
// only keystrokes that can form a decimal number with a fixed number of
// places, keeps the number beside the text, shows it rounded to its places
// and tells its parent when an entry is committed or abandoned.
#pragma once

#include <string>

#include "platform/mfc/Edit.h"
#include "spotheights/dialogs/ValueMessages.h"
#include "spotheights/model/SlopeSettings.h"

// While false, leaving a numeric field commits nothing: the value dialogs
// clear it while they apply a value, so that the focus moves the update
// causes do not commit again.
extern bool g_notifyValueEdits;

class CNumEdit : public CEdit {
 public:
  CNumEdit();
  ~CNumEdit() override = default;

  // The one call of a dialog's initialisation: stores the number, its
  // places and the sign rule, then takes the focus, which shows the text.
  void setup(double value, int decimals, bool allowNegative);
  // The numbers the field takes (every coordinate and height the module
  // keeps, unless a dialog narrows it).
  void setRange(double low, double high);
  // The range the settings key of the field is read into.
  void setRange(const char* settingKey);
  void setValue(double v);
  // Reads the window's text first: what is typed counts.
  double value();
  // Takes the typed text as the number when it is one number within the
  // field's range; otherwise shows the kept number again, refuses the text
  // with the host's message, the focus back on the field, and answers false.
  // A text the program showed is taken as it reads.
  bool takeTyped();
  // Shows a text formatted elsewhere as it is; the number is its leading number.
  void setText(const std::string& t);
  // Shows the stored number, keeping the edit's modified flag.
  void showValue();
  // Takes the window's text as the number (the window is not changed). A
  // typed text that is no number within the range leaves the number as it
  // was: what cannot be meant is never taken.
  void readText();
  // The keystroke filter.
  bool isCharAllowed(UINT ch);

  const std::string& text() const { return m_text; }
  double previousValue() const { return m_previousValue; }

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::string formatValue(double v) const;
  // Whether the window's text is one the field may take: one number in
  // range, or a text the program showed.
  bool readable(double& v) const;

  double m_value = 0.0;
  int m_decimals = 2;
  bool m_allowNegative = true;
  std::string m_text;
  double m_previousValue = 0.0;
  bool m_refusedOnLeaving = false;
  double m_low = -kLargestCoordinate;
  double m_high = kLargestCoordinate;
};
