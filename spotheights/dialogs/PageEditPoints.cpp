// The edits of picked points on the EDIT page (CPageEdit): their values in
// the value dialog of their count, one height for several points, and the
// points of a chain between two picked points graded along it.
#include "spotheights/dialogs/PageEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "platform/win/CodePage.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/PageEditParts.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/dialogs/PointGraph.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

using editpage::editText;
using editpage::messageText;

namespace {

// Texts of the page's MSG table entries.
constexpr int kMsgSelectPointsToEdit = 12;
constexpr int kMsgSelectFirst = 21;
constexpr int kMsgSelectSecond = 22;

// The number is a key into the error texts, not into the message table that messageText reads.
void showError(int index) {
  std::string text;
  showErrorBox(errText(text, index));
}

// Only the point snap while points are picked on this page.
void usePointSnap() {
  // The calling methods pair this with restoreSnaps, also when the user leaves the pick early.
  deactivatePerpOsnap();
  activatePointOsnap();
  deactivateConnectionOsnap();
}

// The three snaps as the CREATE settings have them.
void restoreSnaps() {
  // Each line handles just the direction usePointSnap may have changed. It turned the
  // perpendicular and connection snaps off, so they are turned on if wanted; it turned the point
  // snap on, so that one is turned off if unwanted.
  if (g_settings.PerpendicularOnProjection) activatePerpOsnap();
  if (!g_settings.Point) deactivatePointOsnap();
  if (g_settings.Connection) activateConnectionOsnap();
}

// A block that does not open is passed over without a message. The entity has to be closed again
// here, because an object left open for read cannot be opened for write when the point is changed
// later.
void setHighlight(const CSlopePoint* point, bool on) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, point->blockId(), AcDb::kForRead) != Acad::eOk) return;
  on ? entity->highlight() : entity->unhighlight();
  entity->close();
}

// The record is still one of the current model's: a value dialog or a
// height change can merge a point into another and so destroy its record.
bool isModelPoint(const CSlopePoint* point) {
  // The pointer is only compared and never followed, so a record that is already destroyed may be
  // passed in. Without a model the answer is false.
  const CSlopeModel* model = currentModel();
  return model && std::find(model->m_points.begin(), model->m_points.end(), point) != model->m_points.end();
}

// Moves a point; a block inserted anew keeps its place in the remembered pick.
void applyRemembering(CSlopePoint* point, const AcGePoint3d& position) {
  // The id is read first because applyPosition may replace the block. Afterwards the record is
  // looked up in the model before it is touched, since a merge may have destroyed it.
  const AcDbObjectId before = point->blockId();
  point->applyPosition(position);
  if (isModelPoint(point)) previousEditSelection().replaceId(before, point->blockId());
}

// The value dialog over points; afterwards the remembered pick follows the
// blocks the dialog inserted anew.
int runDialogRemembering(const std::vector<CSlopePoint*>& points, bool between, double length) {
  // The old ids must be gathered before the dialog runs; before[i] belongs to points[i], and after
  // the dialog some of those records may be gone.
  std::vector<AcDbObjectId> before;
  for (const CSlopePoint* p : points) before.push_back(p->blockId());
  const int result = runValueDialog(points, between, length);
  for (std::size_t i = 0; i < points.size(); ++i)
    if (isModelPoint(points[i])) previousEditSelection().replaceId(before[i], points[i]->blockId());
  return result;
}

// The keyword of Insert multiple height: adds the points of the last
// Edit-values pick to the selection.
resbuf* addPreviousEditSelection(const char*) {
  // Builds a linked list with one RTENAME buffer per remembered point. While tail is null the new
  // item becomes the head, later ones hang on the item before. With nothing remembered the result
  // is null.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const CSlopePoint* point : previousEditSelection().resolve(currentModel())) {
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, point->blockId()) != Acad::eOk) continue;
    resbuf* item = acutNewRb(RTENAME);
    item->resval.rlname[0] = name[0];
    item->resval.rlname[1] = name[1];
    (tail ? tail->rbnext : head) = item;
    tail = item;
  }
  return head;
}

// The length of a chain step in plan: along the arc of an arc connection,
// else straight.
double stepLength(CSlopePoint* a, CSlopePoint* b) {
  // Both heights are set to zero so that slopes do not lengthen the step: (0,0,5) to (3,4,9)
  // counts as 5, not about 6.4.
  AcGePoint3d p = a->position(), q = b->position();
  p.z = q.z = 0.0;
  const CSlopeConnection* connection = commonConnection(a, b);
  double length = 0.0;
  // Points without a common connection, straight connections and arcs whose length cannot be found
  // all fall through to the straight distance.
  if (connection && connection->isArc() && CSlopeCalc().pathLength(connection->arcId(), p, q, length))
    return length;
  return p.distanceTo(q);
}

void highlightChain(const std::vector<CSlopePoint*>& chain, bool on) {
  // Runs once before the value dialog and once after the heights are changed, so each record is
  // checked against the model before use; the second run may meet points that were merged away.
  for (std::size_t k = 0; k < chain.size(); ++k) {
    if (!isModelPoint(chain[k])) continue;
    setHighlight(chain[k], on);
    // The last point has no following connection: a chain of four points has at most three
    // connections to light.
    if (k + 1 == chain.size() || !isModelPoint(chain[k + 1])) continue;
    if (CSlopeConnection* c = findConnectionTo(chain[k], chain[k + 1]))
      on ? c->highlight() : c->unhighlight();
  }
}

}  // namespace

// ---------------------------------------------------------------- Edit values

void CPageEdit::OnEditValues() {
  // Checked before the snaps are changed, so this early return has nothing to restore.
  if (areModuleLayersUnlocked() == 0) {
    showError(kErrOnLockedLayer);
    return;
  }
  usePointSnap();
  editPickedPoints();
  restoreSnaps();
}

// m_picked holds bare pointers only for the length of this call: it is emptied before the pick and
// again once the highlights are off.
void CPageEdit::editPickedPoints() {
  hidePaletteForPicking();
  m_picked.clear();
  if (!pickPointsToEdit(m_picked)) {
    restorePaletteAfterPicking();
    return;
  }
  // Has to come before the dialog: runDialogRemembering swaps changed block ids in this memory, so
  // the new pick must already be there.
  previousEditSelection().remember(m_picked);
  restoreSnaps();
  runDialogRemembering(m_picked, false, 0.0);
  restorePaletteAfterPicking();
  for (const CSlopePoint* p : m_picked)
    if (isModelPoint(p)) setHighlight(p, false);
  // The records may go with the next change of the drawing.
  m_picked.clear();
}

// Picks until three different points are held. An empty answer ends the loop early and keeps what
// was picked, a cancel drops it, and the keyword for the previous pick replaces it. The result is
// false when no point is left.
bool CPageEdit::pickPointsToEdit(std::vector<CSlopePoint*>& picked) {
  CPickSession* session = getPickSession();
  if (!session) return false;
  const std::string prompt = messageText(kMsgPrev) + "; " + messageText(kMsgSelectPointsToEdit);
  bool cancelled = false;
  while (picked.size() < 3) {
    session->pickPoint(prompt.c_str(), nullptr);
    const int status = session->status();
    if (status == RTNORM && session->pickedPoint()) {
      CSlopePoint* point = session->pickedPoint();
      setHighlight(point, true);
      // Points are compared by block id, so picking one twice does not use up a place: A, A, B
      // leaves two points and the loop asks for a third.
      const bool known = std::any_of(picked.begin(), picked.end(),
                                     [&](const CSlopePoint* p) { return p->blockId() == point->blockId(); });
      if (!known) picked.push_back(point);
      continue;
    }
    if (status == RTCAN || status == RTNONE) {
      cancelled = status == RTCAN;
      break;
    }
    if (status == RTKWORD && session->previousRequested()) {
      // The picks made so far are given up for the remembered ones, so their highlight has to go
      // first.
      for (const CSlopePoint* p : picked) setHighlight(p, false);
      picked = previousEditSelection().resolve(currentModel());
      return !picked.empty();
    }
    showError(kErrInvalidPoint);
  }
  if (cancelled) {
    for (const CSlopePoint* p : picked) setHighlight(p, false);
    picked.clear();
  }
  return !picked.empty();
}

void CPageEdit::OnEditPreviousSelection() {
  // Looked up anew on each call, since remembered points may have been deleted meanwhile. With
  // none left, the method returns before the palette is hidden.
  const std::vector<CSlopePoint*> points = previousEditSelection().resolve(currentModel());
  if (points.empty()) return;
  hidePaletteForPicking();
  runDialogRemembering(points, false, 0.0);
  restorePaletteAfterPicking();
}

// ------------------------------------------------------ Insert multiple height

void CPageEdit::OnInsertMultipleHeight() {
  if (!m_newHeight.takeTyped()) return;
  const double height = m_newHeight.value();
  hidePalette();
  if (areModuleLayersUnlocked() == 0) {
    showError(kErrOnLockedLayer);
  } else {
    const std::string select = "\n" + editText("PickPtAnntSelect_objects ", "Select objects:");
    const std::string remove = "\n" + editText("PickPtAnntRemove_objects ", "Remove objects:");
    const std::string invalid = "\n" + editText("PickPtAnntInvalid_selection  ", "Invalid selection set.");
    const char* prompts[2] = {select.c_str(), remove.c_str()};
    // The editor has one keyword callback for all selections. The one in force is saved and put
    // back right after the selection, so that later selections do not call
    // addPreviousEditSelection.
    resbuf* (*previous)(const char*) = nullptr;
    acedSSGetKwordCallbackPtr(&previous);
    acedSSSetKwordCallbackPtr(addPreviousEditSelection);
    ads_name set = {0, 0};
    // With ":$" the second argument carries the select and remove prompts, and with ":K" the third
    // carries the keywords that are answered by the callback.
    const int status = acedSSGet("_:$:K", prompts, "pREVious_pREVious", nullptr, set);
    acedSSSetKwordCallbackPtr(previous);
    std::int32_t length = 0;
    if (status == RTNORM && acedSSLength(set, &length) == RTNORM) {
      for (std::int32_t i = 0; i < length; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        // One entry that cannot be read is reported and skipped; the rest of the selection is
        // still handled.
        if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
          acutPrintf("%s", invalid.c_str());
          continue;
        }
        // The point is looked up by id in each pass instead of beforehand, because changing one
        // height can merge points and destroy records. Selected objects that are no points of the
        // model are passed over silently.
        CSlopeModel* model = currentModel();
        CSlopePoint* point = model ? model->findPointByBlockId(id) : nullptr;
        if (!point) continue;
        AcGePoint3d position = point->position();
        position.z = height;
        applyRemembering(point, position);
      }
    }
    if (status == RTNORM) acedSSFree(set);
  }
  restorePalette();
  g_settings.NewHeight = height;
}

// ---------------------------------------------------- Edit points in between

void CPageEdit::OnEditPointsBetween() {
  usePointSnap();
  hidePaletteForPicking();
  CPickSession* session = getPickSession();
  const std::string prompts[2] = {messageText(kMsgSelectFirst) + " ", messageText(kMsgSelectSecond) + " "};
  CSlopePoint* ends[2] = {nullptr, nullptr};
  // One end: true with the point, false when the user left.
  const auto pickEnd = [&](int which) {
    for (;;) {
      session->pickPoint(prompts[which].c_str(), nullptr);
      const int status = session->status();
      if (status == RTNORM && session->pickedPoint()) {
        ends[which] = session->pickedPoint();
        setHighlight(ends[which], true);
        return true;
      }
      if (status == RTCAN || status == RTNONE) return false;
      showError(kErrInvalidPoint);
    }
  };
  std::vector<CSlopePoint*> chain;
  for (;;) {
    // A missing session counts as leaving. When the second pick is left, only the first end is lit
    // and needs its highlight taken back.
    const bool first = session && pickEnd(0);
    if (!first || !pickEnd(1)) {
      if (first) setHighlight(ends[0], false);
      restorePaletteAfterPicking();
      restoreSnaps();
      return;
    }
    CPointGraph graph;
    // Ends with no path between them are reported and unlit, and the loop starts again from the
    // first end.
    if (graph.shortestPath(currentModel()->m_points, ends[0]->blockId(), ends[1]->blockId(), chain)) break;
    showError(kErrEditBetweenError);
    setHighlight(ends[0], false);
    setHighlight(ends[1], false);
  }
  restoreSnaps();
  highlightChain(chain, true);
  char typed[kAdsMaxInput + 1];
  // Holds the command here so the user can look at the highlighted chain before the dialog opens;
  // the answer itself is not used.
  acedGetKword("\nPress any key", typed);

  // Lengths along the chain from its first point.
  std::vector<double> sums(chain.size(), 0.0);
  // Steps of 3, 4 and 5 give the sums 0, 3, 7 and 12, with 12 as the total.
  for (std::size_t k = 1; k < chain.size(); ++k) sums[k] = sums[k - 1] + stepLength(chain[k - 1], chain[k]);
  const double total = sums.back();

  const int result = runDialogRemembering({ends[0], ends[1]}, true, total);
  // A chain without plan length has no grade: its inner points stay.
  const bool ends_kept = isModelPoint(chain.front()) && isModelPoint(chain.back());
  if (result == IDOK && chain.size() >= 3 && total > 0.0 && ends_kept) {
    // Read after the dialog, so that the grade runs between the heights just entered.
    const AcGePoint3d s = chain.front()->position();
    const AcGePoint3d e = chain.back()->position();
    for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
      CSlopePoint* p = chain[k];
      // Checked in each pass, because moving an earlier inner point may have merged this one away.
      if (!isModelPoint(p)) continue;
      const AcGePoint3d at = p->position();
      if (at.isEqualTo(s) || at.isEqualTo(e) || s.isEqualTo(e)) continue;
      // Plan position stays and only the height is interpolated. With ends at 100 and 112 and a
      // total of 12, the inner points at 3 and 7 get 103 and 107.
      applyRemembering(p, AcGePoint3d(at.x, at.y, s.z + (e.z - s.z) * sums[k] / total));
    }
  }
  highlightChain(chain, false);
  restorePaletteAfterPicking();
}

int runValueDialog(const std::vector<CSlopePoint*>& points, bool between, double betweenLength) {
  // The count picks the template, two points taking templates[1], so this check keeps the index
  // within the three entries.
  if (points.empty() || points.size() > 3) return IDCANCEL;
  const UINT templates[] = {CPageEdit::kOnePointTemplate, CPageEdit::kTwoPointTemplate,
                            CPageEdit::kThreePointTemplate};
  CEditDlg dialog(templates[points.size() - 1]);
  for (std::size_t i = 0; i < points.size(); ++i) dialog.m_points[i] = points[i];
  dialog.m_between = between;
  dialog.m_betweenLength = betweenLength;
  return static_cast<int>(dialog.DoModal());
}
