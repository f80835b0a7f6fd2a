// Small text rules shared by the browser's file readers: trimming, the
// "#" fields of a line, numbers as the C runtime's atoi reads them, and the
// fields of a variable line taken into a record.
#pragma once

#include <string>
#include <string_view>

struct SysVarRecord;

// Without the white space (blank, tab, CR, LF, VT, FF) at both ends.
std::string trimBlanks(std::string_view text);
// Leading blanks, an optional sign, digits; 0 when no digits lead.
int leadingInt(std::string_view text);
// Splits at every "#": the outputs are emptied and take the first four
// fields; the number of fields found.
int splitFields(const std::string& line, std::string& f1, std::string& f2, std::string& f3, std::string& f4);
// A variable line's fields into the record (topic number, upper-case name,
// mode and scope flags, description); false when the fields are rejected.
bool initSysVarRecord(SysVarRecord& record, const std::string& topicText, const std::string& nameText,
                      const std::string& flagText, const std::string& descriptionText);
