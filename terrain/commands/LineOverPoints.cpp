/*
 * Lets the user draw a line from survey point to survey point of the current surface, stores it as
 * a polyline and then asks for its kind. A loop reads raw pointer, key and button events: motion
 * makes the nearest point the candidate, and a pick or a typed number adds a point to the list.
 * The finished list goes, reversed, into a polyline that takes the next element id. The command
 * writes it as an interpolation line first and sets kind and colour after the answer. The marks
 * shown meanwhile are temporary vectors, cleared by a redraw at the end.
 */
#include "terrain/commands/LineOverPoints.h"

#include <algorithm>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/PointLibrary.h"

namespace ov::terrain {
namespace {

constexpr int kLineColour = 1;
constexpr int kRubberBandColour = 2;
// Drawing over a vector in this colour removes it, and doing so twice does no harm, unlike the
// complement ink of pointer_line. It also cuts gaps into other vectors it crosses.
constexpr int kEraseColour = 0;
// acedGrRead event types.
constexpr int kKeyEvent = 2;
constexpr int kPickEvent = 3;
constexpr int kMotionEvent = 5;
constexpr int kButtonsMenuEvent = 6;
constexpr int kAuxMenuEvent = 11;

void vector(const DtmPoint* a, const DtmPoint* b, int colour) {
  if (!a || !b) return;
  const double from[3] = {a->x, a->y, a->z};
  const double to[3] = {b->x, b->y, b->z};
  draw_vector(from, to, colour);
}

// A variable that cannot be read, or is not a short integer, counts as 0.
short read_short(const char* name) {
  resbuf rb{};
  return ads_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}

void write_short(const char* name, short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  ads_setvar(name, &rb);
}

// The input of one line over points; `picked` runs from the first picked
// point to the last.
class LineInput {
 public:
  explicit LineInput(std::span<DtmPoint* const> points) : points_(points) {}

  enum class End { Done, Cancelled };

  // Done only says that the input was ended on purpose; the list may still hold no point or just
  // one, so the caller has to check its length.
  End run() {
    prompt();
    for (;;) {
      if (acedUsrBrk()) return user_break();
      int type = 0;
      resbuf event{};
      // The 1 asks for pointer positions while the pointer moves; without it no motion events
      // would come and no candidate would be found.
      const int rc = acedGrRead(1, &type, &event);
      if (acedUsrBrk()) return user_break();
      if (rc != RTNORM) {
        ads_printf("\rEingabe abgebrochen     ");
        return End::Cancelled;
      }
      if (type == kMotionEvent) {
        follow(event.resval.rpoint);
        continue;
      }
      // The position of the pick itself is not used: what counts is the candidate set by the last
      // motion or typed number.
      if (type == kPickEvent) {
        if (pick()) return End::Done;
        continue;
      }
      if (type == kKeyEvent) {
        const int key = event.resval.rint;
        if (key == 13) {
          ads_printf("\nOK");
          return End::Done;
        }
        if (key == 27) return End::Cancelled;
        // With an empty list the key falls through to handle_key, which ignores it.
        if (key == 's' && !picked_.empty()) {
          closed_ = true;
          return End::Done;
        }
        handle_key(key);
        drop_typed_ahead();
        prompt();
        continue;
      }
      if (type == kButtonsMenuEvent && event.resval.rint == 0) return End::Done;
      if (type == kButtonsMenuEvent && event.resval.rint == 2) return End::Cancelled;
      if (type == kAuxMenuEvent && event.resval.rint == 0) {
        ads_printf("\n");
        return End::Done;
      }
      if (type == kAuxMenuEvent && event.resval.rint == 27) return End::Cancelled;
    }
  }

  // Takes the transient marks off the screen.
  void clear_marks() {
    pointer_line();
    rubber_band(kEraseColour);
  }

  const std::vector<DtmPoint*>& picked() const { return picked_; }
  bool closed() const { return closed_; }

 private:
  static void prompt() { ads_printf("\rLinie über Punkten: <N>ummer / <P>an / Z<O>om / <Z>urück / Punkt:"); }

  End user_break() {
    ads_printf("\nAbbruch");
    return End::Cancelled;
  }

  // The old pointer line has to go first, while candidate_ and pointer_ still hold the ends it was
  // drawn with; the last call draws it anew from the new position.
  void follow(const double at[3]) {
    pointer_line();
    DtmPoint* nearest = find_nearest_point(points_, at[0], at[1]);
    if (nearest && nearest != candidate_) {
      // The trailing blanks overwrite what a longer number shown before would leave behind.
      const std::string number = format_point_number(*nearest) + "                   ";
      acedGrText(-2, number.c_str(), 0);
      if (!picked_.empty() && candidate_) rubber_band(kEraseColour);
      candidate_ = nearest;
      if (!picked_.empty()) {
        rubber_band(kRubberBandColour);
        // Erasing the old rubber band may have cut into segments already picked, so the whole line
        // is drawn again.
        draw_line();
      }
    }
    pointer_[0] = at[0];
    pointer_[1] = at[1];
    pointer_[2] = at[2];
    pointer_shown_ = true;
    pointer_line();
  }

  // True when the pick closed the line.
  bool pick() {
    if (!candidate_) return false;
    // A second pick on the last point must be ignored here. After A, B, C another C would
    // otherwise be found below as a repeat, drop A and B, and close a line of one point.
    if (!picked_.empty() && picked_.back() == candidate_) return false;
    auto again = std::find(picked_.begin(), picked_.end(), candidate_);
    // Picking an earlier point closes the line there and drops what led up to it: after A, B, C, D
    // a pick on B erases the segment A-B and leaves B, C, D closed.
    if (again != picked_.end()) {
      ads_printf("\nLinienzug wird geschlossen");
      for (auto it = picked_.begin(); it != again; ++it) vector(*it, *std::next(it), kEraseColour);
      picked_.erase(picked_.begin(), again);
      closed_ = true;
      return true;
    }
    append(candidate_);
    return false;
  }

  void append(DtmPoint* point) {
    // The rubber band starts at the last picked point, so it must be erased before the list grows.
    rubber_band(kEraseColour);
    picked_.push_back(point);
    draw_line();
  }

  void handle_key(int key) {
    if (key == 'n') {
      rubber_band(kEraseColour);
      std::string number;
      if (ads_getstring(1, "\nPunktnummer:", number) != RTNORM) return;
      DtmPoint* point = find_point_by_number(points_, number.c_str());
      if (!point) {
        ads_printf("\nPnr (%s) nicht vorhanden!", number.c_str());
        return;
      }
      candidate_ = point;
      if (picked_.empty() || picked_.back() != point) append(point);
    } else if (key == 'o') {
      run_command_wait("ZOOM");
    } else if (key == 'p') {
      run_command_wait("PAN");
    } else if (key == 'z' && !picked_.empty()) {
      rubber_band(kEraseColour);
      // After A, B, C this erases B-C; the rubber band then runs from B to the candidate.
      if (picked_.size() > 1) vector(picked_[picked_.size() - 2], picked_.back(), kEraseColour);
      picked_.pop_back();
      rubber_band(kRubberBandColour);
    }
  }

  // Keys typed ahead go, and the first other event with them.
  void drop_typed_ahead() {
    for (;;) {
      int type = 0;
      resbuf event{};
      if (acedGrRead(0, &type, &event) != RTNORM || type != kKeyEvent) return;
    }
  }

  void draw_line() {
    for (std::size_t k = 1; k < picked_.size(); ++k) vector(picked_[k - 1], picked_[k], kLineColour);
  }
  void rubber_band(int colour) {
    if (!picked_.empty() && candidate_) vector(picked_.back(), candidate_, colour);
  }
  // The line from the pointer to the candidate, in complement ink: drawn
  // twice it is gone.
  void pointer_line() {
    if (!pointer_shown_ || !candidate_) return;
    const double to[3] = {candidate_->x, candidate_->y, candidate_->z};
    draw_vector(pointer_, to, kComplementColour);
  }

  // The points belong to the surface; this class only borrows them, so the surface's array must
  // stay unchanged while the input runs.
  std::span<DtmPoint* const> points_;
  std::vector<DtmPoint*> picked_;
  DtmPoint* candidate_ = nullptr;
  double pointer_[3] = {0, 0, 0};
  bool pointer_shown_ = false;
  bool closed_ = false;
};

}  // namespace

bool write_picked_line(PickedLine& picked, DtmSurface& surface, int kind) {
  // Passing 0 reads the surface's counter, another value stores it. With a counter of 41 the
  // polyline gets id 42, and 42 is stored only once the polyline exists, so a failed write uses up
  // no id and marks no point.
  const std::uint32_t id = surface_id(surface, 0) + 1;
  ads_printf(picked.closed ? "Geschlossen" : "Offen");
  DtmLine line;
  line.closed = picked.closed;
  for (DtmPoint* p : picked.points) {
    DtmLineVertex v;
    v.point = p;
    line.vertices.push_back(v);
  }
  std::optional<DtmEntityName> polyline = write_line_polyline(line, surface.layer, kind, id);
  if (!polyline) return false;
  surface_id(surface, id);
  picked.polyline = *polyline;
  for (DtmPoint* p : picked.points) p->on_line = true;
  return true;
}

std::optional<PickedLine> pick_line_over_points(int kind) {
  DtmSurface* surface = working_surfaces().current;
  if (!surface) {
    ads_alert("Keine Fläche gewählt.");
    return std::nullopt;
  }
  load_surface_data(surface, kLoadPoints);
  if (!surface->points || surface->points->count() == 0) {
    ads_alert("Noch keine Punkte vorhanden.");
    return std::nullopt;
  }
  const short coords = read_short("COORDS");
  // Stops the host from writing running coordinates into the field where follow shows the point
  // number.
  write_short("COORDS", 0);
  LineInput input(surface->points->points());
  const LineInput::End end = input.run();
  input.clear_marks();
  write_short("COORDS", coords);
  std::optional<PickedLine> line;
  if (end == LineInput::End::Done && input.picked().size() >= 2) {
    PickedLine picked;
    // Picks 1, 2, 3 become the list 3, 2, 1, which is also the vertex order of the polyline.
    picked.points.assign(input.picked().rbegin(), input.picked().rend());
    picked.closed = input.closed();
    if (write_picked_line(picked, *surface, kind)) line = std::move(picked);
  }
  acedRedraw(nullptr, 0);
  return line;
}

int cmd_draw_line_over_points() {
  undo_mark();
  // The kind is provisional: the polyline is already in the drawing when the question below is
  // asked.
  std::optional<PickedLine> line = pick_line_over_points(kInterpolationLine);
  if (!line) return RTNORM;
  DtmSurface* surface = working_surfaces().current;
  // The 0 allows an empty answer, and U is a valid keyword only for a closed line.
  ads_initget(0, line->closed ? "U B I" : "B I");
  std::string answer;
  const int rc = ads_getkword(line->closed ? "\nBruchlinientyp:\nUmring/<B>ruchlinie/Interpolationskante"
                                           : "\nBruchlinientyp:\n<B>ruchlinie/Interpolationskante",
                              answer);
  ads_name polyline;
  to_name(line->polyline, polyline);
  // Enter alone comes back as RTNONE and counts as an answer; it leaves the text empty, which
  // selects B below.
  if (rc != RTNORM && rc != RTNONE) {
    acdbEntDel(polyline);
    return RTNORM;
  }
  const char letter = answer.empty() ? 'B' : answer[0];
  const int kind = letter == 'U' ? kBoundaryLine : letter == 'I' ? kInterpolationLine : kBreakline;
  // The host refuses changes to entities on a locked layer, so the layer stays open until the
  // polyline is updated.
  unlock_layer(surface->layer.c_str());
  ResBufPtr head = entget_dtm(line->polyline);
  if (resbuf* colour = rb_find(62, head.get()))
    colour->resval.rint = static_cast<short>(line_kind_colour(kind));
  // The kind is the first 1070 item of the DTM data. Like the colour, it changes only in the list
  // in memory until ads_entmod hands it to the drawing.
  if (resbuf* item = first_item_of(dtm_items(head.get()), 1070)) item->resval.rint = static_cast<short>(kind);
  ads_entmod(head.get());
  acdbEntUpd(polyline);
  lock_layer(surface->layer.c_str());
  // The line list in memory gets the new line.
  load_surface_data(surface, kLoadForce | kLoadPoints | kLoadLines);
  return RTNORM;
}

}  // namespace ov::terrain
