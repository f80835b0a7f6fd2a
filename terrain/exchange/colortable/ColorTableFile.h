// The colour-table file (.rlc): a header line, then per stored series one
// line "<name>:<stored line>" where the stored line is the series' whole
// line of relief.ini with its own line end, so each is followed by an empty
// line. Windows-1252 text; CR LF on disk, LF or CR alone also read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov::terrain {

inline constexpr const char* kColorTableHeader = "#Altivex Colortables 3.5";
// A line of this many characters or more is no line of ours.
inline constexpr std::size_t kMaxColorTableLine = 7999;

// One series line: the key as relief.ini reads it and the stored line
// ("<key>=<value>", without line end).
struct ColorTableEntry {
  std::string name;
  std::string line;
};

// The file's bytes (CR LF line ends) for the entries in order.
std::string write_color_table(const std::vector<ColorTableEntry>& entries);

// A line of the file that was not taken, and why.
struct SkippedColorTableLine {
  int number = 0;  // from 1
  std::string reason;
};

struct ColorTableContent {
  std::vector<ColorTableEntry> entries;  // in file order
  std::vector<SkippedColorTableLine> skipped;
};

// Reads a file's bytes; a line ends at CR LF, LF or CR. Lines beginning with '#' and lines without ':' are
// passed over silently. Of the others, the text before the first ':' is the
// name and the text after it, without CR and LF, the stored line; a stored
// line is taken only when it can stand in relief.ini as one key line of its
// section and reads back from there as a series: "<key>=<value>" with a key
// the series editor would take as a name (1 to 20 characters, no control
// characters, no leading ';'), no '[' or ']' (either would end the section
// when it is read back, and the series after it would be lost), and a value
// that gives a series (three commas, at least one step, colours 1 to 255).
// Lines that are too long are refused whole, never read in pieces. A key
// given again replaces the series of its earlier line, which keeps its
// place: the entries are the distinct series of the file.
ColorTableContent read_color_table(std::string_view bytes);

}  // namespace ov::terrain
