// One sequence of members serves storing and loading a frame record: each
// helper writes the member when the archive stores and reads it back into
// the member when it loads. Widths are fixed: 32-bit integers, one-byte
// booleans, 64-bit doubles, strings in the class library's wide form.
#pragma once

#include <cstdint>
#include <string>

class CArchive;

namespace ov::frames {

void archiveInt(CArchive& ar, std::int32_t& value);
void archiveBool(CArchive& ar, bool& value);
void archiveDouble(CArchive& ar, double& value);
void archiveString(CArchive& ar, std::string& value);

// The leading decimal number of a text as the C runtime's atof reads it:
// blanks skipped, 0 when the text does not begin with a number.
double leadingNumber(const std::string& text);

// The text a length is kept as in the settings, the template lists and the
// rows: the value with `decimals` decimals when that reads back as the same
// number, otherwise the shortest text that does. So whatever was typed
// (20.125 mm, 1/8 inch) is drawn again exactly in the next session, and the
// usual values keep their familiar form ("20", "0.50", "1050.000000").
std::string lengthText(double value, int decimals);

}  // namespace ov::frames
