// What a TIN operation has to show the user or make in the drawing, kept as
// data in the order it happened: command-line messages, alerts, error
// markers, view zooms, transient vectors and text for the TIN dump file.
// The computations never talk to the host; the command layer replays the
// events through it. Texts are Windows-1252, as everywhere in the module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ov::terrain {

enum class TinEventKind {
  Message,  // a command-line message
  Alert,    // an alert box
  Marker,   // an error circle to add to the drawing
  Zoom,     // zoom the view to a window
  Vector,   // a transient vector
  Dump,     // text to append to the TIN dump file "DTM.ERR"
};

struct TinEvent {
  TinEventKind kind = TinEventKind::Message;
  std::string text;   // Message, Alert, Dump
  std::string layer;  // Marker
  double x = 0.0;     // Marker centre; Zoom and Vector: first corner / start
  double y = 0.0;
  double x2 = 0.0;  // Zoom and Vector: second corner / end
  double y2 = 0.0;
  double z = 0.0;  // Vector: heights of start and end (0 for a plan vector)
  double z2 = 0.0;
  double radius = 0.0;  // Marker
  int colour = 0;       // Marker, Vector
};

class TinLog {
 public:
  void message(std::string text) { add_text(TinEventKind::Message, std::move(text)); }
  void alert(std::string text) { add_text(TinEventKind::Alert, std::move(text)); }
  void dump(std::string text) { add_text(TinEventKind::Dump, std::move(text)); }
  void marker(std::string layer, double x, double y, double radius, int colour);
  void zoom(double x1, double y1, double x2, double y2);
  void vector(double x1, double y1, double x2, double y2, int colour);
  // A vector between two points in space.
  void vector3(const double from[3], const double to[3], int colour);

  const std::vector<TinEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // The texts of the events of one kind, in order.
  std::vector<std::string> texts(TinEventKind kind) const;
  // The markers, in order.
  std::vector<TinEvent> markers() const;
  void clear() { events_.clear(); }

 private:
  void add(TinEvent event) { events_.push_back(std::move(event)); }
  void add_text(TinEventKind kind, std::string text) {
    TinEvent event;
    event.kind = kind;
    event.text = std::move(text);
    add(std::move(event));
  }
  std::vector<TinEvent> events_;
};

// printf-style formatting into a string, in the "C" locale's number form.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ov::terrain
