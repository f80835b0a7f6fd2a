// The drags of a pick run: a rubber band to the next point (CLineJig), an
// arc through a middle point (CPreviewJig), and temporary vectors to the
// neighbours of a point placed again (CConnectionJig). The samplers carry
// out the run's direction option, refuse positions the model rejects and
// turn the run's keyword codes into keyword results.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/Jig.h"

class CLineJig : public AcEdJig {
 public:
  CLineJig() = default;
  ~CLineJig() override = default;
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override { return m_line.get(); }

  AcGePoint3d acquire(const AcGePoint3d& start);
  int status() const { return m_status; }
  void keyword(std::string& out) const { out = m_keyword; }

 private:
  std::unique_ptr<AcDbLine> m_line;
  int m_status = 0;
  std::string m_keyword;
  AcGePoint3d m_start;
  AcGePoint3d m_end;
};

class CPreviewJig : public AcEdJig {
 public:
  CPreviewJig() = default;
  ~CPreviewJig() override = default;
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override { return m_ellipse.get(); }

  AcGePoint3d acquire(const AcGePoint3d& start);
  int status() const { return m_status; }
  void keyword(std::string& out) const { out = m_keyword; }

  AcGePoint3d m_middle;
  bool m_keepMiddle = false;
  int m_stage = 0;

 private:
  std::unique_ptr<AcDbEllipse> m_ellipse;
  AcGePoint3d m_start;
  AcGePoint3d m_end;
  int m_status = 0;
  std::string m_keyword;
};

class CConnectionJig : public AcEdJig {
 public:
  CConnectionJig() = default;
  ~CConnectionJig() override = default;
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override { return const_cast<AcDbPolyline*>(&m_preview); }

  // The prompt is the caller's ("Select point:" of the value dialogs), or
  // the module's "Specify a point:" when none is given.
  int acquireFromAdjacentPoints(AcDbObjectId blockId, AcGePoint3d& out, const char* prompt = nullptr);
  bool dragWithPrompt(const char* prompt = nullptr);

 private:
  std::vector<AcGePoint3d> m_neighbours;
  AcDbPolyline m_preview;
  AcGePoint3d m_current;
};

// The arc preview: the ellipse whose plan view is the arc through start,
// middle and end and whose height grows linearly along the chord.
bool setArcPreview(AcDbEllipse* ellipse, const AcGePoint3d& start, const AcGePoint3d& end,
                   const AcGePoint3d& middle);
// A temporary vector between two world points in the colour (a colour
// index), drawn in user coordinates; nothing when a conversion fails or the
// two points meet.
void drawTempVector(const AcGePoint3d& from, const AcGePoint3d& to, int colour = 2);
// The direction point: beyond current on the line from previous through
// current, at the distance of sampled from current.
AcGePoint3d directionPoint(const AcGePoint3d& previous, const AcGePoint3d& current,
                           const AcGePoint3d& sampled);
