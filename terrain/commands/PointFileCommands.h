// The point-file commands: relief-pdin reads survey points from a text
// file into a surface (interactively with PktFileDlg, or as a LISP call
// with the surface, number type, column codes and file), relief-pdout
// writes a surface's points to one, relief-pedit edits a point's number and
// code, relief-pntaudit finds points that lie too close together. Each
// answers RTNORM.
#pragma once

#include "terrain/commands/PointFileDialogs.h"

namespace ov::terrain {

int cmd_read_point_file();
int cmd_write_point_file();
int cmd_edit_point();
int cmd_audit_points();

// The point-file settings in the terrain INI file, section "RELIEF Pnts".
// Reading leaves what is missing or out of range as it was (always 1);
// writing answers 0 when the INI file cannot be read.
int read_point_file_settings(PointFileSettings& settings);
int write_point_file_settings(const PointFileSettings& settings);

// The settings of the loaded module and whether the INI was read this load.
PointFileSettings& point_file_settings();

// The tolerance relief-pntaudit starts from (0.05 at load).
double& audit_tolerance();

}  // namespace ov::terrain
