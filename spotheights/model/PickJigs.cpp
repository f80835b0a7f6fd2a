/*
 * Runs the cursor drags that give a pick run its points. Each drag sets a prompt and then samples
 * the cursor, while the update step redraws a rubber band, an arc or vectors to neighbours. In the
 * line and arc drags the sampler turns input into a status and keyword, which the caller reads
 * after the acquire call. Those two also need the prompts and keyword codes set beforehand, and
 * they look at the run state for the direction option.
 */
#include "spotheights/model/PickJigs.h"

#include <cmath>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ge/EllipticalArc3d.h"
#include "platform/cad/ge/Plane.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr int kLineInputControls = 0xE3;
constexpr int kConnectionInputControls = 0xE2;

// Each sampler's last position: a cursor that did not move answers no-change.
AcGePoint3d g_lineLast, g_middleLast, g_endLast, g_connectionLast;

AcEdJig::DragStatus noChangeTest(AcEdJig::DragStatus result, const AcGePoint3d& sampled, AcGePoint3d& last) {
  if (!sampled.isEqualTo(last)) {
    last = sampled;
    return result;
  }
  // Only a plain point becomes no-change. A keyword, Enter or cancel can arrive with the cursor at
  // rest and must still get through.
  return result == AcEdJig::kNormal ? AcEdJig::kNoChange : result;
}

// The keyword list of a jig: six codes joined by blanks.
std::string joinedCodes(std::initializer_list<KeywordCode> codes) {
  std::string list;
  for (KeywordCode code : codes) {
    if (!list.empty()) list += ' ';
    list += keywordCode(code);
  }
  return list;
}

// The n-th word (1-based) of a blank-separated list.
std::string nthWord(const std::string& list, int n) {
  // With "d p a" and n = 2, the first blank is at 1, so at becomes 2 and the next blank at 3 ends
  // the word "p". A number past the last word gives an empty string.
  std::size_t at = 0;
  for (int i = 1;; ++i) {
    const std::size_t end = list.find(' ', at);
    if (i == n) return list.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) return {};
    at = end + 1;
  }
}

// A sampled end point: refused, moved by the direction option, or taken.
int takeEndPoint(AcGePoint3d& end, const AcGePoint3d& start) {
  if (!validatePointPosition(end, nullptr)) return RTERROR;
  const PickRunState* run = g_runState;
  // The direction runs from the run's previous point through start, so with only one point taken
  // the option has no effect.
  if (run && (run->options & kOptDirection) && run->previousPoint)
    end = directionPoint(run->previousPoint->position(), start, end);
  return RTNORM;
}

// Sets the status and keyword from a drag result that is no point.
bool takeOtherResult(AcEdJig::DragStatus result, const std::string& list, int& status, std::string& keyword) {
  // False means the result was none of these, and status and keyword keep their values.
  if (result >= AcEdJig::kKW1 && result <= AcEdJig::kKW9) {
    // The result's value serves as the word's position, so the order of codes in each sampler's
    // list decides which keyword is reported.
    keyword = nthWord(list, result);
    status = RTKWORD;
    return true;
  }
  if (result == AcEdJig::kNull) {
    status = RTNONE;
    return true;
  }
  if (result == AcEdJig::kCancel) {
    status = RTCAN;
    return true;
  }
  return false;
}

}  // namespace

AcGePoint3d directionPoint(const AcGePoint3d& A, const AcGePoint3d& B, const AcGePoint3d& P) {
  // With A (0,0,0), B (10,0,0) and P (13,4,0) the distance from B is 5 and the result is (15,0,0).
  // A cursor behind B also gives a point beyond it, as the distance has no sign. When A and B meet
  // there is no direction and P is returned as it is.
  const AcGeVector3d along = B - A;
  if (along.length() <= AcGeContext::gTol.equalPoint()) return P;
  return B + along.normal() * P.distanceTo(B);
}

AcEdJig::DragStatus CLineJig::sampler() {
  setUserInputControls(static_cast<UserInputControls>(kLineInputControls));
  const std::string list = joinedCodes({KeywordCode::Direction, KeywordCode::Perpendicular, KeywordCode::Arc,
                                        KeywordCode::Undo, KeywordCode::Point, KeywordCode::Connection});
  setKeywordList(list.c_str());
  AcGePoint3d sampled;
  const DragStatus result = acquirePoint(sampled);
  if (result == kNormal) {
    m_end = sampled;
    m_status = takeEndPoint(m_end, m_start);
  } else {
    takeOtherResult(result, list, m_status, m_keyword);
  }
  // The raw cursor position is compared, not m_end, which the direction option may have moved.
  return noChangeTest(result, sampled, g_lineLast);
}

bool CLineJig::update() {
  m_line->setStartPoint(m_start);
  m_line->setEndPoint(m_end);
  return true;
}

// m_end is returned however the drag ended, so the caller must check status() before using it.
AcGePoint3d CLineJig::acquire(const AcGePoint3d& start) {
  m_line = std::make_unique<AcDbLine>();
  m_start = start;
  setDispPrompt("%s", g_pointPrompt.c_str());
  drag();
  return m_end;
}

AcEdJig::DragStatus CPreviewJig::sampler() {
  setUserInputControls(static_cast<UserInputControls>(kLineInputControls));
  const std::string list = joinedCodes({KeywordCode::Direction, KeywordCode::Perpendicular, KeywordCode::Undo,
                                        KeywordCode::Line, KeywordCode::Point, KeywordCode::Connection});
  setKeywordList(list.c_str());
  // Stage 1 asks for the end point; the code below it asks for the middle point.
  if (m_stage == 1) {
    AcGePoint3d sampled;
    const DragStatus result = acquirePoint(sampled);
    if (result == kCancel || result == kNull) {
      m_status = result == kCancel ? RTCAN : RTNONE;
      return result;
    }
    if (result == kNormal) {
      m_end = sampled;
      m_status = takeEndPoint(m_end, m_start);
    } else {
      takeOtherResult(result, list, m_status, m_keyword);
    }
    return noChangeTest(result, sampled, g_endLast);
  }
  AcGePoint3d sampled;
  const DragStatus result = acquirePoint(sampled, m_start);
  if (result == kCancel || result == kNull) {
    m_status = result == kCancel ? RTCAN : RTNONE;
    // Stage 2 marks a drag that ended while the middle point was being asked for. pickNextPoint
    // keeps the middle only at stage 1, so here it is asked for again.
    m_stage = 2;
    return result;
  }
  if (result == kNormal) {
    m_middle = sampled;
    m_status = RTNORM;
  } else if (takeOtherResult(result, list, m_status, m_keyword)) {
    m_stage = 2;
  }
  return noChangeTest(result, sampled, g_middleLast);
}

bool CPreviewJig::update() {
  if (m_stage == 0) return false;
  return setArcPreview(m_ellipse.get(), m_start, m_end, m_middle);
}

// Runs up to two drags, one for the middle point and one for the end. With m_keepMiddle set the
// first is skipped and the earlier m_middle is used.
AcGePoint3d CPreviewJig::acquire(const AcGePoint3d& start) {
  m_stage = 0;
  m_ellipse = std::make_unique<AcDbEllipse>();
  m_ellipse->setVisibility(AcDb::kInvisible);
  m_start = start;
  if (!m_keepMiddle) {
    setDispPrompt("%s", g_arcPrompt.c_str());
    for (;;) {
      const DragStatus result = drag();
      if (result == kCancel || result == kNull || (result >= kKW1 && result <= kKW9)) return m_end;
      // A middle point on the start gives no arc, so it is asked for again.
      if (!m_middle.isEqualTo(m_start)) break;
      m_stage = 0;
    }
  }
  m_ellipse->setVisibility(AcDb::kVisible);
  m_stage = 1;
  setDispPrompt("%s", g_pointPrompt.c_str());
  while (drag() == kOther) {
  }
  return m_end;
}

bool setArcPreview(AcDbEllipse* ellipse, const AcGePoint3d& S, const AcGePoint3d& E, const AcGePoint3d& M) {
  AcGeCircArc3d plan;
  if (!arcThrough(plan, flatPoint(S), flatPoint(M), flatPoint(E))) return false;
  // The plane holds the sloping chord and a horizontal direction across it, so height changes only
  // along the chord: between ends at 10 and 20, the middle of the chord lies at 15. Projecting the
  // flat circle vertically onto it keeps the plan view. Ends that meet in plan give a zero vector
  // and no preview.
  const AcGeVector3d chord = S - E;
  const AcGeVector3d across = chord.crossProduct(AcGeVector3d::kZAxis);
  if (across.length() == 0.0) return false;
  const AcGePlane plane(S, chord, across);
  std::unique_ptr<AcGeEntity3d> projected = plan.project(plane, AcGeVector3d::kZAxis, AcGeContext::gTol);
  const auto* arc = dynamic_cast<const AcGeEllipArc3d*>(projected.get());
  if (!arc) return false;
  const AcGeVector3d normal = arc->normal().normal();
  const AcGeVector3d major = arc->majorAxis().normal() * arc->majorRadius();
  const double ratio = arc->majorRadius() > 0.0 ? arc->minorRadius() / arc->majorRadius() : 1.0;
  const auto angleOf = [&](const AcGePoint3d& p) {
    return arc->majorAxis().angleTo(p - arc->center(), normal);
  };
  const double start = angleOf(arc->startPoint());
  const double end = angleOf(arc->endPoint());
  return ellipse && ellipse->set(arc->center(), normal, major, ratio, start, end) == Acad::eOk;
}

void drawTempVector(const AcGePoint3d& from, const AcGePoint3d& to, int colour) {
  ads_point a = {from.x, from.y, from.z}, b = {to.x, to.y, to.z};
  ads_point ua, ub;
  if (!acdbWcs2Ucs(a, ua, false) || !acdbWcs2Ucs(b, ub, false)) return;
  if (ua[0] == ub[0] && ua[1] == ub[1] && ua[2] == ub[2]) return;
  acedGrDraw(ua, ub, colour, 0);
}

AcEdJig::DragStatus CConnectionJig::sampler() {
  setUserInputControls(static_cast<UserInputControls>(kConnectionInputControls));
  AcGePoint3d sampled;
  const DragStatus result = acquirePoint(sampled);
  if (result == kNormal) m_current = sampled;
  if (!sampled.isEqualTo(g_connectionLast)) {
    g_connectionLast = sampled;
  } else if (result == kNormal) {
    return kNoChange;
  }
  // Clears the vectors drawn for the last position before update draws the new ones.
  acedRedraw(nullptr, 0);
  return result;
}

bool CConnectionJig::update() {
  for (const AcGePoint3d& neighbour : m_neighbours) drawTempVector(m_current, neighbour);
  return true;
}

// Writes out only when it returns RTNORM; RTERROR means there is no model or no point for the
// block.
int CConnectionJig::acquireFromAdjacentPoints(AcDbObjectId blockId, AcGePoint3d& out, const char* prompt) {
  CSlopeModel* model = currentModel();
  const int index = model ? model->indexOfPoint(blockId) : -1;
  if (index < 0) return RTERROR;
  for (const CSlopePoint* neighbour : model->m_points[static_cast<std::size_t>(index)]->m_adjacent)
    m_neighbours.push_back(neighbour->position());
  if (!dragWithPrompt(prompt)) return RTCAN;
  out = m_current;
  return RTNORM;
}

bool CConnectionJig::dragWithPrompt(const char* prompt) {
  const std::string text = prompt && *prompt
                               ? std::string(prompt)
                               : "\n" + moduleText("EDIT", "Specify_point ", "Specify a point:");
  setDispPrompt("%s", text.c_str());
  const DragStatus result = drag();
  acedRedraw(nullptr, 0);
  // Only a cancel counts as failure; after any other ending m_current is the last position sampled
  // as a point.
  return result != kCancel;
}
