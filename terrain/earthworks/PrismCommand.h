// relief-prisma: earthwork volumes by prisms between a surface and a
// reference surface or a level, reported on the command line, in a report
// file, in a result dialog and as a fill and cut plan of SOLIDs; and the
// LISP core that answers the volume between two named surfaces.
#pragma once

#include <string>

#include "terrain/earthworks/core/PrismVolumes.h"

namespace ov::terrain {

struct DtmSurface;

// The report file's stand-in when the chosen file cannot be made.
inline constexpr const char* kFallbackReport = "TMP.PRS";

// relief-prisma. RTNORM.
int cmd_prism_volume();

// Runs the dialog, with element picks between two showings, until
// "Durchführen" (1: the outputs and the module's settings are set) or a
// cancel (0).
int run_prism_dialog(DtmSurface*& surface, DtmSurface*& reference);

// The result dialog of a computation.
void show_prism_result(const PrismContext& context);
// Writes the report (to kFallbackReport when the name cannot be opened).
void write_prism_report(const PrismContext& context, const std::string& file_name);
// The fill and cut parts as SOLIDs on <CLAYER>_AUF (colour 3) and
// <CLAYER>_AB (colour 1); with suppression, parts below the threshold stay out.
void draw_prism_solids(const PrismList& prisms, bool suppress, double threshold);

// Fill + cut between two surfaces summed over the prisms, with the area,
// fill and cut sums; 0 and an alert for a missing surface or TIN.
double prism_volume_two_surfaces(DtmSurface* surface, DtmSurface* reference, double* area, double* fill,
                                 double* cut);
// The LISP form: two surface names; the list (area fill cut fill+cut) or nil.
int lisp_prism_volume();

}  // namespace ov::terrain
