// ZOOM, PAN, REDRAW and REGEN: the view is the pair VIEWCTR / VIEWSIZE
// (the height of the view in drawing units) on a SCREENSIZE screen. In a
// layout with a floating viewport current (MSPACE), a zoom window sets
// that viewport's view instead. MSPACE, PSPACE and PLAN switch between
// the sheet and the viewports and turn a viewport's view to the UCS.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/commands/CommandHelpers.h"
#include "platform/win/CodePage.h"

namespace ov::cmd {

namespace {

// A view without its width: size is the height, and the width follows from the screen's shape in
// aspect().
struct View {
  input::Point3 center;
  double size = 0;
};

// One stack of earlier views per database, keyed by its address, newest at the back. setView
// pushes to it and the Previous option of ZOOM pops from it.
std::map<const AcDbDatabase*, std::vector<View>>& previousViews() {
  static std::map<const AcDbDatabase*, std::vector<View>> views;
  return views;
}

View currentView() { return {hostvars::point("VIEWCTR"), hostvars::real("VIEWSIZE", 297.0)}; }

// Width over height of the screen. When either is not positive it falls back to 16:9, so fit() can
// divide by the result.
double aspect() {
  const input::Point3 screen = hostvars::point("SCREENSIZE");
  return screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 16.0 / 9.0;
}

void setView(const View& v, bool remember = true) {
  // The old view must be saved before the two variables change, since currentView() reads those
  // same variables. Previous passes false, otherwise the view being left would go back on the
  // stack and a second Previous would return to it instead of going further back.
  if (remember) previousViews()[database()].push_back(currentView());
  hostvars::setPoint("VIEWCTR", {v.center.x, v.center.y, 0});
  hostvars::setReal("VIEWSIZE", v.size);
  // The values are read back from the variables, so the record shows what they now hold and not
  // what was asked for.
  recordCall("view: VIEWCTR " + input::formatPoint(hostvars::point("VIEWCTR")) + " VIEWSIZE " +
             input::formatReal(hostvars::real("VIEWSIZE", 0)));
}

// The smallest view that holds both corners, given in either order. The larger of the box's height
// and the height its width needs wins: on a screen with aspect 2, corners 0,0 and 400,100 give the
// centre 200,50 and the height max(100, 400 / 2) = 200.
View fit(const input::Point3& a, const input::Point3& b) {
  View v;
  v.center = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
  v.size = std::max(std::fabs(b.y - a.y), std::fabs(b.x - a.x) / aspect());
  // Both corners are the same point, so the height stays as it is and only the centre moves.
  if (v.size <= 0) v.size = currentView().size;
  return v;
}

// The drawing's extents; false when it has no entities.
bool extents(input::Point3& lo, input::Point3& hi) {
  AcDbDatabase* db = database();
  if (!db) return false;
  db->updateExt();
  const AcGePoint3d mn = db->extmin(), mx = db->extmax();
  // A minimum above the maximum marks an empty box. lo and hi are then left as the caller passed
  // them, so they may be used only after a true result.
  if (mn.x > mx.x || mn.y > mx.y) return false;
  lo = fromGe(mn);
  hi = fromGe(mx);
  return true;
}

// The 420 by 297 sheet stands in for whichever corner the header does not hold, and for both when
// there is no database.
void limits(input::Point3& lo, input::Point3& hi) {
  lo = {0, 0, 0};
  hi = {420, 297, 0};
  if (AcDbDatabase* db = database()) {
    if (db->header().find("$LIMMIN")) lo = fromGe(db->header().point("$LIMMIN"));
    if (db->header().find("$LIMMAX")) hi = fromGe(db->header().point("$LIMMAX"));
  }
}

// "2x" (relative) or "2" (relative to the limits); nullopt for other text.
std::optional<View> scaled(const std::string& text) {
  std::string t = utf8Upper(text);
  bool relative = false;
  // XP is treated just like X. The length checks leave a bare "X" or "XP" whole, so it goes to the
  // number parser as it is.
  if (t.size() > 2 && t.substr(t.size() - 2) == "XP")
    t.resize(t.size() - 2), relative = true;
  else if (t.size() > 1 && t.back() == 'X')
    t.pop_back(), relative = true;
  const auto factor = input::parseReal(t);
  // The factor is a divisor below, so zero and negative numbers are refused along with text that
  // is no number.
  if (!factor || *factor <= 0) return std::nullopt;
  View v = currentView();
  if (relative) {
    // A bigger factor means a smaller height: "2x" on a view 200 high gives 100. The centre stays
    // where it is.
    v.size /= *factor;
  } else {
    input::Point3 lo, hi;
    limits(lo, hi);
    // The height that shows the whole limits is divided, not the current one. With limits of 420
    // by 297 on a 16:9 screen that height is 297, so "2" gives 148.5. The centre is still the
    // current view's.
    v.size = fit(lo, hi).size / *factor;
  }
  return v;
}

// The floating viewport that is current in a layout (TILEMODE 0, CVPORT
// above 1), opened for write; nullptr on the sheet or in the model tab.
AcDbViewport* openCurrentViewport() {
  AcDbDatabase* db = database();
  const int number = hostvars::integer("CVPORT", 2);
  if (!db || hostvars::integer("TILEMODE", 1) != 0 || number < 2) return nullptr;
  AcDbBlockTableRecord* paper = nullptr;
  if (acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForRead) != Acad::eOk) return nullptr;
  // The ids are copied so that the block record can be closed before its entities are opened.
  const std::vector<AcDbObjectId> ids = paper->ovEntities();
  paper->close();
  for (AcDbObjectId id : ids) {
    AcDbViewport* vp = nullptr;
    // Opening through a viewport pointer fails for entities of other kinds, which skips them.
    if (acdbOpenObject(vp, id, AcDb::kForWrite) != Acad::eOk) continue;
    // The match is handed over still open for write, so the caller has to close it. The others are
    // closed as the search passes them.
    if (vp->number() == number) return vp;
    vp->close();
  }
  return nullptr;
}

// A point of the user system in the viewport's display system: its axes are
// the world's turned by minus the twist, its origin the view target.
input::Point3 toViewport(const AcDbViewport& vp, const input::Point3& ucs) {
  const ads_point in = {ucs.x, ucs.y, ucs.z};
  ads_point w = {0, 0, 0};
  // The false argument says that this is a point and not a direction, so the origin of the user
  // system is added as well.
  acdbUcs2Wcs(in, w, false);
  const AcGePoint3d t = vp.viewTarget();
  const double c = std::cos(-vp.twistAngle()), s = std::sin(-vp.twistAngle());
  const double dx = w[0] - t.x, dy = w[1] - t.y;
  // Only the x and y offset from the target is turned, and z is dropped. With a twist of 90
  // degrees c is 0 and s is -1, so the offset 1,0 becomes 0,1.
  return {dx * c + dy * s, -dx * s + dy * c, 0};
}

// A zoom window in the current floating viewport.
bool zoomViewport(const input::Point3& a, const input::Point3& b) {
  AcDbViewport* vp = openCurrentViewport();
  if (!vp) return false;
  const input::Point3 p = toViewport(*vp, a), q = toViewport(*vp, b);
  // Height over width, the inverse of what aspect() gives, hence the multiplication below. A
  // window 400 by 100 in a viewport twice as wide as high needs the height max(100, 400 * 0.5) =
  // 200.
  const double ratio = vp->height() > 0 && vp->width() > 0 ? vp->height() / vp->width() : 1.0;
  const double height = std::max(std::fabs(q.y - p.y), std::fabs(q.x - p.x) * ratio);
  vp->setViewCenter(AcGePoint2d((p.x + q.x) / 2, (p.y + q.y) / 2));
  // Equal corners give a height of 0. The viewport then moves to the new centre and keeps its
  // height.
  if (height > 0) vp->setViewHeight(height);
  recordCall("viewport " + std::to_string(vp->number()) + " view: centre " +
             input::formatPoint({(p.x + q.x) / 2, (p.y + q.y) / 2, 0}) + " height " +
             input::formatReal(height));
  vp->close();
  return true;
}

// Makes the first usable viewport in the sheet's entity order current by writing its number to
// CVPORT, where openCurrentViewport() looks for it.
void mspace(CommandIO& io) {
  if (hostvars::integer("TILEMODE", 1) != 0) {
    io.print("** Command not allowed in Model Tab **\n");
    return;
  }
  AcDbDatabase* db = database();
  AcDbBlockTableRecord* paper = nullptr;
  if (!db || acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> ids = paper->ovEntities();
  paper->close();
  for (AcDbObjectId id : ids) {
    AcDbViewport* vp = nullptr;
    if (acdbOpenObject(vp, id, AcDb::kForRead) != Acad::eOk) continue;
    const int number = vp->number();
    // Number 1 stands for the sheet itself, as pspace() sets it, so floating viewports start at 2.
    // Both values are read before the close, after which the pointer must not be used.
    const bool usable = number >= 2 && vp->isOn();
    vp->close();
    if (!usable) continue;
    hostvars::setInteger("CVPORT", number);
    recordCall("MSPACE viewport " + std::to_string(number));
    return;
  }
  io.print("There are no active model space viewports.\n");
}

void pspace(CommandIO& io) {
  if (hostvars::integer("TILEMODE", 1) != 0) {
    io.print("** Command not allowed in Model Tab **\n");
    return;
  }
  // With 1 here openCurrentViewport() finds nothing, so a later ZOOM window sets VIEWCTR and
  // VIEWSIZE again.
  hostvars::setInteger("CVPORT", 1);
  recordCall("PSPACE");
}

// PLAN of the current user system: the view looks down its z axis with its
// x axis to the right.
void plan(CommandIO& io) {
  const std::string answer = io.text("Enter an option [Current ucs/Ucs/World] <Current ucs>: ");
  const auto kw = KeywordList("Current Ucs World").match(answer);
  // An empty answer takes the default, the current system. Any other text that matches no keyword
  // ends the command.
  if (!answer.empty() && !kw) {
    io.print("Invalid option keyword.\n");
    return;
  }
  if (kw && *kw == "Ucs") {
    io.print("Named systems are not kept here; the current one is used.\n");
  }
  const bool world = kw && *kw == "World";
  const input::Point3 x = world ? input::Point3{1, 0, 0} : hostvars::point("UCSXDIR");
  // The twist is minus the angle of the x axis, brought into the range from 0 to below 2 pi.
  // Adding 4 pi keeps the argument of fmod positive, as its result takes that sign. An x axis of
  // 0,1 gives -pi/2 + 4 pi = 7 pi/2, which leaves 3 pi/2; toViewport() then maps the offset 0,1 to
  // 1,0, so the axis points right.
  const double twist = std::fmod(-std::atan2(x.y, x.x) + 4 * std::numbers::pi, 2 * std::numbers::pi);
  if (AcDbViewport* vp = openCurrentViewport()) {
    vp->setViewDirection(AcGeVector3d(0, 0, 1));
    vp->setTwistAngle(twist);
    recordCall("PLAN viewport " + std::to_string(vp->number()) + " twist " + input::formatReal(twist));
    vp->close();
    return;
  }
  recordCall("PLAN twist " + input::formatReal(twist));
}

void zoom(CommandIO& io) {
  const KeywordList options("All Center Dynamic Extents Previous Scale Window Object");
  const std::string prompt =
      "Specify corner of window, enter a scale factor (nX or nXP), or\n"
      "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>: ";
  // Asks again until an answer sets a view or ends the command. An answer that fits nothing falls
  // through to the message at the bottom.
  for (;;) {
    const CommandToken t = io.next(prompt, InputKind::Point);
    std::optional<input::Point3> corner;
    if (t.kind == CommandToken::Kind::Point) corner = t.point;
    // Numbers go back to text so that scaled() handles them too. Having no X, they count against
    // the limits; zero or a negative number leads to the prompt again.
    if (t.kind == CommandToken::Kind::Real || t.kind == CommandToken::Kind::Integer) {
      if (auto v = scaled(t.kind == CommandToken::Kind::Real ? input::formatReal(t.real)
                                                             : std::to_string(t.integer)))
        return setView(*v);
    }
    if (t.kind == CommandToken::Kind::Text) {
      if (t.text.empty()) return;  // real time: nothing to do without a screen
      if (const auto kw = options.match(t.text)) {
        if (*kw == "All" || *kw == "Extents") {
          input::Point3 lo, hi, elo, ehi;
          const bool has = extents(elo, ehi);
          // All shows the limits and the extents together: limits 0,0 to 420,297 with entities
          // from 100,100 to 500,200 give 0,0 to 500,297. Extents uses the entities alone, or the
          // limits when there are none.
          if (*kw == "All") {
            limits(lo, hi);
            if (has) {
              lo = {std::min(lo.x, elo.x), std::min(lo.y, elo.y), 0};
              hi = {std::max(hi.x, ehi.x), std::max(hi.y, ehi.y), 0};
            }
          } else if (has) {
            lo = elo;
            hi = ehi;
          } else {
            limits(lo, hi);
          }
          return setView(fit(lo, hi));
        }
        if (*kw == "Center") {
          const auto c = io.point("Specify center point: ");
          const std::string size =
              io.text("Enter magnification or height <" + input::formatReal(currentView().size) + ">: ");
          View v = currentView();
          v.center = *c;
          // Only a trailing x makes the answer a magnification, because scaled() would also take a
          // plain "50" and measure it against the limits. Here "50" is a height of 50 drawing
          // units, and an empty answer keeps the current height.
          if (auto s = scaled(size); s && !size.empty() && (size.back() == 'x' || size.back() == 'X'))
            v.size = s->size;
          else if (const auto h = input::parseDistance(size); h && *h > 0)
            v.size = *h;
          return setView(v);
        }
        if (*kw == "Previous") {
          auto& stack = previousViews()[database()];
          if (stack.empty()) {
            io.print("No previous view saved.\n");
            return;
          }
          // The view is copied first because pop_back destroys the element.
          const View v = stack.back();
          stack.pop_back();
          return setView(v, false);
        }
        if (*kw == "Scale") {
          for (;;) {
            const std::string s = io.text("Enter a scale factor (nX or nXP): ");
            if (auto v = scaled(s)) return setView(*v);
            io.print("Requires a number or nX or nXP.\n");
          }
        }
        if (*kw == "Window") {
          // Window only supplies the first corner. Control then leaves the keyword branch and
          // joins the path of a corner given directly at the prompt.
          corner = io.point("Specify first corner: ");
        } else {
          io.print("This option needs a screen; the view is unchanged.\n");
          return;
        }
      } else if (auto v = scaled(t.text)) {
        return setView(*v);
      } else {
        corner = input::parsePoint(t.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
      }
    }
    if (corner) {
      const auto other = io.point("Specify opposite corner: ");
      // A current floating viewport takes the window; the view variables change only when there is
      // none.
      if (zoomViewport(*corner, *other)) return;
      return setView(fit(*corner, *other));
    }
    io.print("Point or option keyword required.\n");
  }
}

void pan(CommandIO& io) {
  const auto base = io.point("Specify base point or displacement: ", true);
  if (!base) return;  // real time: nothing to do without a screen
  const auto second = io.point("Specify second point: ", true);
  // Without a second point the first answer is itself the displacement.
  input::Point3 d = second ? input::Point3{second->x - base->x, second->y - base->y, 0} : *base;
  View v = currentView();
  // The centre moves against the displacement so that the drawing seems to follow it: from 10,0 to
  // 30,0 the centre's x drops by 20 and the drawing shifts right.
  v.center = {v.center.x - d.x, v.center.y - d.y, 0};
  setView(v);
}

// Serves both REDRAW and REGEN. The command name in the record tells them apart, and no view state
// changes.
void redraw(CommandIO& io) { recordCall(io.commandName()); }

}  // namespace

// Each entry holds the command name, its aliases and its handler. The commands exist for the host
// only after this has run.
void registerViewCommands() {
  registerHostCommand({"ZOOM", {"Z"}, zoom});
  registerHostCommand({"MSPACE", {"MS"}, mspace});
  registerHostCommand({"PSPACE", {"PS"}, pspace});
  registerHostCommand({"PLAN", {}, plan});
  registerHostCommand({"PAN", {"P", "-PAN"}, pan});
  registerHostCommand({"REDRAW", {"R", "REDRAWALL"}, redraw});
  registerHostCommand({"REGEN", {"RE", "REGENALL"}, redraw});
}

}  // namespace ov::cmd
