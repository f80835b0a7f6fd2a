/*
 * Builds the log's events and formats their texts. Each recording method fills the fields its kind
 * uses, leaves the others at their defaults and appends, so events_ keeps the order of the calls.
 * The queries return copies in that same order.
 */
#include "terrain/tin/TinLog.h"

#include <cstdarg>
#include <cstdio>

namespace ov::terrain {

void TinLog::marker(std::string layer, double x, double y, double radius, int colour) {
  TinEvent event;
  event.kind = TinEventKind::Marker;
  event.layer = std::move(layer);
  event.x = x;
  event.y = y;
  event.radius = radius;
  event.colour = colour;
  add(std::move(event));
}

void TinLog::zoom(double x1, double y1, double x2, double y2) {
  TinEvent event;
  event.kind = TinEventKind::Zoom;
  event.x = x1;
  event.y = y1;
  event.x2 = x2;
  event.y2 = y2;
  add(std::move(event));
}

void TinLog::vector(double x1, double y1, double x2, double y2, int colour) {
  TinEvent event;
  event.kind = TinEventKind::Vector;
  event.x = x1;
  event.y = y1;
  event.x2 = x2;
  event.y2 = y2;
  event.colour = colour;
  add(std::move(event));
}

void TinLog::vector3(const double from[3], const double to[3], int colour) {
  vector(from[0], from[1], to[0], to[1], colour);
  // The event just appended by vector() is the last one, so its heights can still be filled in
  // here.
  events_.back().z = from[2];
  events_.back().z2 = to[2];
}

std::vector<std::string> TinLog::texts(TinEventKind kind) const {
  std::vector<std::string> result;
  for (const TinEvent& event : events_)
    if (event.kind == kind) result.push_back(event.text);
  return result;
}

std::vector<TinEvent> TinLog::markers() const {
  std::vector<TinEvent> result;
  for (const TinEvent& event : events_)
    if (event.kind == TinEventKind::Marker) result.push_back(event);
  return result;
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // This pass only measures, and it uses up its argument list, hence the copy: "%d" with 42 gives
  // 2. An error gives a negative size and so an empty text.
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  }
  va_end(args);
  return text;
}

}  // namespace ov::terrain
