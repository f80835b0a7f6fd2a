// Colour series: named lists of steps (a height and a colour index) that
// turn heights into colours, the step rule, the edits of a step list, and
// the stored form of a series, one "<name>=<value>" line whose value is
// "<kind>,<min>,<max>,<height>,<colour>,...". Knows no host.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ov::terrain {

// One step: the lower bound of its height band and its colour index.
struct ColorStep {
  double height = 0.0;
  int colour = 0;
};
// Ascending heights, no two equal (compared exactly) once edited with the
// operations below; a stored line keeps its own order.
using ColorSteps = std::vector<ColorStep>;

struct ColorSeries {
  std::string name;
  int kind = 0;  // stored, never evaluated
  double min = 0.0;
  double max = 0.0;
  ColorSteps steps;
};

// The colour of a value and how the walk over the steps ended: `stopped`
// when it stopped at a step whose height lies above the value, false when
// it passed the last step (the value is at or above the last height, or
// there is no step; the colour is then the last step's, 0 without steps).
struct StepColour {
  int colour = 0;
  bool stopped = false;
};
StepColour step_colour(const ColorSteps& steps, double value);

// Sets the colour of the step at exactly that height, or inserts a new step
// before the first higher one (at the end when there is none).
void color_steps_set(ColorSteps& steps, double height, int colour);
// Removes the step at the index; nothing for an index past the end.
void color_steps_remove(ColorSteps& steps, std::size_t index);
// Removes the step at the index, then sets (height, colour); nothing for
// an index past the end.
void color_steps_replace_at(ColorSteps& steps, std::size_t index, double height, int colour);

// Lays the series out over from..to: min and max become the two ends and
// the steps, in list order, the heights from + w, from + 2w, ..., to with
// w = (to - from) / n; the colours stay. False (nothing changed) unless
// to > from.
bool spread_color_series(ColorSeries& series, double from, double to);

// The shortest text that reads back as the same double; a value that "%lg"
// gives back exactly (six significant digits or fewer) keeps that text.
std::string format_series_number(double value);

// The stored value of a series: kind, min, max, then height and colour of
// each step.
std::string format_color_series_value(const ColorSeries& series);

// How reading one stored value ended.
enum class SeriesLine {
  Series,      // a series with at least one step
  NoSteps,     // well formed but without a step: no series, reading goes on
  BadColour,   // a step's colour lies outside 1 to 255: no series, reading goes on
  EndsReading  // fewer than three commas: this and every later line are ignored
};
// Reads a stored value: kind, min and max as the first three fields, then
// steps pairwise in line order; the steps end at a height that no comma
// follows (dropped) or after a colour that no comma follows.
SeriesLine parse_color_series_value(std::string_view value, ColorSeries& series);

// The colour indices a step or a class may hold: the 255 colours of the
// palette. 0 and 256 would draw in the colour of the block or the layer and
// any other number in no colour at all, so neither is a colour of a series.
inline bool is_series_colour(long colour) { return colour >= 1 && colour <= 255; }
inline constexpr const char* kColourRangeMessage = "Ungültige Farbe: erlaubt sind 1 bis 255 oder *.";
inline constexpr const char* kValueNotFiniteMessage = "Ungültiger Wert: erlaubt sind endliche Zahlen oder *.";

// A colour typed into an editor's colour field: a text holding "*" stands
// for star_colour; otherwise an integer (blanks around it allowed) from 1 to
// 255. False, with colour unchanged, for anything else.
bool read_typed_colour(std::string_view text, int star_colour, int& colour);

// Why a name cannot be the key of a stored series (relief.ini would not give
// it back as the same key), or null when it can: empty, longer than the 20
// characters a key keeps, or holding '=', ':', '[', ']', a control
// character (NUL, a line break, ...) or a leading ';'.
const char* color_series_name_problem(std::string_view name);

inline constexpr std::size_t kMaxSeriesKeyLength = 20;

}  // namespace ov::terrain
