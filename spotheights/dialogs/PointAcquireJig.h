// The drag with which the three-point value dialog picks a new position or
// height for one of its points. The three points stand in one vertical
// plane; the cursor is projected onto that plane, the moving point is kept
// from passing its neighbours, yellow rubber lines join it to them and a
// green cross marks it.
#pragma once

#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/Jig.h"
#include "platform/cad/ge/Plane.h"

class CPointAcquireJig : public AcEdJig {
 public:
  // How the cursor becomes the picked point.
  enum Mode {
    kAlongLine = 1,  // plan position on the plane, the point's own height
    kInPlane = 2,    // plan position and height on the plane
    kHeight = 3,     // the point's own plan position, the height on the plane
  };

  CPointAcquireJig() = default;
  ~CPointAcquireJig() override = default;

  // Lets the user move point `target` (1..3) of p1, p2, p3: RTNORM with the
  // picked point in out, RTCAN when cancelled, RTERROR (out unchanged) when
  // the points do not stand in a vertical plane with p2 strictly between the
  // others in plan, or target or mode is not 1..3.
  int acquire(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, int target, int mode,
              AcGePoint3d& out);

  DragStatus sampler() override;
  bool update() override;
  // An empty polyline, never added to a drawing: the drag itself shows
  // nothing, the rubber lines and the cross are temporary vectors.
  AcDbEntity* entity() const override { return const_cast<AcDbPolyline*>(&m_nothing); }

 private:
  void run();
  // The cursor onto the plane: orthogonally when the plane is seen nearly
  // edge-on, else along the view direction.
  AcGePoint3d projectCursor() const;
  void sampleAlongLine();
  void sampleInPlane();
  void sampleHeight();
  // Keeps the current point from passing the moving point's neighbours in
  // plan.
  void clampToNeighbours();
  const AcGePoint3d& movingPoint() const;
  void drawRubberLines() const;

  AcDbPolyline m_nothing;
  AcGePoint3d m_current;
  AcGePoint3d m_cursor;
  AcGePoint3d m_p1, m_p2, m_p3;
  AcGeVector3d m_viewDir;
  AcGeVector3d m_crossAxis;
  AcGePlane m_plane;
  bool m_cancelled = false;
  int m_target = 0;
  int m_mode = 0;
};
