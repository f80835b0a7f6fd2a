#include "spotheights/dialogs/NumberField.h"

#include <cmath>
#include <limits>

#include "framework/NumberText.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Object.h"
#include "spotheights/dialogs/WindowText.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

// The host's refusal of a value: its message naming the range and, for a
// field, the focus back on it with the text selected. The refusal ends in
// the exception the data exchange stops with; here it only ends the check.
template <class Check>
void refuseWith(CWnd& window, bool isField, Check check) {
  CWnd* dialog = isField ? window.GetParent() : &window;
  if (!dialog) return;
  CDataExchange dx(dialog, TRUE);
  try {
    if (isField) dx.PrepareEditCtrl(window.GetDlgCtrlID());
    check(dx);
  } catch (const CUserException&) {
  }
}

void refuseNumber(CWnd& window, bool isField, double low, double high) {
  refuseWith(window, isField, [&](CDataExchange& dx) {
    // No number lies in every range: the host's check refuses it.
    DDV_MinMaxDouble(&dx, std::numeric_limits<double>::quiet_NaN(), low, high);
  });
}

}  // namespace

void refuseNumberField(CWnd& field, double low, double high) { refuseNumber(field, true, low, high); }

bool readNumberText(CWnd& owner, const std::string& text, double low, double high, double& value) {
  if (ov::fw::readNumberInRange(text.c_str(), low, high, value)) return true;
  refuseNumber(owner, false, low, high);
  return false;
}

bool readNumberField(CWnd& field, double low, double high, double& value) {
  if (ov::fw::readNumberInRange(windowText(&field).c_str(), low, high, value)) return true;
  refuseNumberField(field, low, high);
  return false;
}

bool readSettingField(CWnd& field, const char* key, double& value) {
  double low = 0.0, high = 0.0;
  settingInRange(key, 0.0, low, high);
  return readNumberField(field, low, high, value);
}

bool readCountField(CWnd& field, std::uint32_t low, std::uint32_t high, std::uint32_t& value) {
  long long v = 0;
  if (ov::fw::readWholeInteger(windowText(&field).c_str(), low, high, v)) {
    value = static_cast<std::uint32_t>(v);
    return true;
  }
  refuseWith(field, true, [&](CDataExchange& dx) {
    // A number outside the range makes the host's check refuse it.
    if (high < std::numeric_limits<std::uint32_t>::max()) DDV_MinMaxUInt(&dx, high + 1, low, high);
    if (low > 0) DDV_MinMaxUInt(&dx, low - 1, low, high);
    DDV_MinMaxDouble(&dx, std::numeric_limits<double>::quiet_NaN(), low, high);
  });
  return false;
}

bool takeSettingFields(const std::vector<SettingField>& fields) {
  std::vector<double> values(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (!readSettingField(*fields[i].field, fields[i].key, values[i])) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) g_settings.*fields[i].setting = values[i];
  return true;
}
