/*
 * Carries out a pick run, from hiding the palette to writing the changed options and next number
 * back to the settings. The first point comes from the pick session, and the later ones from the
 * line or arc drag. Each point taken becomes the current point and the one before it the previous
 * point, with a step number that lets undo walk back. The session must exist before the first
 * pick, which also builds the keyword codes that the drags use. The run state and last connection
 * are shared through plain pointers, which have to be cleared when their object goes.
 */
#include "spotheights/model/PickRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/win/CodePage.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickJigs.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

// Points at a local of runPickPoints, set by pickNextPoint and cleared before that local goes;
// null while the first point is picked.
PickRunState* g_runState = nullptr;
// Both drags are owned by runPickPoints; these pointers are valid only during a run.
CLineJig* g_lineJig = nullptr;
CPreviewJig* g_previewJig = nullptr;
std::string g_pointPrompt;
std::string g_arcPrompt;

namespace {

CPageCreate* g_createPage = nullptr;
// The connection the next undo takes back; null when the last step made none.
CSlopeConnection* g_lastConnection = nullptr;
InputDialogRunner g_inputDialog = nullptr;

struct KeywordText {
  int msg;
  const char* fallback;
};
// In the order of KeywordCode.
constexpr KeywordText kKeywordTexts[] = {{kMsgDirection, "D"},  {kMsgPerpendicular, "P"}, {kMsgPoint, "PO"},
                                         {kMsgConnection, "C"}, {kMsgLine, "L"},          {kMsgArc, "A"},
                                         {kMsgUndo, "U"}};
// Indexed by KeywordCode and empty until buildKeywordCodes has run.
std::string g_codes[7];

std::string msg(int index) {
  std::string text;
  return msgText(text, index);
}

// The twelve option texts of the prompts, with yes or no each.
std::string optionPart(std::uint32_t options) {
  const std::string yes = msg(kMsgYes), no = msg(kMsgNo);
  const auto yn = [&](std::uint32_t bit) { return (options & bit) ? yes : no; };
  char text[2048];
  // The temporary strings live until the call ends, so their c_str pointers stay valid. A text
  // longer than the buffer is cut off.
  std::snprintf(text, sizeof text, "%s:%s [%s:%s/%s:%s/%s:%s] [%s:%s/%s:%s]", msg(kMsgDirection).c_str(),
                yn(kOptDirection).c_str(), msg(kMsgPerpendicular).c_str(), yn(kOptPerpendicular).c_str(),
                msg(kMsgPoint).c_str(), yn(kOptPoint).c_str(), msg(kMsgConnection).c_str(),
                yn(kOptConnection).c_str(), msg(kMsgLine).c_str(), yn(kOptLine).c_str(), msg(kMsgArc).c_str(),
                yn(kOptArc).c_str());
  return text;
}

std::string firstPrompt(std::uint32_t options) {
  return "\n" + optionPart(options) + " <" + msg(kMsgNextPrompt) + ">: ";
}

std::string nextPrompt(std::uint32_t options, int tail) {
  return "\n" + msg(kMsgUndo) + "; " + optionPart(options) + " <" + msg(tail) + ">: ";
}

void switchSnap(std::uint32_t bit, bool on) {
  switch (bit) {
    case kOptPerpendicular:
      on ? activatePerpOsnap() : deactivatePerpOsnap();
      break;
    case kOptPoint:
      on ? activatePointOsnap() : deactivatePointOsnap();
      break;
    case kOptConnection:
      on ? activateConnectionOsnap() : deactivateConnectionOsnap();
      break;
    default:
      break;
  }
}

// The snap options of a typed code; true when one matched.
void applySnapCodes(PickRunState& state, const std::string& typed) {
  const std::pair<KeywordCode, std::uint32_t> snaps[] = {{KeywordCode::Perpendicular, kOptPerpendicular},
                                                         {KeywordCode::Point, kOptPoint},
                                                         {KeywordCode::Connection, kOptConnection}};
  for (const auto& [code, bit] : snaps) {
    if (typed != keywordCode(code)) continue;
    // The bit is flipped first and the snap then follows its new value, so typing the same code
    // twice restores both.
    state.options ^= bit;
    switchSnap(bit, (state.options & bit) != 0);
  }
}

// Must run before m_pickStep is overwritten, since it saves the old value. A point taken at step 0
// and again at step 3 stores 0 here, and popStep brings it back when step 3 is undone.
void pushStep(CSlopePoint* point) {
  point->m_repicked = true;
  point->m_earlierSteps.push_back(point->m_pickStep);
}

void popStep(CSlopePoint* point) {
  if (!point->m_earlierSteps.empty()) {
    point->m_pickStep = point->m_earlierSteps.back();
    point->m_earlierSteps.pop_back();
  }
  // The mark lasts while an earlier step is stored, so a point picked three times needs each
  // repeat undone before it is cleared.
  if (point->m_earlierSteps.empty()) point->m_repicked = false;
}

// Number, count and the connection under a point taken into the run.
void takeIntoRun(PickRunState& state, CSlopePoint* point, CPickSession* session) {
  // A point without a block reference counts as new. Only new points get a number and, if the
  // setting asks for it, use one up, while pickCounter goes up for every pick. Starting at 5, a
  // new, an existing and a new point leave the numbers 5 and 6, nextNumber 7 and pickCounter 8.
  const bool isNew = !point->hasBlockReference();
  if (isNew) point->setAnnotationText(1, std::to_string(state.nextNumber));
  if (g_settings.IncreasePointNumber && isNew) ++state.nextNumber;
  ++state.pickCounter;
  if (isNew && session && session->hitConnection()) state.connectionOn = session->hitConnection();
}

CSlopePoint* newPointAt(const AcGePoint3d& position) {
  auto* point = new CSlopePoint;
  point->setPosition(position);
  if (CSlopeModel* model = currentModel()) model->m_points.push_back(point);
  return point;
}

// Takes back the splitting of a connection at p: its first two neighbours are joined directly and
// up to two of p's connections are erased. Does nothing unless p has two neighbours and a
// connection.
void rejoin(CSlopePoint* p) {
  CSlopeModel* model = currentModel();
  if (!model || p->m_adjacent.size() < 2 || p->m_connections.empty()) return;
  CSlopePoint* a = p->m_adjacent[0];
  CSlopePoint* b = p->m_adjacent[1];
  auto* c = new CSlopeConnection;
  c->setPoint(0, a->position());
  c->setPoint(1, b->position());
  // For an arc, p becomes the middle point, so the joined arc still passes through the place where
  // it was split.
  if (p->m_connections.front()->isArc()) {
    c->setArc(true);
    c->setArcMidPoint(p->position());
  }
  c->updateDrawing();
  c->m_points = {b, a};
  model->m_connections.push_back(c);
  // The new connection is linked to both neighbours before the halves are erased, because an erase
  // may destroy a point left alone.
  a->m_adjacent.push_back(b);
  b->m_adjacent.push_back(a);
  a->m_connections.push_back(c);
  b->m_connections.push_back(c);
  for (int i = 0; i < 2 && !p->m_connections.empty(); ++i) {
    CSlopeConnection* half = p->m_connections.front();
    // The run's pointers let go of the half before it is erased, so none is left pointing at it.
    forgetRunConnection(half);
    eraseConnection(half);
  }
}

// Whether a straight connection from a to b would run in plan along a
// straight connection the model has, over a stretch of it (not merely
// crossing or touching it): it would lie over that one and its texts.
bool runsAlongConnection(const AcGePoint3d& a, const AcGePoint3d& b) {
  const CSlopeModel* model = currentModel();
  const double tolerance = AcGeContext::gTol.equalPoint();
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  // Two points that meet in plan have no direction to test.
  if (!model || !(length > tolerance)) return false;
  // With a unit direction, the cross products below are distances from the line and the dot
  // products are lengths along it, so both compare directly with the tolerance.
  const double ux = dx / length, uy = dy / length;
  for (const CSlopeConnection* c : model->m_connections) {
    if (c->isArc()) continue;
    const AcGePoint3d& p = c->startPos();
    const AcGePoint3d& q = c->endPos();
    // Both ends on the line through a and b ...
    if (std::fabs(ux * (p.y - a.y) - uy * (p.x - a.x)) > tolerance ||
        std::fabs(ux * (q.y - a.y) - uy * (q.x - a.x)) > tolerance)
      continue;
    // ... and an overlap of some length with the stretch from a to b.
    const double s = ux * (p.x - a.x) + uy * (p.y - a.y);
    const double t = ux * (q.x - a.x) + uy * (q.y - a.y);
    // For a stretch from 0 to 10 and a connection from 8 to 15, the overlap is 10 - 8 = 2 and
    // counts. One from 10 to 15 gives 0: it only touches. Taking the smaller and larger of s and t
    // makes the connection's own direction irrelevant.
    if (std::min(length, std::max(s, t)) - std::max(0.0, std::min(s, t)) > tolerance) return true;
  }
  return false;
}

}  // namespace

// Takes back the last step in one of three ways: by erasing its connection, by removing just the
// point when no connection was made, or by undoing the first point. True comes only from the last
// case and tells pickNextPoint to end the run.
bool undoRunStep(PickRunState& state) {
  CSlopePoint* p = state.currentPoint;
  if (!p) return false;
  // Both flags are read now because popStep can clear the one and the erase can destroy the point.
  const bool split = p->m_split;
  const bool repicked = p->m_repicked;
  if (g_lastConnection && g_pickStep > 0) {
    const bool arc = g_lastConnection->isArc();
    // The mode goes back to that of the connection being undone. One of the two bits is set at a
    // time, so flipping both swaps them.
    if ((state.options & kOptLine) && arc) state.options ^= kOptArc | kOptLine;
    if ((state.options & kOptArc) && !arc) state.options ^= kOptArc | kOptLine;
    if (repicked) popStep(p);
    CSlopeConnection* last = g_lastConnection;
    // Cleared before the erase so that it never points at a destroyed connection.
    g_lastConnection = nullptr;
    // The erase may destroy p (a new point left alone).
    const bool pGoes = !repicked && p->m_connections.size() == 1 && p->m_pickStep == g_pickStep;
    eraseConnection(last);
    state.currentPoint = state.previousPoint;
    state.previousPoint = previousPickedPoint();
    if (split && !repicked && !pGoes) rejoin(p);
    --g_pickStep;
    // A point that was picked again used up no number, so only a new one gives its number back.
    if (!repicked && g_settings.IncreasePointNumber) --state.nextNumber;
    if (repicked && !state.previousPoint) state.previousPoint = p;
    // Looks up the connection of the step before, ready for the next undo. If there is none, that
    // undo goes by the points alone.
    g_lastConnection =
        state.previousPoint ? findConnectionTo(state.currentPoint, state.previousPoint) : nullptr;
    return false;
  }
  if (state.previousPoint) {
    if (repicked) {
      popStep(p);
    } else {
      erasePoint(p);
      if (g_settings.IncreasePointNumber) --state.nextNumber;
    }
    state.currentPoint = state.previousPoint;
    state.previousPoint = previousPickedPoint();
    --g_pickStep;
    return false;
  }
  // From here on only the first point, step 0, can be undone.
  if (p->m_pickStep != 0) return false;
  if (split && !repicked)
    rejoin(p);
  else if (repicked)
    popStep(p);
  else
    erasePoint(p);
  state.currentPoint = nullptr;
  state.undoneToStart = true;
  return true;
}

// Builds the code from the capitals A to Z in a text, in lower case: "POint" gives "po". Without
// capitals the fallback is used. The first five letters are appended, and every later one goes in
// at position 5, ahead of those already there, so "ABCDEFG" gives "abcdegf".
std::string keywordCodeOf(const std::string& text, const char* fallback) {
  std::string code;
  for (char c : text) {
    if (c < 'A' || c > 'Z') continue;
    code.insert(std::min<std::size_t>(code.size(), 5), 1, c);
  }
  if (code.empty()) code = fallback;
  return ov::utf8Lower(code);
}

void buildKeywordCodes() {
  for (std::size_t i = 0; i < 7; ++i)
    g_codes[i] = keywordCodeOf(msg(kKeywordTexts[i].msg), kKeywordTexts[i].fallback);
}

const std::string& keywordCode(KeywordCode code) { return g_codes[static_cast<std::size_t>(code)]; }

CPageCreate* getCreatePage() { return g_createPage; }
CSlopeConnection* getLastConnection() { return g_lastConnection; }
void setLastConnection(CSlopeConnection* connection) { g_lastConnection = connection; }
void setInputDialogRunner(InputDialogRunner runner) { g_inputDialog = runner; }

// Clears the run's pointers to a point that is going away; the point itself is not touched.
void forgetRunPoint(const CSlopePoint* point) {
  if (!g_runState) return;
  if (g_runState->previousPoint == point) g_runState->previousPoint = nullptr;
  if (g_runState->currentPoint == point) g_runState->currentPoint = nullptr;
}

void forgetRunConnection(const CSlopeConnection* connection) {
  // Done even without a run state, since the last connection is kept apart from it.
  if (g_lastConnection == connection) g_lastConnection = nullptr;
  if (g_runState && g_runState->connectionOn == connection) g_runState->connectionOn = nullptr;
}

int setPointSysVar(const char* name, double x, double y, double z) {
  resbuf value{};
  value.restype = RT3DPOINT;
  value.resval.rpoint[0] = x;
  value.resval.rpoint[1] = y;
  value.resval.rpoint[2] = z;
  return acedSetVar(name, &value);
}

int runPickPoints(CPageCreate* page) {
  // Without a main dialog this makes no session; pickFirstPoint then returns false and the run
  // adds nothing.
  hidePaletteForPicking();
  g_createPage = page;
  auto lineJig = std::make_unique<CLineJig>();
  auto previewJig = std::make_unique<CPreviewJig>();
  g_lineJig = lineJig.get();
  g_previewJig = previewJig.get();
  CLayerUnlockList unlocked;
  const CSlopeSettings& s = g_settings;
  for (const auto* layer :
       {&s.SlopeSymbolLayer, &s.DistanceLayer, &s.SlopeLayer, &s.LineLayer, &s.LineLayer2D,
        &s.PointSymbolLayer, &s.PointSymbolLayer2D, &s.PointHeightLayer, &s.PointNameLayer})
    unlocked.unlockAndRemember(CSlopeSettings::layerText(*layer));
  unlocked.unlockAndRemember("0");
  std::string current;
  if (getCurrentLayerName(current)) unlocked.unlockAndRemember(current);

  // The points the run leaves in the drawing: what was undone, and a point
  // that was there before and picked again, are not inserted.
  const std::size_t pointsBefore = currentModel() ? currentModel()->m_points.size() : 0;
  PickRunState state;
  // A run starts with straight lines, and the line or arc choice is not written back at the end,
  // unlike the other options.
  state.options = kOptLine;
  if (s.DrawPointsInOneDirection) state.options |= kOptDirection;
  if (s.PerpendicularOnProjection) state.options |= kOptPerpendicular;
  if (s.Point) state.options |= kOptPoint;
  if (s.Connection) state.options |= kOptConnection;
  state.nextNumber = static_cast<std::int32_t>(s.StartingNumber);
  state.pickCounter = static_cast<std::int32_t>(s.StartingNumber);
  // Holds the step of the last point taken. The first point is step 0, pickNextPoint gives its
  // point g_pickStep + 1, and the loop then counts up to match; an undo counts down.
  g_pickStep = 0;

  if (pickFirstPoint(state)) {
    if (!g_settings.OpenInputDialog) {
      while (pickNextPoint(state)) ++g_pickStep;
    } else if (g_inputDialog && state.currentPoint) {
      // The runner gets its own copy of the first point beside the run state; nothing here deletes
      // that copy.
      auto* copy = new CSlopePoint(*state.currentPoint);
      state.currentPoint->m_pickStep = 0;
      g_inputDialog(state, copy);
    }
  }
  // state is a local, so the shared pointer is dropped before it goes.
  g_runState = nullptr;
  // Steps belong to one run; -1 keeps those of this run from being taken for steps of the next.
  if (CSlopeModel* model = currentModel())
    for (CSlopePoint* point : model->m_points) point->m_pickStep = -1;
  g_settings.DrawPointsInOneDirection = (state.options & kOptDirection) ? 1 : 0;
  g_settings.PerpendicularOnProjection = (state.options & kOptPerpendicular) ? 1 : 0;
  g_settings.Point = (state.options & kOptPoint) ? 1 : 0;
  g_settings.Connection = (state.options & kOptConnection) ? 1 : 0;
  g_lineJig = nullptr;
  g_previewJig = nullptr;
  // A run that named the largest number leaves it as the next start: the
  // next run is told it is taken instead of reading a number out of range.
  if (g_settings.IncreasePointNumber)
    g_settings.StartingNumber = std::min(static_cast<std::uint32_t>(state.nextNumber), kLargestStartNumber);
  restorePaletteAfterPicking();
  g_createPage = nullptr;
  g_lastConnection = nullptr;
  const std::size_t pointsAfter = currentModel() ? currentModel()->m_points.size() : 0;
  // The net change in the model's points; a run that leaves fewer than before reports 0.
  return pointsAfter > pointsBefore ? static_cast<int>(pointsAfter - pointsBefore) : 0;
}

// Asks until a point is taken; cancel or Enter ends the run before it begins. Keywords change the
// options, and the prompt is built again to show them.
bool pickFirstPoint(PickRunState& state) {
  g_lastConnection = nullptr;
  buildKeywordCodes();
  g_runState = nullptr;
  state.connectionOn = nullptr;
  CPickSession* session = getPickSession();
  if (!session) return false;
  for (;;) {
    g_pointPrompt = firstPrompt(state.options);
    session->pickPoint(g_pointPrompt.c_str(), nullptr);
    const int status = session->status();
    if (status == RTCAN || status == RTNONE) return false;
    if (status == RTNORM) break;
    if (status != RTKWORD) continue;
    char typed[512] = {};
    acedGetInput(typed, sizeof typed);
    const std::string code = ov::utf8Lower(typed);
    // Can be switched before any point exists; it takes effect once two points give a direction.
    if (code == keywordCode(KeywordCode::Direction)) state.options ^= kOptDirection;
    applySnapCodes(state, code);
    // Flipping both bits would leave arc mode if it were already on, so the code acts only when
    // the mode differs.
    if (code == keywordCode(KeywordCode::Arc) && !(state.options & kOptArc))
      state.options ^= kOptArc | kOptLine;
    if (code == keywordCode(KeywordCode::Line) && !(state.options & kOptLine))
      state.options ^= kOptArc | kOptLine;
  }
  // Null when no existing point was hit; a new one is then made at the session's last point.
  CSlopePoint* point = session->pickedPoint();
  if (point)
    pushStep(point);
  else
    point = newPointAt(session->lastPoint());
  state.currentPoint = point;
  takeIntoRun(state, point, session);
  point->m_pickStep = 0;
  connectPoints(point, nullptr, state.connectionOn, g_lastConnection, nullptr);
  const AcGePoint3d at = point->position();
  // The host takes LASTPOINT as the base for relative input such as @, so typed offsets start from
  // this point.
  setPointSysVar("LASTPOINT", at.x, at.y, at.z);
  return true;
}

// Takes one more point and returns true, or false to end the run on cancel, Enter or an undone
// first point. After any other undo it goes on asking within the same call.
bool pickNextPoint(PickRunState& state) {
  g_runState = &state;
  state.undoneToStart = false;
  state.connectionOn = nullptr;
  CPickSession* session = getPickSession();
  if (!session || !g_lineJig || !g_previewJig || !state.currentPoint) return false;
  AcGePoint3d picked;
  for (;;) {
    g_pointPrompt = nextPrompt(state.options, kMsgNextPrompt);
    g_arcPrompt = nextPrompt(state.options, kMsgPointOnArcPrompt);
    int status = 0;
    std::string typed;
    const AcGePoint3d from = state.currentPoint->position();
    if (state.options & kOptArc) {
      picked = g_previewJig->acquire(from);
      // The middle point is kept only for the next turn, and only when a keyword came while the
      // end was being asked for. Switching a snap there does not cost the user the middle point.
      g_previewJig->m_keepMiddle = false;
      status = g_previewJig->status();
      if (status == RTKWORD) {
        g_previewJig->m_keepMiddle = g_previewJig->m_stage == 1;
        g_previewJig->keyword(typed);
      }
    } else {
      picked = g_lineJig->acquire(from);
      status = g_lineJig->status();
      if (status == RTKWORD) g_lineJig->keyword(typed);
    }
    if (status == RTKWORD) {
      const std::string code = ov::utf8Lower(typed);
      if (code == keywordCode(KeywordCode::Direction)) {
        if (state.previousPoint && state.currentPoint) {
          state.options ^= kOptDirection;
        } else {
          acutPrintf("\n%s", msg(kMsgLeatTwoPoints).c_str());
        }
      }
      applySnapCodes(state, code);
      // No check of the current mode as in pickFirstPoint: the line drag offers only the arc code
      // and the arc drag only the line code.
      if (code == keywordCode(KeywordCode::Arc)) state.options ^= kOptArc | kOptLine;
      if (code == keywordCode(KeywordCode::Line)) {
        state.options ^= kOptArc | kOptLine;
        g_previewJig->m_keepMiddle = false;
      }
      if (code == keywordCode(KeywordCode::Undo)) {
        g_previewJig->m_keepMiddle = false;
        if (undoRunStep(state)) return false;
        // An undo can also leave no current point, and the next drag needs one to start from.
        if (!state.currentPoint) return false;
      }
      continue;
    }
    if (status == RTERROR) {
      // Say why nothing was taken: another point or a connection stands
      // there in plan at another height.
      std::string refused;
      acutPrintf("\n%s", errText(refused, kErrInvalidPoint).c_str());
      continue;
    }
    if (status == RTCAN || status == RTNONE) return false;
    if (status != RTNORM) continue;
    CSlopePoint* found = nullptr;
    if (session->locatePoint(found, picked)) {
      // Picking the current point again would join it to itself, so the question is repeated.
      if (found->position().isEqualTo(state.currentPoint->position(), g_settings.pointTolerance)) continue;
      // A second connection between the same two points would lie over the
      // first with its own arrow and texts.
      if (g_settings.ConnectPointsWithLines &&
          (findConnectionTo(state.currentPoint, found) ||
           (!(state.options & kOptArc) &&
            runsAlongConnection(state.currentPoint->position(), found->position())))) {
        acutPrintf("\n%s", msg(kMsgAlreadyConnected).c_str());
        continue;
      }
      pushStep(found);
    } else {
      // A point on a connection that ends at the current point would split
      // it and then join the current point to the new one again: a second
      // connection over the half that already joins them.
      const CSlopeConnection* under = session->hitConnection();
      if (g_settings.ConnectPointsWithLines &&
          ((under && std::find(under->m_points.begin(), under->m_points.end(), state.currentPoint) !=
                         under->m_points.end()) ||
           (!(state.options & kOptArc) && runsAlongConnection(state.currentPoint->position(), picked)))) {
        acutPrintf("\n%s", msg(kMsgAlreadyConnected).c_str());
        continue;
      }
      // A new point past the largest number would be named with a number
      // the next session cannot take up: only points already there may
      // still be picked.
      if (g_settings.IncreasePointNumber &&
          state.nextNumber > static_cast<std::int32_t>(kLargestStartNumber)) {
        acutPrintf("\n%s %u",
                   moduleText("CREATE", "StartNumberTooLarge", "The starting number may be at most").c_str(),
                   kLargestStartNumber);
        continue;
      }
      found = newPointAt(picked);
    }
    // The point that was current becomes the start of the new connection. This happens only after
    // every refusal above, so a refused pick leaves the run as it was.
    state.previousPoint = state.currentPoint;
    state.currentPoint = found;
    takeIntoRun(state, found, session);
    // Set after pushStep has saved the earlier step of a point picked again.
    found->m_pickStep = g_pickStep + 1;
    const AcGePoint3d middle = g_previewJig->m_middle;
    connectPoints(found, state.previousPoint, state.connectionOn, g_lastConnection,
                  (state.options & kOptArc) ? &middle : nullptr);
    const AcGePoint3d at = found->position();
    setPointSysVar("LASTPOINT", at.x, at.y, at.z);
    return true;
  }
}
