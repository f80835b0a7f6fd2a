// Interim: picks are taken as they are until object snaps are in place.
#include "platform/cad/ed/PointInput.h"

namespace ov::pointinput {

std::optional<input::Point3> resolve(const InputAnswer& pick, int) {
  return input::Point3{pick.point[0], pick.point[1], pick.point[2]};
}

}  // namespace ov::pointinput
