// relief-fillvol: the fill-level table of the current surface (for water
// levels from a lowest to a highest height in steps, the plan area under
// water and the water volume) on the command line and in a table file.
#pragma once

namespace ov::terrain {

// relief-fillvol. RTNORM.
int cmd_fill_volume();

}  // namespace ov::terrain
