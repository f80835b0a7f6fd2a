// Object snaps: custom snap modes with their protocol classes, and the
// custom-snap manager. The host's snap modes and masks are the database's
// (platform/cad/db/OsnapMode.h).
//
// A custom mode names a protocol class (an AcDbCustomOsnapInfo subclass);
// modules attach implementations of it to entity classes as protocol
// extensions. When a point is picked with the mode in force the host asks,
// for every entity under the aperture, the extension found for the entity's
// class (or its nearest parent) for snap points, takes the one nearest to
// the pick and draws the mode's glyph there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/OsnapMode.h"
#include "platform/cad/db/RxClass.h"
#include "platform/cad/ed/Gi.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Point3d.h"

class AcDbEntity;
class AcGeCurve3d;

class AcDbCustomOsnapInfo : public AcRxObject {
  OV_RX_DECLARE(AcDbCustomOsnapInfo)

 public:
  virtual Acad::ErrorStatus getOsnapInfo(AcDbEntity* pickedObject, std::intptr_t gsSelectionMark,
                                         const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                         const AcGeMatrix3d& viewXform, std::vector<AcGePoint3d>& snapPoints,
                                         AcDbIntArray& geomIdsForPts, std::vector<AcGeCurve3d*>& snapCurves,
                                         AcDbIntArray& geomIdsForLines) = 0;
};

class AcDbCustomOsnapMode {
 public:
  virtual ~AcDbCustomOsnapMode() = default;
  virtual const char* localModeString() const = 0;
  virtual const char* globalModeString() const = 0;
  virtual const AcRxClass* entityOsnapClass() const = 0;
  virtual AcGiGlyph* glyph() const = 0;
  virtual const char* tooltipString() const = 0;
};

class AcDbCustomOsnapManager {
 public:
  static AcDbCustomOsnapManager& instance();

  // eDuplicateKey when a mode with the same global string is there.
  Acad::ErrorStatus addCustomOsnapMode(AcDbCustomOsnapMode* mode);
  Acad::ErrorStatus removeCustomOsnapMode(AcDbCustomOsnapMode* mode);
  // Switches a mode on for running snaps by a case-insensitive prefix of
  // its global string (with or without the leading '_'); eKeyNotFound when
  // no mode matches.
  Acad::ErrorStatus activateOsnapMode(const char* modeStr);
  Acad::ErrorStatus deactivateOsnapMode(const char* modeStr);
  bool modeIsActive(const char* modeStr) const;
  // The marker size in pixels (the host's APERTURE-like glyph size).
  int osnapGlyphSize() const { return 10; }

  // Project: the registered modes and whether each runs.
  struct Entry {
    AcDbCustomOsnapMode* mode;
    bool active;
  };
  const std::vector<Entry>& ovModes() const { return modes_; }
  // The registered mode a typed snap name stands for (local or global
  // string, case-insensitive), or null.
  AcDbCustomOsnapMode* ovModeForName(const std::string& typed) const;
  void ovClear() { modes_.clear(); }

 private:
  Entry* find(const char* modeStr);
  std::vector<Entry> modes_;
};

AcDbCustomOsnapManager* acdbCustomOsnapManager();

// Finds the snap point of one mode ("end", "_mid", "ins", a custom mode
// string ...) at a point: RTNORM and the point, RTERROR when nothing under
// the aperture gives one, RTREJ for an unknown mode.
int acedOsnap(const double pt[3], const char* mode, double result[3]);
