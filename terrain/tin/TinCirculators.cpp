/*
 * Turns around a point one triangle at a time and keeps in state_ the reason a turn ended. Once it
 * has ended, next() answers false for good, so each circulator serves a single turn.
 */
#include "terrain/tin/TinCirculators.h"

namespace ov::terrain {

FanCirculator::FanCirculator(DtmTriangle* start, const DtmPoint* point, Turn turn)
    : start_(start),
      triangle_(start),
      point_(point),
      corner_(corner_index(point, start)),
      turn_(turn),
      guard_(start) {
  if (corner_ < 0) state_ = State::Broken;
}

bool FanCirculator::next() {
  if (state_ != State::Turning) return false;
  const int edge = turn_ == Turn::Clockwise ? right_edge_at(corner_) : left_edge_at(corner_);
  DtmTriangle* next = triangle_->neighbours[edge];
  if (!next) {
    state_ = State::Hull;
    return false;
  }
  const int corner = corner_index(point_, next);
  if (corner < 0) {
    state_ = State::Broken;
    return false;
  }
  // Tested before the guard, whose mark is the start triangle at first: otherwise a circle closing
  // by the second step would count as damage.
  if (next == start_) {
    triangle_ = next;
    corner_ = corner;
    state_ = State::Round;
    return false;
  }
  // Meeting a triangle again before the start is a circle of damaged links.
  if (!guard_.step(next)) {
    state_ = State::Broken;
    return false;
  }
  triangle_ = next;
  corner_ = corner;
  return true;
}

DtmTriangle* FanCirculator::turn_to_end() {
  while (next()) {
  }
  return triangle_;
}

}  // namespace ov::terrain
