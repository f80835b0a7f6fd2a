// The spot heights of one drawing in memory (CSlopeModel): its points and
// connections with their links, searches by entity and position, the erase
// operations and the check of a new point position. The model of the
// current document is the current model.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"
#include "spotheights/model/IndexedList.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"

class CSlopeModel {
 public:
  CSlopeModel() = default;
  CSlopeModel(const CSlopeModel&) = delete;
  CSlopeModel& operator=(const CSlopeModel&) = delete;
  // Frees the lists only; the owner clears the model first.
  ~CSlopeModel() = default;

  CSlopePoint* findPointByBlockId(AcDbObjectId id) const;
  int indexOfPoint(AcDbObjectId blockId) const;
  int indexOfConnection(AcDbObjectId arrowId) const;
  int indexOfConnectionByLine(AcDbObjectId curveId) const;
  int findPointByProjection(AcDbObjectId id, std::string& role) const;
  int findConnectionByEntity(AcDbObjectId id, std::string& role) const;
  bool clear();
  void removeIncompleteConnections();

  // Removes the point (by block reference id) or connection (by arrow id)
  // from its list and destroys it; nothing when it is not there.
  void destroyPoint(CSlopePoint* point);
  void destroyConnection(CSlopeConnection* connection);

  // Regenerates the extended data of every point and connection.
  bool writeModelXData();
  // Fills the empty model from model space of the working drawing.
  bool rebuildModel();

  // In the order they were added; look-ups by position go through the
  // lists' index and answer as a walk in this order would.
  IndexedList<CSlopePoint> m_points;
  IndexedList<CSlopeConnection> m_connections;
};

// The module-wide pick step of the running pick run.
extern int g_pickStep;

// The current model (of the current document's data), or null.
CSlopeModel* currentModel();

CSlopeConnection* findConnectionTo(CSlopePoint* a, CSlopePoint* b);
CSlopeConnection* commonConnection(CSlopePoint* a, CSlopePoint* b);
CSlopePoint* previousPickedPoint();
bool eraseConnection(CSlopeConnection* connection);
bool erasePoint(CSlopePoint* point);
bool validatePointPosition(const AcGePoint3d& position, const CSlopePoint* self);

// Removes the first (or last) occurrence of an entry from a list (a
// vector or one of the model's indexed lists).
template <class List, class T>
bool removeFirst(List& list, const T* item) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == item) {
      list.erase(it);
      return true;
    }
  return false;
}
template <class T>
bool removeLast(std::vector<T*>& list, const T* item) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (*it == item) {
      list.erase(std::next(it).base());
      return true;
    }
  return false;
}
