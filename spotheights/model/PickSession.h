// Picking in the drawing while the main dialog is hidden: the pick session
// (what was picked last, the existing point and the connection found
// there, PDMODE to restore), and the two network changes a picked point
// makes: connecting it to the previous point and splitting the connection
// it lies on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

class CSlopePoint;
class CSlopeConnection;

class CPickSession {
 public:
  // With display mode 98 the session shows the point block's point while
  // it lives (only for the block "OVAX_SLO_POINT"); -1 changes nothing.
  explicit CPickSession(int displayMode);
  ~CPickSession() { restorePdmode(); }
  CPickSession(const CPickSession&) = delete;
  CPickSession& operator=(const CPickSession&) = delete;

  void restorePdmode();
  int status() const { return m_status; }
  AcGePoint3d lastPoint() const { return m_lastPoint; }
  CSlopePoint* pickedPoint() const { return m_foundPoint; }
  CSlopeConnection* hitConnection() const { return m_connectionUnder; }
  AcDbObjectId hitLine() const { return m_hitLine; }
  bool previousRequested() const { return m_previousRequested; }

  // Asks for a position (dragging the moved point's neighbours when one is
  // given) and resolves it; true when the status is RTNORM.
  bool pickPoint(const char* prompt, CSlopePoint* moved);
  // Resolves a position; true when an existing point lies there.
  bool locatePoint(CSlopePoint*& point, const AcGePoint3d& position);

 private:
  void resolve(double polylineTolerance, CSlopePoint** found);

  bool m_previousRequested = false;
  AcGePoint3d m_lastPoint;
  AcDbObjectId m_foundBlock;
  AcDbObjectId m_hitLine;
  CSlopePoint* m_foundPoint = nullptr;
  CSlopeConnection* m_connectionUnder = nullptr;
  std::int32_t m_status = 0;
  std::int32_t m_savedPdmode = -1;
};

// The one-letter code of the MSG text Prev, in lower case.
std::string previousKeywordCode();

void connectPoints(CSlopePoint* point, CSlopePoint* previous, CSlopeConnection* split,
                   CSlopeConnection*& created, const AcGePoint3d* arcMiddle);
// Inserts a point into a connection: the connection becomes two.
bool splitConnectionAt(CSlopePoint* point, CSlopeConnection* connection);
