/*
 * Settles the circle test when the rounded cross product is 0, letting the sign from orientation
 * choose between an exact in-circle answer and a logged 0.
 */
#include "terrain/tin/Predicates.h"

#include <string>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {

void report_parallel_circle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                            double py, TinLog* log) {
  // A null log is normal, being circumcircle_test's default; leaving here also skips the text
  // formatting.
  if (!log) return;
  std::string text = "\nUmkreiskriterium konnte nicht berechnet werden, Linien parallel:";
  text += format_text("\nP1: %lf %lf", ax, ay);
  text += format_text("\nP2: %lf %lf", bx, by);
  text += format_text("\nP3: %lf %lf", cx, cy);
  text += format_text("\n P: %lf %lf", px, py);
  log->message(std::move(text));
}

int circle_without_cross_product(double ax, double ay, double bx, double by, double cx, double cy, double px,
                                 double py, TinLog* log) {
  if (orientation(ax, ay, bx, by, cx, cy) != 0)
    return detail::circle_of_flat_triangle(ax, ay, bx, by, cx, cy, px, py);
  report_parallel_circle(ax, ay, bx, by, cx, cy, px, py, log);
  // The same value as for a point not inside, so only the log tells the two apart.
  return 0;
}

}  // namespace ov::terrain
