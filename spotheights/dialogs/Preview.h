// The situation picture of the value dialogs (control 3220): one point, or
// two or three points as a longitudinal section (plan distance across,
// height up), white on black: markers with names above and heights below,
// the segments with a slope arrow pointing downhill and their slope and
// distance texts. Painted only through the owner-draw call.
#pragma once

#include <array>
#include <string>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/mfc/Button.h"

class CDC;
class CSlopePoint;

class CPreview : public CButton {
  DECLARE_DYNAMIC(CPreview)
 public:
  // A station (plan distance from the first point) and a height.
  struct ProfilePoint {
    double station = 0.0;
    double height = 0.0;
  };

  CPreview();

  void setPointCount(int n) { pointCount = n; }
  // The position of point i (0 to 2), which thereby counts as known.
  void setPoint(int i, const double* x, const double* y, const double* z);
  void setPointMask(int mask) { pointMask = mask; }
  void setPointName(int i, const std::string& text);
  void setPointRecord(int i, CSlopePoint* record);
  // The arc of the connection of points i and i+1 when it is one, else null.
  AcDbObjectId connectionId(int i) const;

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  // The profile points' places in an area of w x h pixels: 80 % of the
  // width and 70 % of the height, centred; with three points the middle one
  // keeps 90 pixels from its neighbours where it can.
  static std::array<POINT, 3> mapProfile(const std::array<ProfilePoint, 3>& profile, int count, int w, int h);

  int markerSize = 10;
  int shaftPercent = 60;
  double shaftOffset = 10.0;
  double headLength = 20.0;
  int headHalfWidth = 5;
  bool givenDistance = false;
  double givenDistanceValue = 0.0;
  int pointMask = 0;
  std::array<std::string, 3> names;
  int pointCount = 1;
  std::array<std::string, 2> slopeTexts{"0.00%", "0.00%"};
  std::array<std::string, 2> distanceTexts{"1.00", "1.00"};
  std::array<ProfilePoint, 3> profile{};
  std::array<AcGePoint3d, 3> positions{AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)};
  std::array<CSlopePoint*, 3> pointRecords{};

 private:
  void computeProfile();
  void drawPointMarker(CDC& dc, int x, int y, int point) const;
  static void drawWhiteLine(CDC& dc, POINT a, POINT b);
  static void drawBrokenLine(CDC& dc, POINT p, POINT q);
  // Draws the shaft and the two texts of a segment; the shaft's ends back.
  std::array<POINT, 2> drawSegmentLabels(CDC& dc, POINT p, POINT q, const std::string& slope,
                                         const std::string& distance) const;
  void drawArrowHead(CDC& dc, POINT a, POINT b, int segment) const;
  void updateDistanceText(int segment);
  void updateSlopeText(int segment);
};
