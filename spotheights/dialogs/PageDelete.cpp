/*
 * Lets the user pick points and lines, erases their entities at once and takes their records out
 * of the model at the end of the run. In between, one module-wide state lists the deleted records
 * with the number of their selection, so that a keyword can bring back the latest selection.
 * Control runs from the button through runDeletion to deleteObject and deleteConnection, which
 * erase and record; commitDeletion then unlinks and frees the records. The look-ups must be built
 * before a pick is handled, and the commit comes last because undo still needs the records.
 */
#include "spotheights/dialogs/PageDelete.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/ControlMessages.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// Per record: the selection in which it was deleted, and the mark of a
// record touched by a deletion of this run (a deleted connection, or an end
// point of one).
struct DeletionMarks {
  // Selections of a run are numbered from 1; 0 stands for a record that has not been deleted or
  // has been brought back.
  std::int32_t selection = 0;
  // It is 1 for a touched record and 0 otherwise; isFree tests for exactly 1.
  std::int32_t mark = 0;
};

// The module's one deletion run.
struct DeletionState {
  // The entities of these records are erased already, but the model still holds the records until
  // commitDeletion.
  std::vector<CSlopePoint*> deletedPoints;
  std::vector<CSlopeConnection*> deletedConnections;
  std::int32_t deletionSelection = 0;
  // Both counts belong to the last press of the button. reset leaves them alone, so the commit at
  // the end of a run does not wipe what showResult is to show.
  std::int32_t deletedPointCount = 0;
  std::int32_t deletedLineCount = 0;
  std::unordered_map<const CSlopePoint*, DeletionMarks> pointMarks;
  std::unordered_map<const CSlopeConnection*, DeletionMarks> connectionMarks;
  // Look-ups of the run, so that a pick costs no walk through the model.
  std::unordered_map<AcDbObjectId, CSlopePoint*> pointByBlock;
  std::unordered_map<AcDbObjectId, CSlopePoint*> pointByProjection;
  std::unordered_map<AcDbObjectId, CSlopeConnection*> connectionByCurve;
  // Several connections can share one projection curve, so the curve leads to a list, and picking
  // it deletes them together.
  std::unordered_map<AcDbObjectId, std::vector<CSlopeConnection*>> connectionsByProjection;

  // Forgets the records of a run. The look-ups are not touched here, because index rebuilds them
  // for the next run.
  void reset() {
    deletedPoints.clear();
    deletedConnections.clear();
    pointMarks.clear();
    connectionMarks.clear();
  }
  // Has to run before the picks of a run are looked up, because after a commit the old look-ups
  // still name deleted records. Null ids are left out so that missing entities do not collide
  // under one key. If two records share an id, emplace keeps the first.
  void index(const CSlopeModel& model) {
    pointByBlock.clear();
    pointByProjection.clear();
    connectionByCurve.clear();
    connectionsByProjection.clear();
    for (CSlopePoint* p : model.m_points) {
      if (!p->blockId().isNull()) pointByBlock.emplace(p->blockId(), p);
      if (!p->projectionId().isNull()) pointByProjection.emplace(p->projectionId(), p);
    }
    for (CSlopeConnection* c : model.m_connections) {
      if (!c->lineId().isNull()) connectionByCurve.emplace(c->lineId(), c);
      if (!c->arcId().isNull()) connectionByCurve.emplace(c->arcId(), c);
      if (!c->projectionId().isNull()) connectionsByProjection[c->projectionId()].push_back(c);
    }
  }
};

// The state is created on first use and shared by the page and the keyword callback, which is a
// free function and has no page to ask.
DeletionState& state() {
  static DeletionState s;
  return s;
}

std::string deleteText(const char* key, const char* def) { return moduleText("DELETE", key, def); }

// Erases the object unless it is null or erased already; true when it did.
bool eraseObject(AcDbObjectId id) {
  if (id.isNull()) return false;
  AcDbObject* object = nullptr;
  // An erased object does not open without the extra flag, so a second attempt gives false.
  // Callers record only on true, which keeps a record from being listed twice and then freed twice
  // by commitDeletion.
  if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
  const bool erased = object->erase() == Acad::eOk;
  object->close();
  return erased;
}

// Brings back an erased object; false when it cannot be opened.
bool unerase(AcDbObjectId id) {
  // A missing part is no failure: a point without a projection can still be brought back.
  if (id.isNull()) return true;
  AcDbObject* object = nullptr;
  // The last argument allows an erased object to be opened. An object that turns out not to be
  // erased is left as it is.
  if (acdbOpenObject(object, id, AcDb::kForWrite, true) != Acad::eOk) return false;
  if (object->isErased()) object->erase(false);
  object->close();
  return true;
}

void recordPoint(CSlopePoint* p) {
  DeletionState& s = state();
  s.pointMarks[p].selection = s.deletionSelection;
  s.deletedPoints.push_back(p);
}

void recordConnection(CSlopeConnection* c) {
  DeletionState& s = state();
  s.connectionMarks[c].selection = s.deletionSelection;
  s.deletedConnections.push_back(c);
}

// Asking for the mark of a record that has none adds an entry with 0, so an untouched record reads
// as not deleted.
std::int32_t& markOf(const CSlopePoint* p) { return state().pointMarks[p].mark; }
std::int32_t& markOf(const CSlopeConnection* c) { return state().connectionMarks[c].mark; }

// A point is free once everything around it is deleted in this run.
bool isFree(const CSlopePoint* p) {
  // In a chain A-B-C, deleting line A-B marks the line, A and B. A is then free, as its one
  // neighbour and one line are marked, but B is not, because C and line B-C still read 0. Deleting
  // B-C later frees both B and C. A point with no neighbours and no connections counts as free.
  for (const CSlopePoint* a : p->m_adjacent)
    if (markOf(a) != 1) return false;
  for (const CSlopeConnection* c : p->m_connections)
    if (markOf(c) != 1) return false;
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPageDelete, CPropertyPage)

CPageDelete::CPageDelete() : CPropertyPage(kTemplateId) {
  SetTemplate("", 318, 182);
  AddControl(kGroup, "Button", "Delete points or lines:", WS_VISIBLE | BS_GROUPBOX, 7, 16, 304, 69);
  AddControl(kDeletePoints, "Button", "Delete point(s) or line(s) in drawing",
             WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 16, 34, 117, 14);
  AddControl(kResult, "Static", "0 points and 0 lines deleted", WS_VISIBLE | SS_LEFT, 144, 38, 159, 8);
  AddControl(kDeleteFreePoints, "Button", "Delete free points",
             WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT, 16, 62, 167, 10);
  // The state outlives the page, so a new page starts by dropping records that may be left in it.
  state().reset();
}

BOOL CPageDelete::OnInitDialog() {
  if (!CPropertyPage::OnInitDialog()) return FALSE;
  SetDlgItemText(kGroup, deleteText("DeletePoints", "Delete points or lines:").c_str());
  SetDlgItemText(kDeletePoints,
                 deleteText("DeletePointsBtn", "Delete point(s) or line(s) in drawing").c_str());
  SetDlgItemText(kDeleteFreePoints, deleteText("DeleteFreePoints", "Delete free points").c_str());
  CheckDlgButton(kDeleteFreePoints, g_settings.DeleteFreePts != 0 ? BST_CHECKED : BST_UNCHECKED);
  state().deletedPointCount = state().deletedLineCount = 0;
  showResult();
  return TRUE;
}

void CPageDelete::showResult() {
  char text[600];
  std::snprintf(text, sizeof text, "%d %s %d %s", state().deletedPointCount,
                deleteText("NrPoints", "points and").c_str(), state().deletedLineCount,
                deleteText("NrLines", "lines deleted").c_str());
  SetDlgItemText(kResult, text);
}

BOOL CPageDelete::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kDeletePoints) {
    OnDeletePoints();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kDeleteFreePoints) {
    OnDeleteFreePoints();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// The setting is stored at the click and read by deleteConnection for each connection, so it
// applies to later deletions and does not revisit earlier ones.
void CPageDelete::OnDeleteFreePoints() {
  g_settings.DeleteFreePts = IsDlgButtonChecked(kDeleteFreePoints) == BST_CHECKED ? 1 : 0;
}

void CPageDelete::OnDeletePoints() {
  DeletionState& s = state();
  s.deletedPointCount = s.deletedLineCount = 0;
  hidePalette();
  if (areModuleLayersUnlocked() == 0) {
    std::string text;
    showErrorBox(errText(text, kErrOnLockedLayer));
  } else if (CSlopeModel* model = currentModel()) {
    // The sizes are taken before the run and compared afterwards: 10 points before and 7 after
    // give 3 deleted. The result of runDeletion is not needed for this, since the difference also
    // holds when a run stops early.
    const auto points = static_cast<std::int32_t>(model->m_points.size());
    const auto lines = static_cast<std::int32_t>(model->m_connections.size());
    runDeletion();
    // Net counts: what the keyword took back does not count.
    s.deletedPointCount = points - static_cast<std::int32_t>(model->m_points.size());
    s.deletedLineCount = lines - static_cast<std::int32_t>(model->m_connections.size());
  }
  restorePalette();
  showResult();
}

bool CPageDelete::runDeletion() {
  DeletionState& s = state();
  CSlopeModel* model = currentModel();
  if (!model) return false;
  s.index(*model);
  const std::string select = "\n" + moduleText("EDIT", "PickPtAnntSelect_objects ", "Select objects:");
  const std::string remove = "\n" + moduleText("EDIT", "PickPtAnntRemove_objects ", "Remove objects:");
  const std::string failure =
      "\n" + moduleText("EDIT", "PickPtAnntInvalid_selection  ", "Invalid selection set.");
  const char* prompts[2] = {select.c_str(), remove.c_str()};
  ads_name set = {0, 0};
  // The $ option makes acedSSGet use the two given prompts, one for adding and one for removing.
  // Nothing is erased yet at this point, so a failed selection needs no commit.
  if (acedSSGet("_:$", prompts, nullptr, nullptr, set) != RTNORM) {
    acutPrintf("%s", failure.c_str());
    return false;
  }
  std::int32_t length = 0;
  if (acedSSLength(set, &length) != RTNORM) {
    acutPrintf("%s", failure.c_str());
    acedSSFree(set);
    return false;
  }
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name entity = {0, 0};
    AcDbObjectId id;
    if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
      acutPrintf("%s", failure.c_str());
      acedSSFree(set);
      // What this selection erased leaves the model now, not in some later run.
      commitDeletion();
      return false;
    }
    // The first selection is number 1; the repeated ones below count on from it.
    s.deletionSelection = 1;
    deleteObject(id);
  }
  acedSSFree(set);

  const std::string keyword = deleteText("uNDo ", "uNDo");
  const std::string prompt =
      "\n" + deleteText("Select_objects_or ", "Select objects or") + "[" + keyword + "]:";
  const std::string keywords = keyword + "_" + keyword + "_";
  const char* repeated[2] = {prompt.c_str(), remove.c_str()};
  // The callback in force is kept so that it can be put back after the loop. Between the two
  // settings there is no early return, which a new exit from the loop would have to respect.
  resbuf* (*previous)(const char*) = nullptr;
  acedSSGetKwordCallbackPtr(&previous);
  acedSSSetKwordCallbackPtr(undoLastDeletionSelection);
  // Enter or Esc ends the loop, and the deletions so far are committed in both cases. The keyword
  // is handled inside the call, before the number goes up, so the callback sees the number of the
  // last finished selection: after selection 2 it takes back the 2s and steps to 1, and the next
  // set becomes 2 again.
  while (acedSSGet("_:$:K", repeated, keywords.c_str(), nullptr, set) == RTNORM) {
    ++s.deletionSelection;
    std::int32_t count = 0;
    acedSSLength(set, &count);
    for (std::int32_t i = 0; i < count; ++i) {
      ads_name entity = {0, 0};
      AcDbObjectId id;
      // A bad entry is reported and skipped here, while in the first selection it ends the run.
      if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
        acutPrintf("%s", failure.c_str());
        continue;
      }
      deleteObject(id);
    }
    acedSSFree(set);
  }
  // Other pages' selections must not run this page's undo.
  acedSSSetKwordCallbackPtr(previous);
  commitDeletion();
  return true;
}

// Decides what the picked entity stands for: a point by its block or projection, the connections
// of a projection curve, or a single connection by its own curve. Other entities, and blocks the
// model does not know, are left alone.
void CPageDelete::deleteObject(AcDbObjectId id) {
  DeletionState& s = state();
  AcDbEntity* entity = nullptr;
  // An entity erased earlier in the same run, such as a line whose end point was picked too, no
  // longer opens and is passed over.
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  const bool block = AcDbBlockReference::cast(entity) != nullptr;
  const bool curve = AcDbLine::cast(entity) || AcDbArc::cast(entity) || AcDb3dPolyline::cast(entity);
  // The entity is closed before anything is erased, because eraseObject opens it again for
  // writing.
  entity->close();
  if (block) {
    CSlopePoint* point = nullptr;
    if (const auto it = s.pointByBlock.find(id); it != s.pointByBlock.end()) point = it->second;
    if (const auto it = s.pointByProjection.find(id); !point && it != s.pointByProjection.end())
      point = it->second;
    if (!point) return;
    eraseObject(point->projectionId());
    // Without connections there is no deleteConnection call to erase the block, so it is done
    // here.
    if (point->m_connections.empty()) {
      if (eraseObject(point->blockId())) recordPoint(point);
      return;
    }
    std::vector<AcDbObjectId> curves;
    for (const CSlopeConnection* c : point->m_connections)
      curves.push_back(c->isArc() ? c->arcId() : c->lineId());
    // The block id goes along with each curve. The first call erases and records the point, and
    // later calls find the block gone and delete just their own connection.
    for (AcDbObjectId c : curves)
      if (!deleteConnection(c, point->blockId())) break;
    return;
  }
  if (!curve) return;
  // The projection look-up comes first, as one such curve can stand for several connections. The
  // null point id says that no point was picked, so end points go only if they have become free.
  if (const auto it = s.connectionsByProjection.find(id); it != s.connectionsByProjection.end()) {
    for (CSlopeConnection* c : it->second)
      if (!deleteConnection(c->lineId().isNull() ? c->arcId() : c->lineId(), AcDbObjectId())) break;
    return;
  }
  deleteConnection(id, AcDbObjectId());
}

// Erases a connection's curve with its arrow, texts and projection, and also the given point if
// its block is still live. False makes the caller's loop stop: the curve is unknown, or the
// point's block could not be erased or found.
bool CPageDelete::deleteConnection(AcDbObjectId curveId, AcDbObjectId pointBlockId) {
  DeletionState& s = state();
  const auto found = s.connectionByCurve.find(curveId);
  if (found == s.connectionByCurve.end()) return false;
  CSlopeConnection* connection = found->second;
  markOf(connection) = 1;
  // Both ends are marked before either is tested, because isFree looks at the mark of the
  // neighbour at the other end.
  for (const CSlopePoint* end : connection->m_points) markOf(end) = 1;
  for (CSlopePoint* end : connection->m_points) {
    if (!g_settings.DeleteFreePts || !isFree(end)) continue;
    if (eraseObject(end->blockId())) recordPoint(end);
    eraseObject(end->projectionId());
  }
  for (AcDbObjectId part : {connection->arrowId(), connection->slopeTextId(), connection->distanceTextId(),
                            connection->projectionId()})
    eraseObject(part);
  if (eraseObject(curveId)) recordConnection(connection);
  if (pointBlockId.isNull() || !isLiveEntity(pointBlockId)) return true;
  if (!eraseObject(pointBlockId)) return false;
  const auto point = s.pointByBlock.find(pointBlockId);
  if (point == s.pointByBlock.end()) return false;
  recordPoint(point->second);
  return true;
}

// Makes the run final: the records leave the model's lists, then the links from surviving points
// are cut, and only then are the records freed. After this, undo has nothing left to bring back.
bool CPageDelete::commitDeletion() {
  DeletionState& s = state();
  CSlopeModel* model = currentModel();
  // The sets let each model list be filtered in one pass without searching the deleted records for
  // every entry.
  const std::unordered_set<const CSlopeConnection*> goneConnections(s.deletedConnections.begin(),
                                                                    s.deletedConnections.end());
  const std::unordered_set<const CSlopePoint*> gonePoints(s.deletedPoints.begin(), s.deletedPoints.end());
  if (model) {
    model->m_connections.eraseIf([&](const CSlopeConnection* c) { return goneConnections.count(c) > 0; });
    model->m_points.eraseIf([&](const CSlopePoint* p) { return gonePoints.count(p) > 0; });
  }
  for (CSlopeConnection* c : s.deletedConnections) {
    // An end point may survive its connection, so its pointers to the connection and to the point
    // at the other end must go before those records are freed. The neighbours can only be told
    // apart when both ends are present.
    for (CSlopePoint* end : c->m_points) removeFirst(end->m_connections, c);
    if (c->m_points.size() == 2) {
      removeFirst(c->m_points[0]->m_adjacent, c->m_points[1]);
      removeFirst(c->m_points[1]->m_adjacent, c->m_points[0]);
    }
    c->m_points.clear();
  }
  // The records are released: nothing of the model or the pick run names them.
  if (goneConnections.count(getLastConnection())) setLastConnection(nullptr);
  for (CSlopeConnection* c : s.deletedConnections) delete c;
  for (CSlopePoint* p : s.deletedPoints) delete p;
  s.reset();
  return true;
}

// Runs when the keyword is typed during a selection. Entries with the current number are restored
// and the others kept, then the number goes down, so the next use reaches the selection before.
// The null result adds no entities to the selection in progress.
resbuf* undoLastDeletionSelection(const char*) {
  DeletionState& s = state();
  if (s.deletedPoints.empty() && s.deletedConnections.empty())
    acutPrintf("%s", ("\n" + deleteText("Everything_undone ", "Everything has been undone")).c_str());
  const std::int32_t current = s.deletionSelection;
  std::vector<CSlopePoint*> keptPoints;
  for (std::size_t i = 0; i < s.deletedPoints.size(); ++i) {
    CSlopePoint* p = s.deletedPoints[i];
    if (s.pointMarks[p].selection != current) {
      keptPoints.push_back(p);
      continue;
    }
    s.pointMarks[p].mark = 0;
    // A point that does not open ends the undo here, the number unchanged.
    if (!unerase(p->blockId()) || !unerase(p->projectionId())) {
      keptPoints.insert(keptPoints.end(), s.deletedPoints.begin() + static_cast<std::ptrdiff_t>(i),
                        s.deletedPoints.end());
      s.deletedPoints = keptPoints;
      return nullptr;
    }
    s.pointMarks[p].selection = 0;
  }
  s.deletedPoints = keptPoints;
  std::vector<CSlopeConnection*> keptConnections;
  for (CSlopeConnection* c : s.deletedConnections) {
    if (s.connectionMarks[c].selection != current) {
      keptConnections.push_back(c);
      continue;
    }
    s.connectionMarks[c].mark = 0;
    for (const CSlopePoint* end : c->m_points) markOf(end) = 0;
    // These are the parts that deleteConnection erased; unerase passes over the null ids of parts
    // the connection does not have.
    for (AcDbObjectId part : {c->arcId().isNull() ? c->lineId() : c->arcId(), c->arrowId(), c->slopeTextId(),
                              c->distanceTextId(), c->projectionId()})
      unerase(part);
    s.connectionMarks[c].selection = 0;
  }
  s.deletedConnections = keptConnections;
  --s.deletionSelection;
  return nullptr;
}
