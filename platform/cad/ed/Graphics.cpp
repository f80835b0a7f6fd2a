/*
 * Answers the editor's graphics and raw input calls without a screen: the drawing, text and redraw
 * calls each record a line of text through ov::recordGraphics, while acedGrRead turns the driver's
 * answers into typed events. Characters of a typed line that one event cannot hold wait in g_keys,
 * which all callers share. That queue is emptied, one key per call, before acedGrRead looks at
 * cursor moves or new input.
 */
#include "platform/cad/ed/Graphics.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/InputText.h"

namespace {

std::deque<int> g_keys;  // keys of a typed line not yet read

void setPoint(resbuf* result, const double p[3]) {
  result->restype = RT3DPOINT;
  result->resval.rpoint[0] = p[0];
  result->resval.rpoint[1] = p[1];
  result->resval.rpoint[2] = p[2];
}

void setKey(resbuf* result, int key) {
  result->restype = RTSHORT;
  result->resval.rint = static_cast<short>(key);
}

}  // namespace

void ov::recordGraphics(const std::string& text) { transcript().record(TranscriptKind::Graphics, text); }

int acedGrDraw(const ads_point from, const ads_point to, int color, int hl) {
  if (!from || !to) return RTERROR;
  // A TIN's preview draws millions of vectors; their text is made only
  // when someone reads it.
  if (!ov::transcript().records(ov::TranscriptKind::Graphics)) return RTNORM;
  ov::recordGraphics("grdraw " + ov::input::formatPoint(from) + " to " + ov::input::formatPoint(to) +
                     " colour " + std::to_string(color) + (hl ? " highlighted" : ""));
  return RTNORM;
}

// The list holds colours and pairs of end points; a colour applies until the next one. Colour 1,
// two points, colour 3, two points is recorded as 2 vectors, last colour 3. A bad list answers
// RTERROR before anything is recorded.
int acedGrVecs(const resbuf* vlist, ads_matrix) {
  int color = 7;
  int count = 0;
  for (const resbuf* rb = vlist; rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) {
      color = rb->resval.rint;
      continue;
    }
    if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return RTERROR;
    const resbuf* to = rb->rbnext;
    if (!to || (to->restype != RTPOINT && to->restype != RT3DPOINT)) return RTERROR;
    ++count;
    // Stands on the end point, so the loop's own step moves past the whole pair.
    rb = to;
  }
  ov::recordGraphics("grvecs " + std::to_string(count) + " vectors, last colour " + std::to_string(color));
  return RTNORM;
}

int acedGrText(int box, const char* text, int hl) {
  ov::recordGraphics("grtext " + std::to_string(box) + " \"" + (text ? text : "") + "\"" +
                     (hl > 0 ? " highlighted" : ""));
  return RTNORM;
}

int acedGrRead(int track, int* type, resbuf* result) {
  if (!type || !result) return RTERROR;
  if (!g_keys.empty()) {
    *type = 2;
    setKey(result, g_keys.front());
    g_keys.pop_front();
    return RTNORM;
  }
  if ((track & 1) && ov::driver().hasDragSample()) {
    const ov::InputAnswer sample = ov::driver().input({ov::InputKind::DragSample, "", {}, 0});
    *type = 5;
    setPoint(result, sample.point);
    return RTNORM;
  }
  const ov::InputAnswer a = ov::CommandLineInput::instance().next({ov::InputKind::GrRead, "", {}, 0}, true);
  switch (a.kind) {
    case ov::InputAnswer::Kind::Cancel:
      return RTCAN;
    case ov::InputAnswer::Kind::Point:
    case ov::InputAnswer::Kind::Entity:
      *type = 3;
      setPoint(result, a.point);
      return RTNORM;
    case ov::InputAnswer::Kind::Text:
      break;
  }
  if (ov::input::isCancelToken(a.text)) return RTCAN;
  if (a.text.empty()) {
    *type = 2;
    setKey(result, 13);
    return RTNORM;
  }
  const auto entity = ov::input::parseEntityToken(a.text);
  // A single character is not tried as a point, so a lone digit stays a key.
  std::optional<ov::input::Point3> p;
  if (entity && entity->hasPoint)
    p = entity->point;
  else if (a.text.size() > 1)
    p = ov::input::parsePoint(a.text, ov::hostvars::point("LASTPOINT"), ov::hostvars::real("ELEVATION", 0));
  if (p) {
    const double pt[3] = {p->x, p->y, p->z};
    *type = 3;
    setPoint(result, pt);
    return RTNORM;
  }
  // The line "AB" answers 65 now and leaves 66 for the next call. The cast to unsigned char keeps
  // bytes above 127 from becoming negative codes.
  for (std::size_t i = 1; i < a.text.size(); ++i) g_keys.push_back(static_cast<unsigned char>(a.text[i]));
  *type = 2;
  setKey(result, static_cast<unsigned char>(a.text[0]));
  return RTNORM;
}

void acedUpdateDisplay() { ov::recordGraphics("update display"); }

int acedRedraw(const ads_name ent, int mode) {
  if (!ent) {
    ov::recordGraphics("redraw");
    return RTNORM;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "redraw entity %lld mode %d", static_cast<long long>(ent[1]), mode);
  ov::recordGraphics(buf);
  return RTNORM;
}

int acedGraphScr() { return RTNORM; }
int acedTextScr() { return RTNORM; }

// Swaps the red and blue bytes, since the palette value has red in the high byte: 0xFF8000 becomes
// 0x0080FF.
unsigned long acedGetRGB(int color) {
  if (color < 1 || color > 255) return 0;
  const std::uint32_t rgb = acdbAciToRgb(color);
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}
