// Contour labels: relief-isotxt labels the contour the user picks at the
// picked place, relief-isoltxt every contour a guide line crosses. A label
// is a TEXT of the contour's height, centred on the contour and turned with
// it, on the contour's layer with DTMISO extended data (1071 1); a gap is
// broken into the contour under it.
#pragma once

#include "platform/cad/ads/ResBuf.h"

class AcDbCurve;
class AcDbObject;

namespace ov::terrain {

int cmd_label_contours();             // relief-isotxt
int cmd_label_contours_along_line();  // relief-isoltxt

// Labels a polyline contour at the curve point nearest to the point (which
// becomes that point).
void pick_contour_height(const ads_name entity, double point[3]);
// The nearest point of a polyline (plan) and the curve's direction there
// as a plan unit vector; 0 for an object that is no polyline.
int contour_point_and_direction(AcDbObject* object, double point[3], double direction[3]);
// A spline contour labelled at the point; 1 when a label was made.
int label_spline_contour(const ads_name entity, const double point[3]);
// The direction (radians) of the curve segment nearest to the point, or
// 1000.0 when none can be found.
double tangent_angle_at(const ads_name entity, double point[3]);

}  // namespace ov::terrain
