/*
 * Turns point-number text into typed numbers, and sorts and searches arrays of point pointers.
 * Parsing and classifying share one scan for where the number ends and one rule for its kind, so
 * both give the same kind for the same text. The sorts reorder only the pointers, not the records.
 * Each search relies on an order made beforehand: the id lookup needs the signed id order, the
 * nearest-point search ascending y.
 */
#include "terrain/tin/PointLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace ov::terrain {
namespace {

// Blanks, control characters and bytes of 128 and above (negative as
// signed bytes) end a point number.
bool ends_number(char c) { return static_cast<signed char>(c) < 33; }

struct NumberText {
  std::size_t start;  // after the leading characters
  std::size_t end;    // where the number ends
};

// For "  12 m" this gives start 2 and end 4. A text with nothing but leading characters gives
// start equal to end, at the terminator.
NumberText number_text(const char* text) {
  std::size_t i = 0;
  while (text[i] && ends_number(text[i])) ++i;
  std::size_t end = i;
  while (text[end] && !ends_number(text[end])) ++end;
  return {i, end};
}

// The integer test must come first, since digits alone pass the real test too. "123456789" gives 0
// and "12.5" gives 1, but "1234567890" has ten characters and falls through to 3. An empty text
// passes the first test and gives 0.
int kind_of(std::string_view text) {
  auto only = [text](const char* allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
  };
  if (text.size() < 10 && only(" 0123456789")) return 0;
  if (text.size() < 10 && only(" 0123456789.")) return 1;
  return text.size() < 8 ? 2 : 3;
}

// Ids from 0x80000000 up become negative and sort before the others. The sort and the bisection
// must both compare through this, or lookups would miss points.
std::int32_t signed_id(const DtmPoint* p) { return static_cast<std::int32_t>(p->element_id); }

}  // namespace

int point_number_kind(const char* text) {
  if (!text) return -1;
  return kind_of(std::string_view(text, number_text(text).end));
}

int parse_point_number(DtmPoint* point, char* text) {
  if (!point || !text || !*text) return -1;
  const NumberText at = number_text(text);
  text[at.end] = '\0';
  const std::string_view whole(text, at.end);
  const int kind = kind_of(whole);
  switch (kind) {
    case 0: {
      int value = 0;
      // A text of blanks alone is also kind 0; nothing is read then and the value stays 0. At most
      // nine digits get here, so a 32-bit int cannot overflow.
      std::sscanf(text, "%d", &value);
      point->set_integer_number(value);
      break;
    }
    case 1: {
      double value = 0.0;
      std::sscanf(text, "%lg", &value);
      point->set_real_number(value);
      break;
    }
    case 2:
      point->set_text_number(whole.substr(at.start));
      break;
    default:
      point->set_text_number(whole);
      break;
  }
  return kind;
}

int equal_point_numbers(const DtmPoint* a, const DtmPoint* b) {
  if (!a || !b || a->number_kind() != b->number_kind()) return 0;
  switch (a->number_kind()) {
    case PointNumberKind::Integer:
      return a->integer_number() == b->integer_number();
    case PointNumberKind::Real:
      return a->real_number() == b->real_number();
    case PointNumberKind::ShortText:
      return a->text_number().substr(0, kShortNumberLength) == b->text_number().substr(0, kShortNumberLength);
    case PointNumberKind::LongText:
      return a->text_number() == b->text_number();
  }
  return 0;
}

void sort_points_y(std::span<DtmPoint*> points) {
  std::sort(points.begin(), points.end(), [](const DtmPoint* a, const DtmPoint* b) { return a->y < b->y; });
}

void sort_points_x(std::span<DtmPoint*> points) {
  std::sort(points.begin(), points.end(), [](const DtmPoint* a, const DtmPoint* b) { return a->x > b->x; });
}

void sort_points_id(std::span<DtmPoint*> points) {
  std::sort(points.begin(), points.end(),
            [](const DtmPoint* a, const DtmPoint* b) { return signed_id(a) < signed_id(b); });
}

void sort_points_by_id(std::vector<DtmPoint*>& points) { sort_points_id(points); }

DtmPoint* find_point_by_id(std::span<DtmPoint* const> points, std::uint32_t id) {
  const auto wanted = static_cast<std::int32_t>(id);
  auto it = std::lower_bound(points.begin(), points.end(), wanted,
                             [](const DtmPoint* p, std::int32_t value) { return signed_id(p) < value; });
  // The bisection stops at the first id not below the wanted one, which may be a different id or
  // the end, hence both tests.
  return it != points.end() && (*it)->element_id == id ? *it : nullptr;
}

DtmPoint* find_nearest_point(std::span<DtmPoint* const> points, double x, double y, std::size_t* slot) {
  const std::size_t n = points.size();
  if (n == 0) return nullptr;
  // Start at the nearer in y of the two slots around y (ties to the lower).
  const auto above = std::upper_bound(points.begin(), points.end(), y,
                                      [](double value, const DtmPoint* p) { return value < p->y; });
  // When y is at or above the last point's, the bound is the end; it is clamped to the last slot.
  const std::size_t upper = std::min<std::size_t>(static_cast<std::size_t>(above - points.begin()), n - 1);
  const std::size_t lower = upper > 0 ? upper - 1 : 0;
  std::size_t best = std::fabs(points[lower]->y - y) <= std::fabs(points[upper]->y - y) ? lower : upper;
  double best_distance = plan_distance(*points[best], x, y);

  // Step outward both ways; a way ends where y alone is farther than the best.
  std::size_t down = best;  // next candidate below is down - 1
  // Slots from down to up - 1 are the ones already measured. Both ways share best_distance, so a
  // nearer point found on one side also ends the other sooner.
  std::size_t up = best + 1;
  bool searching_down = down > 0;
  bool searching_up = up < n;
  while (searching_down || searching_up) {
    if (searching_down) {
      const DtmPoint& p = *points[down - 1];
      if (std::fabs(p.y - y) > best_distance) {
        searching_down = false;
      } else {
        --down;
        if (const double d = plan_distance(p, x, y); d < best_distance) {
          best = down;
          best_distance = d;
        }
        searching_down = down > 0;
      }
    }
    if (searching_up) {
      const DtmPoint& p = *points[up];
      if (std::fabs(p.y - y) > best_distance) {
        searching_up = false;
      } else {
        if (const double d = plan_distance(p, x, y); d < best_distance) {
          best = up;
          best_distance = d;
        }
        ++up;
        searching_up = up < n;
      }
    }
  }
  // Written only when a point is found; an empty array leaves the caller's slot unchanged.
  if (slot) *slot = best + 1;
  return points[best];
}

}  // namespace ov::terrain
