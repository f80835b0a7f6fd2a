// The point library of the terrain module: point numbers read from text,
// compared and classified; point arrays sorted by position or element id;
// points found by element id or by nearest plan position. Nothing here
// talks to the host (see SurveyPoints.h for what does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

// The number kind a text would get (0 integer, 1 real, 2 short text, 3 long
// text), or -1 for a null text. Leading characters below 33 (read as signed
// bytes, so blanks, control characters and bytes of 128 and above) are
// passed over and the text ends at the next such character; the kind is
// then decided on the text from its start, leading blanks included: only
// blanks and digits and shorter than 10 characters is an integer, only
// blanks, digits and points and shorter than 10 a real, otherwise shorter
// than 8 a short text and longer a long text (so "-1" is a text).
int point_number_kind(const char* text);

// Sets the point's number and kind from the text and answers the kind, or -1
// for a null point or text or an empty text (the point is then unchanged).
// The text is cut in place where point_number_kind ends it. Integers read
// as "%d", reals as "%lg"; a short text keeps the text without its leading
// characters, a long text keeps them. The point code stays.
int parse_point_number(DtmPoint* point, char* text);

// 1 when both points have the same number kind and value, else 0 (also for
// a null point): integers and reals exactly, short texts on their first 7
// characters, long texts in full; texts case-sensitively.
int equal_point_numbers(const DtmPoint* a, const DtmPoint* b);

// Range sorts: ascending y, descending x (largest first), ascending element
// id read as a signed number. The order of points with equal keys is left
// open. The runs of equal y that sort_points_yx leaves are in ascending x,
// the order the triangulation's sweep takes: sort_points_x never orders
// points for the sweep.
void sort_points_y(std::span<DtmPoint*> points);
void sort_points_x(std::span<DtmPoint*> points);
void sort_points_id(std::span<DtmPoint*> points);
// The whole array by element id, for find_point_by_id. Commands that do
// this to a surface's array restore its order with sort_points_yx.
void sort_points_by_id(std::vector<DtmPoint*>& points);

// The point with that element id in an array sorted by sort_points_by_id,
// by bisection; null when absent.
DtmPoint* find_point_by_id(std::span<DtmPoint* const> points, std::uint32_t id);

// The point nearest in plan to (x, y) in an array in the order of
// sort_points_yx, and its slot (1-based, as DtmPointArray counts) when asked
// for; null for an empty array. Of equally near points the first met wins.
DtmPoint* find_nearest_point(std::span<DtmPoint* const> points, double x, double y,
                             std::size_t* slot = nullptr);

}  // namespace ov::terrain
