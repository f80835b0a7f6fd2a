// relief-rinnen: the ridge and valley lines of the current surface's TIN,
// shown as transient vectors and drawn as LINEs on GRATE_RINNEN on request.
#pragma once

namespace ov::terrain {

int cmd_ridges_valleys();

}  // namespace ov::terrain
