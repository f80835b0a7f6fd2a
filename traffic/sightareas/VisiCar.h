// The car of the sight triangles: the block OVAX_TRF_VISI_CAR (a plan view
// of a passenger car with a direction arrow, base point at the middle of
// its front, pointing in +x), the placement of one car through the host's
// insert command, and the temporary red block reference that stands for a
// placed car while the command runs.
#pragma once

#include <array>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

namespace trf {

inline constexpr const char* kCarBlockName = "OVAX_TRF_VISI_CAR";

// The block's 150 lines as 300 points taken in pairs.
const std::array<AcGePoint3d, 300>& carBlockPoints();

class cVisiCar {
 public:
  virtual ~cVisiCar() = default;

  // Creates the block in the working drawing; false when it was refused.
  static bool CreateCarBlock();
  // The block's id, null when the drawing has none.
  static void GetCarBlockId(AcDbObjectId& id);
  // Lets the user place the car (insertion point, then heading); the car
  // is defined afterwards when it was placed now or before.
  bool InsertCar(const char* prompt);
  void ShowCar(bool show);
  void EraseCar();

  AcGePoint3d carPosition;
  double carRotation = 0.0;
  bool carDefined = false;
  AcDbObjectId carRef;
};

}  // namespace trf
