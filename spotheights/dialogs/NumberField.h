// Numbers a user types into the fields of the spot-height dialogs. A field
// takes its whole text as one finite number within the range the field
// allows. Anything else (an empty field, letters, a rest after the number,
// "nan", "inf", a value out of range) is refused with the host's message
// naming the range, and the focus goes back to the field: nothing of it is
// applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWnd;
class CSlopeSettings;

// The host's message naming the range; the focus back on the field with its
// text selected.
void refuseNumberField(CWnd& field, double low, double high);
// A text that is no longer in a field (a table cell's edit has closed) as a
// number within [low, high]; otherwise the host's message over owner, and
// false.
bool readNumberText(CWnd& owner, const std::string& text, double low, double high, double& value);
// The field's text as a number within [low, high]; refused as above and
// false otherwise.
bool readNumberField(CWnd& field, double low, double high, double& value);
// The same with the range the settings key of the field is read into, so a
// value the dialog stores is one the next session reads back.
bool readSettingField(CWnd& field, const char* key, double& value);
// A whole number (digits only, blanks around them allowed) within [low,
// high]; refused with the host's message naming the range otherwise.
bool readCountField(CWnd& field, std::uint32_t low, std::uint32_t high, std::uint32_t& value);

// A field whose number is a setting, read into its key's range.
struct SettingField {
  CWnd* field;
  const char* key;
  double CSlopeSettings::*setting;
};
// Every field read before any is stored: true with all stored, or false
// with the first refused field refused as above and nothing stored.
bool takeSettingFields(const std::vector<SettingField>& fields);
