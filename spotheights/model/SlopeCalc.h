// Slope arithmetic: the four slope units, parsing of typed numbers, plan and
// 3D distances, lengths along arc connections, slopes and heights at a
// length, and the number formats of the texts.
#pragma once

#include <string>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

class CSlopePoint;

class CSlopeCalc {
 public:
  // When not 0, replaces every length the operations compute.
  double m_fixedLength = 0.0;

  bool distance(AcGePoint3d p1, AcGePoint3d p2, double& out) const;
  double planDistance(const AcGePoint3d& p1, const AcGePoint3d& p2) const;
  // The whole text must be a decimal number; the empty text is 0.
  static bool parseDouble(const std::string& text, double& out);
  static bool parseValue(const std::string& text, double& out) { return parseDouble(text, out); }
  // A typed slope in the SlopeType unit, as a ratio.
  static bool parseSlope(const std::string& text, double& ratio);
  bool pathLength(AcDbObjectId curveId, const AcGePoint3d& p1, const AcGePoint3d& p2, double& out) const;
  bool slopeOf(const AcGePoint3d& p1, const AcGePoint3d& p2, double& out, AcDbObjectId curveId) const;
  bool partOfRise(const AcGePoint3d& p1, const AcGePoint3d& p2, bool upward, double& out,
                  AcDbObjectId curveId) const;
  double heightAtLength(AcGePoint3d p1, AcGePoint3d& p2, double slope, bool falling,
                        AcDbObjectId curveId) const;
  double heightAtLengthDir(AcGePoint3d p1, AcGePoint3d& p2, double slope, AcDbObjectId curveId) const;
  bool slopeBetweenPoints(CSlopePoint* a, CSlopePoint* b, double& out) const;

 private:
  double lengthForSlope(const AcGePoint3d& flat1, const AcGePoint3d& flat2, AcDbObjectId curveId) const;
};

bool heightDifference(const CSlopePoint& a, const CSlopePoint& b, double& out);
bool deltaH(const AcGePoint3d& p1, const AcGePoint3d& p2, double& out);
bool slopeFromDisplay(double value, double& ratio);
void slopeToDisplay(double ratio, double& value);
// Moves b along the plan line from a through b to where its height
// difference to a makes the slope (by its size); false, b unchanged, when
// there is no such place off a (b on a in plan, a zero slope, a level pair).
bool fitYToSlope(const AcGePoint3d& a, AcGePoint3d& b, double slope);
void formatNumber(double value, std::string& out, int decimals, char separator = '.');
void formatDistance(double value, std::string& out);
void formatSlope(double ratio, std::string& out, int decimals);
void slopeUnitLabel(std::string& out, unsigned unit);
