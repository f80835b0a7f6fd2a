/*
 * Keeps a table of colour steps ordered by height, answers which colour a value gets, and converts
 * a whole series to and from one comma-separated line. Edits go through one insertion routine that
 * preserves the order, and the lookup depends on that order. The remaining checks judge what a
 * user typed as a colour or a series name before it is accepted.
 */
#include "terrain/exchange/colortable/ColorSeries.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace ov::terrain {

// A step's colour holds from its height up to the next step's. With steps at 10 and 20, the value
// 10 gets the first colour and 20 the second; 5, below both, also gets the first. stopped stays
// false once the value has reached the last step.
StepColour step_colour(const ColorSteps& steps, double value) {
  StepColour result;
  if (steps.empty()) return result;
  result.colour = steps.front().colour;
  for (const ColorStep& step : steps) {
    if (value < step.height) {
      result.stopped = true;
      return result;
    }
    result.colour = step.colour;
  }
  return result;
}

// Keeps heights ascending and unique: an equal height is recoloured in place, otherwise the step
// goes before the first higher one, or at the end.
void color_steps_set(ColorSteps& steps, double height, int colour) {
  auto at = steps.begin();
  for (; at != steps.end(); ++at) {
    if (at->height == height) {
      at->colour = colour;
      return;
    }
    if (at->height > height) break;
  }
  steps.insert(at, ColorStep{height, colour});
}

void color_steps_remove(ColorSteps& steps, std::size_t index) {
  if (index < steps.size()) steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(index));
}

void color_steps_replace_at(ColorSteps& steps, std::size_t index, double height, int colour) {
  if (index >= steps.size()) return;
  // Removing first lets the step move to its new place in the order. If the new height belongs to
  // another step, that one is recoloured and the table ends up one shorter.
  color_steps_remove(steps, index);
  color_steps_set(steps, height, colour);
}

bool spread_color_series(ColorSeries& series, double from, double to) {
  // Also refuses NaN limits, leaving the series untouched.
  if (!(to > from)) return false;
  series.min = from;
  series.max = to;
  const std::size_t n = series.steps.size();
  // Each step sits at the top of its band: 4 steps over 0 to 100 get 25, 50, 75 and 100. Without
  // steps w is infinite but never used.
  const double w = (to - from) / static_cast<double>(n);
  for (std::size_t k = 0; k < n; ++k) series.steps[k].height = from + static_cast<double>(k + 1) * w;
  // The last step is the range's end exactly, whatever the rounding of k w.
  if (n > 0) series.steps.back().height = to;
  return true;
}

std::string format_series_number(double value) {
  char text[64];
  // Starts with 6 significant digits and adds more until the text reads back as the same double;
  // 17 are enough for any finite value. 1234567 first gives 1.23457e+06, then 1234567.
  std::snprintf(text, sizeof text, "%lg", value);
  for (int digits = 7; digits <= 17 && std::strtod(text, nullptr) != value; ++digits)
    std::snprintf(text, sizeof text, "%.*lg", digits, value);
  return text;
}

std::string format_color_series_value(const ColorSeries& series) {
  std::string value = std::to_string(series.kind) + "," + format_series_number(series.min) + "," +
                      format_series_number(series.max);
  for (const ColorStep& step : series.steps)
    value += "," + format_series_number(step.height) + "," + std::to_string(step.colour);
  return value;
}

namespace {

double read_decimal(const std::string& text, std::size_t at) {
  // Conversion stops at the next comma, and a field without a number gives 0.
  return std::strtod(text.c_str() + at, nullptr);
}

int read_integer(const std::string& text, std::size_t at) {
  errno = 0;
  const long value = std::strtol(text.c_str() + at, nullptr, 10);
  // Where long is wider than int, the clamp keeps a huge number from wrapping round to a
  // valid-looking colour.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

SeriesLine parse_color_series_value(std::string_view value, ColorSeries& series) {
  const std::string text(value.substr(0, value.find_first_of("\r\n")));
  std::size_t commas[3];
  std::size_t from = 0;
  for (std::size_t& comma : commas) {
    comma = text.find(',', from);
    if (comma == std::string::npos) return SeriesLine::EndsReading;
    from = comma + 1;
  }
  series.kind = 0;
  series.min = read_decimal(text, commas[0] + 1);
  series.max = read_decimal(text, commas[1] + 1);
  series.steps.clear();
  std::size_t at = commas[2] + 1;
  for (;;) {
    const std::size_t after_height = text.find(',', at);
    if (after_height == std::string::npos) break;  // a lone height is dropped
    ColorStep step{read_decimal(text, at), read_integer(text, after_height + 1)};
    series.steps.push_back(step);
    const std::size_t after_colour = text.find(',', after_height + 1);
    if (after_colour == std::string::npos) break;
    at = after_colour + 1;
  }
  if (series.steps.empty()) return SeriesLine::NoSteps;
  for (const ColorStep& step : series.steps)
    if (!is_series_colour(step.colour)) return SeriesLine::BadColour;
  return SeriesLine::Series;
}

bool read_typed_colour(std::string_view text, int star_colour, int& colour) {
  // A star anywhere in the text wins over any digits.
  if (text.find('*') != std::string_view::npos) {
    colour = star_colour;
    return true;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(copy.c_str(), &end, 10);
  // Rejects text without a leading number and numbers beyond long. Blanks may follow the number,
  // anything else fails, and colour is written only on success.
  if (end == copy.c_str() || errno == ERANGE) return false;
  if (copy.find_first_not_of(" \t", static_cast<std::size_t>(end - copy.c_str())) != std::string::npos)
    return false;
  if (!is_series_colour(value)) return false;
  colour = static_cast<int>(value);
  return true;
}

// Returns the message to show, or null when the name is acceptable. The length limit counts bytes.
const char* color_series_name_problem(std::string_view name) {
  if (name.empty()) return "Bitte einen Namen für die Farbreihe angeben.";
  if (name.size() > kMaxSeriesKeyLength) return "Der Name der Farbreihe darf höchstens 20 Zeichen lang sein.";
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return "Der Name der Farbreihe darf keine Steuerzeichen enthalten.";
  if (name.find_first_of("=:[]\r\n") != std::string_view::npos || name.front() == ';')
    return "Der Name der Farbreihe darf weder =, :, [, ] noch einen Zeilenumbruch enthalten und nicht mit ; "
           "beginnen.";
  return nullptr;
}

}  // namespace ov::terrain
