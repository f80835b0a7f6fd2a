// Dragging: AcEdJig and acedDragGen.
//
// The driver supplies the cursor: each waiting "@drag X,Y[,Z]" is one
// sample. AcEdJig::drag calls the jig's sampler for every sample (its
// acquire call answers the sample at once) and update() when the sampler
// answers kNormal, then draws the jig's entity as transient graphics
// (AcDbEntity::worldDraw into the transcript); when no sample is waiting, the sampler runs once more
// and its acquire call asks at the command line for the final answer: a
// point (kNormal), Enter (kNull, when the input controls accept it), a
// keyword of the jig's list (kKW1 for the first ...), other text (kOther,
// when accepted) or Escape (kCancel). A final kNoChange counts as kNormal.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

class AcDbEntity;

class AcEdJig {
 public:
  enum UserInputControls {
    kGovernedByOrthoMode = 0x0001,
    kNullResponseAccepted = 0x0002,
    kDontEchoCancelForCtrlC = 0x0004,
    kDontUpdateLastPoint = 0x0008,
    kNoDwgLimitsChecking = 0x0010,
    kNoZeroResponseAccepted = 0x0020,
    kNoNegativeResponseAccepted = 0x0040,
    kAccept3dCoordinates = 0x0080,
    kAcceptMouseUpAsPoint = 0x0100,
    kAnyBlankTerminatesInput = 0x0200,
    kInitialBlankTerminatesInput = 0x0400,
    kAcceptOtherInputString = 0x0800,
    kGovernedByUCSDetect = 0x1000,
    kNoZDirectionOrtho = 0x2000,
    kImpliedFaceForUCSChange = 0x4000,
    kUseBasePointElevation = 0x8000,
    kDisableDirectDistanceInput = 0x10000,
  };

  enum DragStatus {
    kModeless = -17,
    kNoChange = -6,
    kCancel = -4,
    kOther = -3,
    kNull = -1,
    kNormal = 0,
    kKW1 = 1,
    kKW2,
    kKW3,
    kKW4,
    kKW5,
    kKW6,
    kKW7,
    kKW8,
    kKW9,
  };

  enum CursorType {
    kNoSpecialCursor = -1,
    kCrosshair = 0,
    kRectCursor,
    kRubberBand,
    kNotRotated,
    kTargetBox,
    kRotatedCrosshair,
    kCrosshairNoRotate,
    kInvisible,
    kEntitySelect,
    kParallelogram,
    kEntitySelectNoPersp,
    kPkfirstOrGrips,
    kCrosshairDashed,
  };

  AcEdJig() = default;
  virtual ~AcEdJig() = default;

  DragStatus drag();
  virtual DragStatus sampler();
  virtual bool update();
  virtual AcDbEntity* entity() const;
  // Appends entity() to the space in use (the drawing owns it afterwards).
  AcDbObjectId append();

  const char* keywordList() const { return keywords_.c_str(); }
  void setKeywordList(const char* list) { keywords_ = list ? list : ""; }
  const char* dispPrompt() const { return prompt_.c_str(); }
  void setDispPrompt(const char* prompt, ...);

  DragStatus acquireString(char* str);
  DragStatus acquirePoint(AcGePoint3d& point);
  DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& base);
  DragStatus acquireDist(double& dist);
  DragStatus acquireDist(double& dist, const AcGePoint3d& base);
  DragStatus acquireAngle(double& angle);
  DragStatus acquireAngle(double& angle, const AcGePoint3d& base);

  CursorType specialCursorType() const { return cursor_; }
  void setSpecialCursorType(CursorType cursor) { cursor_ = cursor; }
  UserInputControls userInputControls() const { return controls_; }
  void setUserInputControls(UserInputControls controls) { controls_ = controls; }

 private:
  enum class Want { Point, Dist, Angle, String };
  DragStatus acquire(Want want, const AcGePoint3d* base, AcGePoint3d* point, double* value, char* text);

  std::string keywords_;
  std::string prompt_;
  CursorType cursor_ = kCrosshair;
  UserInputControls controls_ = static_cast<UserInputControls>(0);
  bool final_ = false;  // the sampler runs for the final answer
  AcGePoint3d sample_;  // the cursor sample being processed
};

// Drags a selection set: scnf gets every cursor sample and fills the
// transform (answering RTNORM to have the set shown transformed, RTNONE to
// leave it). Answers RTNORM with the final point in p, RTNONE for Enter,
// RTKWORD for a keyword or other text (acedGetInput gives it), RTSTR for
// Enter under RSG_NONULL with RSG_OTHER, RTCAN for Escape. acedInitGet
// applies.
int acedDragGen(const ads_name ss, const char* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point p);
