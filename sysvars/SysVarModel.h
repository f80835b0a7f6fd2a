// The browser's model of one drawing's system variables: the records the
// description file names (sorted by name), the topics that group them,
// the number format of the drawing, the files the model came from, and
// the text forms of values in both directions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/WinTypes.h"

// Record flags.
namespace sysvarflag {
inline constexpr std::uint32_t ReadOnly = 0x001;
inline constexpr std::uint32_t DrawingSpecific = 0x002;
inline constexpr std::uint32_t InUserList = 0x004;
inline constexpr std::uint32_t Preselect = 0x020;
inline constexpr std::uint32_t ToSet = 0x040;
inline constexpr std::uint32_t SetAccepted = 0x080;
inline constexpr std::uint32_t SetRefused = 0x100;
inline constexpr std::uint32_t ProbePending = 0x200;
inline constexpr std::uint32_t Unreadable = 0x400;
// The last text typed as the new value was refused; the next Set counts the
// variable as not set unless an earlier new value of it is written.
inline constexpr std::uint32_t InputRefused = 0x800;
}  // namespace sysvarflag

// The new-value colours: red while the new text differs from the current
// text, green when both are equal, black before a new value exists.
inline constexpr COLORREF kNewValueDiffers = RGB(193, 0, 0);
inline constexpr COLORREF kNewValueEqual = RGB(0, 193, 0);

// A value as the host hands it over: one real, up to three coordinates, a
// short, a long or a string (absent until the host or the user gives one).
struct SysVarValue {
  double point[3] = {0, 0, 0};  // a real is point[0]
  std::int16_t shortValue = 0;
  std::int32_t longValue = 0;
  std::optional<std::string> text;
};

class SysVarList;

struct SysVarRecord {
  std::uint32_t flags = sysvarflag::ProbePending;
  std::string name;
  std::string description;
  std::string currentText;
  std::string newText;
  int type = 5000;  // the host's result type code; RTNONE until read
  int topicNumber = 0;
  int lineNumber = 0;
  SysVarValue newValue;
  SysVarValue currentValue;
  COLORREF newColour = 0;

  bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
  void set(std::uint32_t flag) { flags |= flag; }
  void clear(std::uint32_t flag) { flags &= ~flag; }

  // Reads the current value from the host; false (and Unreadable set) when
  // the host does not supply it.
  bool refreshCurrentValue(const SysVarList& list);
  // Writes the new value to the host when the record may and should be set.
  bool setRecordValue();
  // A text the user typed; false when the record takes nothing (read-only,
  // a number or point text that cannot be read or is out of range).
  bool enterNewValue(const SysVarList& list, const std::string& text);
  // A value text of a personal list (read-only records take it too); false,
  // with the record left out of the list, when the text is no value of it.
  bool takeNewValueFromList(const SysVarList& list, const std::string& text);
  // The new text rewritten from the new value; InUserList set.
  bool formatNewValueText(const SysVarList& list);
  // The value field's text: the new value when there is one, else the
  // current value, strings without quotes.
  void editTextOf(const SysVarList& list, std::string& out) const;
  void clearNewValue();

 private:
  // Parses text into the new value by type; false for a refused text.
  bool parseNewValue(const SysVarList& list, const std::string& text, bool emptyStringIsValue);
  void recomputeColour();
};

struct SysVarTopic {
  std::string name;
  int number = 0;
};

class SysVarList {
 public:
  char separator = ' ';
  std::int16_t precision = 4;
  std::string descriptionFolder, descriptionName;
  std::string listFolder, listName;

  // 0 when added, 1 when the fields were rejected.
  int addSysVarRecord(const std::string& topicText, const std::string& nameText, const std::string& flagText,
                      const std::string& descriptionText, int lineNumber);
  bool findSysVarRecord(const std::string& name) const;
  SysVarRecord* recordNamed(const std::string& name) const;
  // Whether the address is that of a record of this list (rows of a list
  // view carry record addresses; a row is drawn only from a live record).
  bool contains(const SysVarRecord* record) const;
  // 0 added; 1 number 0; 2 name empty; 3 number used; 4 name used.
  int addSysVarTopic(int number, const std::string& name);
  bool topicExists(int number) const;
  bool topicNameExists(const std::string& name) const;
  int firstTopicNumber() const;
  int nextTopicNumber(int number) const;
  int topicName(int number, std::string& name) const;

  void refreshAllCurrentValues();
  void refreshAndProbe();
  void setToSetVariables();
  void collectUndescribedHostVars(std::vector<std::string>& out) const;
  int purgeUnreadableRecords(std::vector<std::string>& out);
  bool anyRecordInUserList() const;
  void clearAllNewValues();
  void clearAllPreselect();
  void clearSysVarList();

  // By name in byte order; records of one name in the order they came.
  const std::vector<std::unique_ptr<SysVarRecord>>& records() const;
  const std::vector<SysVarTopic>& topics() const { return topics_; }

 private:
  // Records are appended as they come and put in order when next asked
  // for, and found by name through the index: a description file of many
  // thousand lines reads in time linear in its length.
  mutable std::vector<std::unique_ptr<SysVarRecord>> records_;
  mutable bool sorted_ = true;
  std::unordered_map<std::string, SysVarRecord*> byName_;  // the first record of each name
  std::vector<SysVarTopic> topics_;                        // by name, byte order
};

// Value to text by type with the list's precision and separator; false for
// a type without a text form (the text stays as it was).
bool formatSysVarValue(const SysVarList& list, int type, const SysVarValue& value, std::string& out);
// The same with strings unquoted.
bool formatSysVarValueBare(const SysVarList& list, int type, const SysVarValue& value, std::string& out);
// Splits a point text at blanks, "#", ",", ";", ":" and the separator;
// the number of parts found (0 to 3).
int splitCoordinates(const std::string& text, char separator, std::string& out1, std::string& out2,
                     std::string& out3);
