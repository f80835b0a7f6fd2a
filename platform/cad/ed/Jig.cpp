/*
 * Runs drags in two phases: waiting cursor samples are processed first, then the command line is
 * asked for the final answer. AcEdJig leaves each step to the jig's own sampler, whose acquire
 * calls return the stored sample during the first phase and prompt during the second; final_ tells
 * them which phase is running. acedDragGen does the same with a callback instead of a jig object.
 * Both read typed points through the same helper, record samples in the transcript and update
 * LASTPOINT when a final point is accepted.
 */
#include "platform/cad/ed/Jig.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Printf.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Gi.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/InputText.h"
#include "platform/cad/ed/Keywords.h"
#include "platform/cad/ed/PointInput.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace {

ov::input::Point3 fromGePoint(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }

// Shared by both drag styles: clears the command line's pending input, so that what was queued for
// the cancelled command is not left to answer a later prompt, and then records the cancel.
void cancelled() {
  ov::CommandLineInput::instance().clearPending();
  ov::transcript().record(ov::TranscriptKind::Output, "*Cancel*\n");
}

// Tries the readings that need no further input first. An entity token counts only when it carries
// a pick point, so "#1A@10,20" gives (10,20,0) while "#1A" falls through. The snap override comes
// last because it may ask a question of its own.
std::optional<ov::input::Point3> pointFrom(const ov::InputAnswer& a) {
  if (a.kind != ov::InputAnswer::Kind::Text) return ov::pointinput::resolve(a, 0);
  if (const auto e = ov::input::parseEntityToken(a.text); e && e->hasPoint) return e->point;
  if (const auto p =
          ov::input::parsePoint(a.text, ov::hostvars::point("LASTPOINT"), ov::hostvars::real("ELEVATION", 0)))
    return p;
  // A snap mode typed at a dragging prompt works as at any point prompt:
  // it asks where and snaps there.
  return ov::pointinput::snapOverride(a.text, 0).point;
}

}  // namespace

void AcEdJig::setDispPrompt(const char* prompt, ...) {
  if (!prompt) {
    prompt_.clear();
    return;
  }
  va_list args;
  va_start(args, prompt);
  prompt_ = ov::vformatPrintf(prompt, args);
  va_end(args);
}

AcEdJig::DragStatus AcEdJig::sampler() { return kNormal; }
bool AcEdJig::update() { return false; }
AcDbEntity* AcEdJig::entity() const { return nullptr; }

AcDbObjectId AcEdJig::append() {
  AcDbEntity* e = entity();
  // The base class has no entity, so a jig that does not override entity() gets a null id and
  // nothing is appended.
  if (!e) return {};
  return ov::cmd::appendToSpace(e);
}

AcEdJig::DragStatus AcEdJig::drag() {
  while (ov::driver().hasDragSample()) {
    const ov::InputAnswer s = ov::driver().input({ov::InputKind::DragSample, prompt_, keywords_, 0});
    // Stored before the sampler runs, because acquire() reads the sample from here instead of from
    // its arguments.
    sample_ = AcGePoint3d(s.point[0], s.point[1], s.point[2]);
    final_ = false;
    const DragStatus st = sampler();
    // Any other status, kNoChange or kCancel included, only skips the update and the drawing of
    // this sample; the loop goes on until the driver has no more samples.
    if (st == kNormal) {
      update();
      ov::transcript().record(ov::TranscriptKind::Graphics,
                              "drag " + ov::input::formatPoint(fromGePoint(sample_)));
      // The dragged entity is shown where the sample put it.
      if (AcDbEntity* shown = entity()) {
        OvTranscriptWorldDraw draw;
        shown->worldDraw(&draw);
      }
    }
  }
  // From here acquire() prompts instead of returning the sample. The flag is cleared right after
  // the sampler, so the next drag() starts in sampling mode again.
  final_ = true;
  DragStatus st = sampler();
  final_ = false;
  if (st == kNoChange) st = kNormal;
  // A keyword, Enter or Escape skips update(), which leaves the entity as the last accepted sample
  // left it.
  if (st == kNormal) update();
  return st;
}

// The one body behind all the acquire calls. Callers pass only the output that goes with their
// want and null for the rest, so each output is tested before it is written. Outputs are left
// alone unless the result is kNormal.
AcEdJig::DragStatus AcEdJig::acquire(Want want, const AcGePoint3d* base, AcGePoint3d* point, double* value,
                                     char* text) {
  const int controls = controls_;
  // Turns a point into the wanted number, measured from the base or from the origin when there is
  // none. Angles use x and y only and are brought into 0 to 2 pi: straight down gives -pi/2 from
  // atan2 and becomes 3 pi/2, about 4.712. Distances include z.
  auto fromBase = [&](const AcGePoint3d& p) {
    const AcGePoint3d b = base ? *base : AcGePoint3d(0, 0, 0);
    if (want == Want::Angle) {
      double a = std::atan2(p.y - b.y, p.x - b.x);
      if (a < 0) a += 6.283185307179586;
      return a;
    }
    return std::sqrt((p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y) + (p.z - b.z) * (p.z - b.z));
  };
  // While sampling no input is read, so the sampler can run for each cursor position without
  // blocking. There is no text to give yet, hence the empty string.
  if (!final_) {
    if (point) *point = sample_;
    if (value) *value = fromBase(sample_);
    if (text) *text = '\0';
    return kNormal;
  }
  const ov::KeywordList keywords(keywords_);
  const ov::InputKind kind = want == Want::Point   ? ov::InputKind::Point
                             : want == Want::Dist  ? ov::InputKind::Distance
                             : want == Want::Angle ? ov::InputKind::Angle
                                                   : ov::InputKind::String;
  for (;;) {
    const ov::InputAnswer a =
        ov::CommandLineInput::instance().next({kind, prompt_, keywords_, controls}, want == Want::String);
    if (ov::input::isCancel(a)) {
      cancelled();
      return kCancel;
    }
    const bool typed = a.kind == ov::InputAnswer::Kind::Text;
    if (typed && a.text.empty()) {
      if (controls & kNullResponseAccepted) return kNull;
      continue;
    }
    if (typed) {
      // Only nine keyword statuses exist, kKW1 to kKW9, so index 2 answers kKW3 and a tenth
      // keyword is treated as ordinary text. Keywords are tried before values, so one that also
      // reads as a number wins.
      if (const auto i = keywords.matchIndex(a.text); i && *i < 9) {
        ov::setLastInput(*keywords.match(a.text));
        return static_cast<DragStatus>(kKW1 + static_cast<int>(*i));
      }
    }
    if (want == Want::String) {
      // The caller's buffer has to hold kAdsMaxInput + 1 bytes; longer text is cut to fit, with
      // its terminator.
      if (text) std::snprintf(text, kAdsMaxInput + 1, "%s", a.text.c_str());
      return kNormal;
    }
    std::optional<double> number;
    if (typed && want == Want::Dist) number = ov::input::parseDistance(a.text);
    if (typed && want == Want::Angle) {
      if (const auto t = ov::input::parseAngle(a.text)) {
        // parseAngle gives the angle as typed, so base and direction are applied here. The sum is
        // not brought into 0 to 2 pi, unlike an angle taken from a point.
        const double dir =
            ov::hostvars::real("ANGBASE", 0) + (ov::hostvars::integer("ANGDIR", 0) == 1 ? -*t : *t);
        number = dir;
      }
    }
    std::optional<ov::input::Point3> p;
    // A point can stand in for a distance or angle: picking (3,4,0) with no base answers a
    // distance of 5.
    if (!number) p = pointFrom(a);
    if (p && want != Want::Point) number = fromBase(AcGePoint3d(p->x, p->y, p->z));
    if (!p && !number) {
      if (typed && (controls & kAcceptOtherInputString)) {
        ov::setLastInput(a.text);
        return kOther;
      }
      ov::recordHostMessage(want == Want::Point ? "Invalid point." : "Requires numeric value or a point.");
      continue;
    }
    if (number && want != Want::Point) {
      if ((controls & kNoZeroResponseAccepted) && *number == 0) {
        ov::recordHostMessage("Value must be nonzero.");
        continue;
      }
      // The zero check above covers angles too, but the negative check is for distances only, as a
      // clockwise angle is legitimately negative.
      if ((controls & kNoNegativeResponseAccepted) && *number < 0 && want == Want::Dist) {
        ov::recordHostMessage("Value must be positive.");
        continue;
      }
      if (value) *value = *number;
      return kNormal;
    }
    // Only a point request gets this far, so points used to show a distance or an angle do not
    // move LASTPOINT.
    sample_ = AcGePoint3d(p->x, p->y, p->z);
    if (point) *point = sample_;
    if (!(controls & kDontUpdateLastPoint)) ov::hostvars::setPoint("LASTPOINT", *p);
    return kNormal;
  }
}

AcEdJig::DragStatus AcEdJig::acquireString(char* str) {
  return acquire(Want::String, nullptr, nullptr, nullptr, str);
}
AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
  return acquire(Want::Point, nullptr, &point, nullptr, nullptr);
}
AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d& base) {
  return acquire(Want::Point, &base, &point, nullptr, nullptr);
}
AcEdJig::DragStatus AcEdJig::acquireDist(double& dist) {
  return acquire(Want::Dist, nullptr, nullptr, &dist, nullptr);
}
AcEdJig::DragStatus AcEdJig::acquireDist(double& dist, const AcGePoint3d& base) {
  return acquire(Want::Dist, &base, nullptr, &dist, nullptr);
}
AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle) {
  return acquire(Want::Angle, nullptr, nullptr, &angle, nullptr);
}
AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle, const AcGePoint3d& base) {
  return acquire(Want::Angle, &base, nullptr, &angle, nullptr);
}

int acedDragGen(const ads_name ss, const char* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point p) {
  (void)ss;
  (void)cursor;
  if (!p) return RTERROR;
  // Taken once before the drag, so the samples and the final prompt work with the same flags and
  // keywords.
  const ov::InitGetState st = ov::takeInitGet();
  const ov::KeywordList keywords(st.keywords);
  const std::string prompt = pmt ? pmt : "";
  // Hands the callback its own copy of the point and a fresh identity matrix on each call, so
  // nothing it writes carries over to the next sample or into the caller's result.
  auto scan = [&](const double at[3]) {
    if (!scnf) return;
    ads_point pt = {at[0], at[1], at[2]};
    ads_matrix mt;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) mt[r][c] = r == c ? 1.0 : 0.0;
    scnf(pt, mt);
  };
  while (ov::driver().hasDragSample()) {
    const ov::InputAnswer s = ov::driver().input({ov::InputKind::DragSample, prompt, st.keywords, st.flags});
    scan(s.point);
    ov::transcript().record(ov::TranscriptKind::Graphics, "drag " + ov::input::formatPoint(s.point));
  }
  for (;;) {
    const ov::InputAnswer a =
        ov::CommandLineInput::instance().next({ov::InputKind::Point, prompt, st.keywords, st.flags});
    if (ov::input::isCancel(a)) {
      cancelled();
      return RTCAN;
    }
    const bool typed = a.kind == ov::InputAnswer::Kind::Text;
    if (typed && a.text.empty()) {
      // Enter is asked again only under RSG_NONULL without RSG_OTHER. Without RSG_NONULL it
      // answers RTNONE, whatever RSG_OTHER says.
      if (!(st.flags & RSG_NONULL)) return RTNONE;
      if (st.flags & RSG_OTHER) {
        ov::setLastInput("");
        return RTSTR;
      }
      continue;
    }
    if (typed) {
      if (const auto kw = keywords.match(a.text)) {
        ov::setLastInput(*kw);
        return RTKWORD;
      }
    }
    if (const auto pt = pointFrom(a)) {
      const double at[3] = {pt->x, pt->y, pt->z};
      // The callback also sees the final point, before p is written. With any other answer p keeps
      // what the caller had in it.
      scan(at);
      p[0] = pt->x;
      p[1] = pt->y;
      p[2] = pt->z;
      ov::hostvars::setPoint("LASTPOINT", *pt);
      return RTNORM;
    }
    // Reached only when the text is neither a keyword nor a point, so RSG_OTHER does not turn
    // typed coordinates into a string.
    if (typed && (st.flags & RSG_OTHER)) {
      ov::setLastInput(a.text);
      return RTKWORD;
    }
    ov::recordHostMessage(st.keywords.empty() ? "Invalid point." : "Point or option keyword required.");
  }
}
