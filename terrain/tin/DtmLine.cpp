/*
 * Gives a line's kind number as its colour, except for 0.
 */
#include "terrain/tin/DtmLine.h"

namespace ov::terrain {

int line_kind_colour(int kind) {
  if (kind == 0) return 7;
  return kind;
}

}  // namespace ov::terrain
