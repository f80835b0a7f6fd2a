/*
 * Holds the terrain module's command names, handlers and descriptions in one constant array and
 * hands it to the rest of the module as a span. The array order carries meaning: a row's index is
 * its function code, and where two rows share a name the earlier one takes the calls. ReliefShell
 * passes the span on when it reads the registry settings at start-up and registers the functions
 * again for each drawing that is loaded. Two small handlers that rows point to also live here; the
 * shared one asks the dispatcher which row was called, so the row's own texts supply its message.
 */
#include "terrain/relief/CommandTable.h"

#include <iterator>

#include "terrain/analysis/BooleanSurfaces.h"
#include "terrain/analysis/BoundaryCopy.h"
#include "terrain/analysis/ColorSeriesStore.h"
#include "terrain/analysis/ColorizeCommands.h"
#include "terrain/analysis/DerivedSurface.h"
#include "terrain/analysis/Exposition.h"
#include "terrain/analysis/GridMeshes.h"
#include "terrain/analysis/HeightBitmap.h"
#include "terrain/analysis/HeightScaling.h"
#include "terrain/analysis/RainDropCommands.h"
#include "terrain/analysis/RasterNet.h"
#include "terrain/analysis/RidgeValleyCommand.h"
#include "terrain/analysis/SlopePlan.h"
#include "terrain/analysis/SurfaceCopy.h"
#include "terrain/analysis/SurfaceIntersection.h"
#include "terrain/analysis/SurfaceMerge.h"
#include "terrain/analysis/Visibility.h"
#include "terrain/analysis/WholeSurfaceCommands.h"
#include "terrain/bodies/BodyCommands.h"
#include "terrain/bodies/MultiProfileCommand.h"
#include "terrain/bodies/SlopeIntersectionCommands.h"
#include "terrain/commands/BreaklineAudit.h"
#include "terrain/commands/BreaklineEditing.h"
#include "terrain/commands/BreaklineTakeoverCommands.h"
#include "terrain/commands/ElementCommands.h"
#include "terrain/commands/LineOverPoints.h"
#include "terrain/commands/LocationCommands.h"
#include "terrain/commands/PointCommands.h"
#include "terrain/commands/PointFileCommands.h"
#include "terrain/commands/PointNumbersOnScreen.h"
#include "terrain/commands/SurfaceFileCommands.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/commands/TinEdgeFlip.h"
#include "terrain/commands/TriangleNumbers.h"
#include "terrain/commands/TriangulatedRaster.h"
#include "terrain/commands/XdataRemoval.h"
#include "terrain/contours/ContourCommands.h"
#include "terrain/contours/ContourLabels.h"
#include "terrain/contours/ContourTables.h"
#include "terrain/earthworks/FillVolumeCommand.h"
#include "terrain/earthworks/GradientCommands.h"
#include "terrain/earthworks/PrismCommand.h"
#include "terrain/earthworks/SurfaceAreaCommand.h"
#include "terrain/earthworks/VolumeProfileCommand.h"
#include "terrain/host/Dispatcher.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/profiles/PolylineCommands.h"
#include "terrain/profiles/ProfileDialogs.h"
#include "terrain/profiles/SectionCommands.h"
#include "terrain/profiles/SegmentPolylineCommand.h"
#include "terrain/relief/CommandList.h"
#include "terrain/relief/ReliefShell.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/transfer/DatumDialog.h"
#include "terrain/transfer/RebCommands.h"
#include "terrain/transfer/SrtmDialog.h"
#include "terrain/transfer/SrtmSetupDialog.h"
#include "terrain/transfer/VrmlExport.h"

namespace ov::terrain {

namespace {

// Short names keep each row on about one line. A row gives its kind, its name, a further text, the
// handler and the German description, and the number behind it is its index, counted from 0. Those
// numbers are comments that nothing checks, so a row put in the middle shifts the function code of
// every row after it and makes their numbers wrong. A row added at the end leaves the existing
// codes alone. CommandListTest also picks rows by position: #57 is relief-layer, #74
// relief-prisma, #84 relief-tin and #98 relief-vrmlout.
constexpr CommandEntry::Kind kCommand = CommandEntry::Kind::Command;
// The kind does not keep a row off the command line: relief-layer (57) and RELIEF? (127) are of
// this kind, and the tests type both there as commands. Order matters for the nine names that
// occur twice. For relief-itp (42 and 107), relief-prisma (74 and 111), relief-tin (84 and 115),
// relief-fschnitt (27 and 110) and relief-vis (97 and 117) the two rows name different handlers,
// so swapping them would change what a call runs. For relief-regen, relief-zufall, relief-tinzeich
// and relief-track both rows name the same handler.
constexpr CommandEntry::Kind kLisp = CommandEntry::Kind::LispFunction;

// Rows whose name an earlier row already holds (relief-itp, relief-fschnitt,
// relief-prisma, relief-tin, relief-vis, relief-track, relief-regen,
// relief-zufall, relief-tinzeich as LISP functions) are never bound: a call
// of that name runs the earlier row.
const CommandEntry kTable[] = {
    {kCommand, "relief-bösch", "", cmd_embankment, "Böschdialog"},                                   // 0
    {kLisp, "relief-blhol", "", cmd_take_breaklines, "Bruch- Umringslinien übernehmen"},             // 1
    {kCommand, "relief-blzeich", "", cmd_draw_line_over_points, "Bruchlinie zeichnen"},              // 2
    {kCommand, "relief-blgen", "", cmd_generate_boundary, "Umring automatisch zeichnen"},            // 3
    {kCommand, "relief-bledit", "", cmd_edit_line_kind, "Bruchlinientyp editieren"},                 // 4
    {kCommand, "RELIEF-BLLÖSCH", "", cmd_delete_line, "Bruchlinie löschen"},                         // 5
    {kCommand, "relief-blzeig", "", cmd_show_breaklines, "Bruchlinien anzeigen"},                    // 6
    {kCommand, "relief-blprüf", "", cmd_audit_breaklines, "Bruchlinien bereinigen"},                 // 7
    {kCommand, "relief-blpedit", "", cmd_move_line_vertex, "Bruchlinien Stützpunkt ändern"},         // 8
    {kCommand, "relief-blpeinf", "", cmd_insert_line_vertex, "Bruchlinien Stützpunkt einfügen"},     // 9
    {kCommand, "relief-bllöschp", "", cmd_delete_line_segment, "Bruchlinien Stützpunkt löschen"},    // 10
    {kCommand, "relief-blfehlzeig", "", cmd_zoom_marker, "Bruchlinie Zoom auf Fehlermarkierung"},    // 11
    {kCommand, "relief-blfehllösch", "", cmd_erase_markers, "Bruchlinie Fehlermarkierung löschen"},  // 12
    {kCommand, "relief-blderef", "", cmd_dereference_lines, "Bruchlinie Referenz aufheben"},         // 13
    {kCommand, "relief-bschnitt", "", cmd_intersect_embankment, "Böschung verschneiden"},            // 14
    {kCommand, "relief-damm", "", cmd_profile_body, "Profilkörperkonstruktion"},                     // 15
    // The handler's name is one column too long for the alignment of the comments.
    // clang-format off
    {kCommand, "relief-multiprof", "", cmd_multi_profile_body, "Profilköper aus Multiprofilformen"},  // 16
    {kCommand, "relief-plateau", "", cmd_plateau, "Einfaches Plateau konstruieren"},                 // 17
    {kCommand, "relief-eedlösch", "", cmd_remove_xdata, "EED-Daten löschen"},                        // 18
    // clang-format on
    {kCommand, "relief-sfeedlösch", "", cmd_remove_surface_xdata,
     "EED-Daten einer RELIEF-Fläche löschen"},                                                    // 19
    {kCommand, "relief-ehol", "", cmd_take_element_points, "Elemente abstecken"},                 // 20
    {kCommand, "relief-elling", "", cmd_volume_from_profiles, "Volumenberechnung aus Profilen"},  // 21
    {kCommand, "relief-elösch", "", cmd_delete_elements, "Elemente löschen"},                     // 22
    {kCommand, "relief-expo3d", "", cmd_exposition_3d, "Exposition 3d"},                          // 23
    {kCommand, "relief-fcopy", "", cmd_copy_surface, "Fläche kopieren"},                          // 24
    {kCommand, "relief-fdout", "", cmd_write_surface_file, "RELIEF-Flächendatei schreiben"},      // 25
    {kCommand, "relief-ucopy", "", cmd_copy_in_boundary, "Fläche an Polylinie kopieren"},         // 26
    {kCommand, "relief-fschnitt", "", cmd_intersect_surfaces, "Flächen verschneiden"},            // 27
    {kCommand, "relief-fverb", "", cmd_merge_surfaces, "Flächen verschmelzen"},                   // 28
    {kCommand, "relief-fwahl", "", cmd_select_surface, "Flächenwahl"},                            // 29
    {kCommand, "relief-fzoom", "", cmd_zoom_surface, "Zoom auf Flächengrenzen"},                  // 30
    {kCommand, "relief-fbool", "", cmd_boolean_surfaces, "BOOLSCHE Flächenoperationen"},          // 31
    {kCommand, "relief-fableit", "", cmd_derived_surface, "Differentialfläche"},                  // 32
    {kCommand, "relief-gefpl", "", cmd_slope_plan, "Gefälleplan"},                                // 33
    {kCommand, "relief-gradiente", "", cmd_assign_gradient, "Gradiente zuweisen"},                // 34
    {kCommand, "relief-gradprf", "", cmd_gradient_profile, "Gradiente Eingabeprofil"},            // 35
    {kCommand, "relief-iso", "", cmd_contours, "Isolinien erzeugen"},                             // 36
    {kCommand, "relief-isogl", "", cmd_smooth_contours, "Isolinien glätten"},                     // 37
    {kCommand, "relief-isoka", "", cmd_contours_to_polyline, "Isolinien Polylinie"},              // 38
    {kCommand, "relief-isolö", "", cmd_delete_contours, "Isolinien löschen"},                     // 39
    {kCommand, "relief-isoltxt", "", cmd_label_contours_along_line,
     "Isolinienbeschriftung über Führunglinie"},                                                       // 40
    {kCommand, "relief-isotxt", "", cmd_label_contours, "Isolinien beschriften"},                      // 41
    {kCommand, "relief-itp", "", cmd_project_point, "Punkt auf Fläche projizieren"},                   // 42
    {kCommand, "relief-klotz", "", cmd_skirts, "Schürzen"},                                            // 43
    {kCommand, "relief-p2spl", "", cmd_point_on_spline_surface, "Punkt auf Splineflächen setzen"},     // 44
    {kLisp, "relief-pdin", "", cmd_read_point_file, "Verm.-Punkte aus Datei"},                         // 45
    {kCommand, "relief-pdout", "", cmd_write_point_file, "Verm.-Punktdatei schreiben"},                // 46
    {kCommand, "relief-pedit", "", cmd_edit_point, "Punktattribute editieren"},                        // 47
    {kCommand, "relief-phol", "", cmd_take_points_window, "Verm.-Punkte aus Fenster"},                 // 48
    {kCommand, "relief-pin", "", cmd_input_points, "Punkteingabe manuell"},                            // 49
    {kLisp, "relief-export", "", cmd_write_surface_file, "RELIEF-Flächendatei schreiben"},             // 50
    {kLisp, "relief-import", "", cmd_import_surface_file, "RELIEF-Flächendatei einlesen"},             // 51
    {kLisp, "relief-srtm-import", "", cmd_srtm_import, "SRTM Daten importieren"},                      // 52
    {kLisp, "relief-srtm-setup", "", cmd_srtm_setup, "SRTM Datenimport FTP Setup"},                    // 53
    {kLisp, "relief-srtm-rect", "", cmd_srtm_rect, "SRTM Datenimport Rechteck"},                       // 54
    {kLisp, "relief-reb-import", "", cmd_reb_import, "REB Daten importieren"},                         // 55
    {kLisp, "relief-reb-export", "", cmd_reb_export, "REB Daten exportieren"},                         // 56
    {kLisp, "relief-layer", "", cmd_layer_lock, "Layersperre aktiveren"},                              // 57
    {kCommand, "relief-plbruch", "", cmd_break_polyline, "BRUCH 3d-poly"},                             // 58
    {kCommand, "relief-plebene", "", cmd_polyline_to_slope_plane, "Polylinie Gefälleebene zuweisen"},  // 59
    {kCommand, "relief-plrev", "", cmd_reverse_polyline, "Polylinie herumdrehen"},                     // 60
    {kCommand, "relief-plricht", "", cmd_show_polyline_direction, "Polylinie Richtungsanzeige"},       // 61
    {kCommand, "relief-plsetseg", "", cmd_segment_polyline, "Polylinie segmentieren"},                 // 62
    {kCommand, "relief-plverb", "", cmd_join_polylines, "Verbinde 3d-poly"},                           // 63
    {kCommand, "relief-plkehle", "", cmd_valley_line, "Kehl-Linie"},                                   // 64
    {kCommand, "relief-plstat", "", cmd_station_polyline, "Polylinie stationieren"},                   // 65
    {kCommand, "relief-pnetz", "", cmd_grid_mesh, "Gitternetz erzeugen"},                              // 66
    {kCommand, "relief-pnlö", "", cmd_delete_point_numbers, "PNR  löschen"},                           // 67
    {kCommand, "relief-pntaudit", "", cmd_audit_points, "Überprüfung auf doppelte Punkte"},            // 68
    {kCommand, "relief-pntrenum", "", cmd_renumber_points, "Punktnummer renummerieren"},               // 69
    {kCommand, "relief-pcol", "", cmd_color_points, "Punkte einfärben"},                               // 70
    {kCommand, "relief-prfl", "", cmd_long_profile, "Längsprofil"},                                    // 71
    {kCommand, "relief-prfq", "", cmd_cross_profiles, "Querprofil"},                                   // 72
    {kCommand, "relief-prfschn", "", cmd_section_ab, "Profilschnitt A-B "},                            // 73
    {kCommand, "relief-prisma", "", cmd_prism_volume, "Prismenberechnung"},                            // 74
    {kCommand, "relief-pzeich", "", cmd_draw_point_numbers, "PNR  zeichnen"},                          // 75
    {kCommand, "relief-pzeig", "", cmd_show_point_numbers, "PNR  anzeigen "},                          // 76
    {kCommand, "relief-raster", "", cmd_grid_lines, "Gitternetz erzeugen"},                            // 77
    {kCommand, "relief-regen", "", cmd_regen, "Daten updaten"},                                        // 78
    {kCommand, "relief-rinnen", "", cmd_ridges_valleys, "Grate / Rinnen"},                             // 79
    {kCommand, "relief-rasternetz", "", cmd_raster_net, "Rasternetz"},                                 // 80
    {kCommand, "relief-rstexpo", "", cmd_color_grid_mesh, "Gitter einfärben"},                         // 81
    {kCommand, "relief-schieb", "", cmd_move_onto_surface, "Objekte auf Fläche schieben"},             // 82
    {kCommand, "relief-tgrd", "", cmd_triangulated_raster, "Trianguliertes Raster"},                   // 83
    {kCommand, "relief-tin", "", cmd_triangulate, "TIN generieren"},                                   // 84
    {kCommand, "relief-tinedit", "", cmd_flip_tin_edge, "TIN Kante editieren"},                        // 85
    {kCommand, "relief-tinexpo", "", cmd_color_tin, "TIN nach Höhe einfärben"},                        // 86
    {kCommand, "relief-tinüh", "", cmd_scale_surface_z, "TIN überhöhen"},                              // 87
    {kCommand, "relief-tinlö", "", cmd_delete_tin, "aktuelles TIN löschen "},                          // 88
    {kCommand, "relief-tinnr", "", cmd_draw_triangle_numbers, "TIN NR zeichnen"},                      // 89
    {kCommand, "relief-tinnrlösch", "", cmd_delete_triangle_numbers, "TIN NR löschen"},                // 90
    {kCommand, "relief-tinout", "", cmd_write_tin_file, "TIN auf Datei ausgeben"},                     // 91
    {kCommand, "relief-tinzeich", "", cmd_draw_tin, "TIN Zeichnen"},                                   // 92
    {kCommand, "relief-tinzeig", "", cmd_show_tin, "TIN anzeigen"},                                    // 93
    {kCommand, "relief-track", "", cmd_track_tin, "TIN Tracking"},                                     // 94
    {kCommand, "relief-tropf", "", cmd_rain_drop, "Regentropfen"},                                     // 95
    {kCommand, "relief-tropfpl", "", cmd_rain_drops_surface, "Regentropfen gesamte Fläche"},           // 96
    {kCommand, "relief-vis", "", cmd_visibility, "Visibilitätsprüfung"},                               // 97
    {kCommand, "relief-vrmlout", "", cmd_vrml_out, "VRML-Ausgabe"},                                    // 98
    {kCommand, "relief-wblock", "", cmd_wblock_surface, "Fläche als Wblock schreiben"},                // 99
    {kCommand, "relief-zufall", "", cmd_random_points, "Zufallspunkte"},                               // 100
    {kCommand, "relief-phtext", "", cmd_label_point_heights, "Punkthöhen beschriften"},                // 101
    {kCommand, "relief-itptext", "", cmd_label_interpolated_heights,
     "Interpolierte Höhen beschriften"},                                                       // 102
    {kCommand, "relief-fillvol", "", cmd_fill_volume, "Füllstandsvolumen"},                    // 103
    {kLisp, "xrelief-bmp", "", cmd_height_bitmap, "Höhen-BitMAP"},                             // 104
    {kLisp, "relief-getsfactive", "", lisp_get_active_surface, "Aktuelle Fläche ausgeben"},    // 105
    {kLisp, "relief-getsflist", "", lisp_get_surface_list, "Flächenliste ausgeben"},           // 106
    {kLisp, "relief-itp", "", lisp_project_point, "Punkt projizieren"},                        // 107
    {kLisp, "relief-itpnorm", "", lisp_normal_at_point, "Normale in Punkt interpolieren"},     // 108
    {kLisp, "relief-itpslope", "", lisp_slope_at_point, "Gefälle in Punkt interpolieren"},     // 109
    {kLisp, "relief-fschnitt", "", cmd_not_available, "Flächenschnitt"},                       // 110
    {kLisp, "relief-prisma", "", lisp_prism_volume, "Prismenberechnung"},                      // 111
    {kLisp, "relief-prof", "", cmd_profile_between_points, "Profil zwischen zwei Punkten"},    // 112
    {kLisp, "relief-plprj", "", cmd_project_polyline, "Polylinie projizieren"},                // 113
    {kLisp, "relief-ssmove", "", cmd_move_onto_surface, "Objekte auf Fläche schieben"},        // 114
    {kLisp, "relief-tin", "", lisp_triangulate, "TIN generieren"},                             // 115
    {kLisp, "relief-track", "", cmd_track_tin, "On-Line TIN Punktfang"},                       // 116
    {kLisp, "relief-vis", "", cmd_not_available, "Visibilitätsprüfung"},                       // 117
    {kLisp, "relief-regen", "", cmd_regen, "Daten updaten"},                                   // 118
    {kLisp, "relief-zufall", "", cmd_random_points, "Zufallspunkte"},                          // 119
    {kLisp, "relief-tinzeich", "", cmd_draw_tin, "TIN Zeichnen"},                              // 120
    {kLisp, "relief-oberfl", "", cmd_surface_area, "Oberfläche berechnen"},                    // 121
    {kLisp, "relief-colsq-export", "", cmd_export_color_tables, "Farbtabelle exportieren"},    // 122
    {kLisp, "relief-colsq-import", "", cmd_import_color_tables, "Farbtabelle importieren"},    // 123
    {kLisp, "relief-isosq-export", "", cmd_export_contour_tables, "Farbtabelle exportieren"},  // 124
    {kLisp, "relief-isosq-import", "", cmd_import_contour_tables, "Farbtabelle importieren"},  // 125
    {kLisp, "relief-default", "", cmd_registry_defaults, "Benutzereinstellung zurücksetzen"},  // 126
    {kLisp, "RELIEF?", "", cmd_command_list, "Befehlsliste"},                                  // 127
    {kLisp, "rlf", "", cmd_load_status, "arx-Ladestatus"},                                     // 128
};

}  // namespace

// The array is private to this source file, so other code reaches the rows through this span. It
// points straight at static storage, nothing is copied, and it stays valid as long as the module
// is loaded. The length comes from the array itself: rows 0 to 128 give 129, and a new row is
// counted without another edit here. CommandListTest leaves out rlf and expects 128 lines, so its
// count has to follow a change. Because rlf is the last row, leaving it out moves no other line,
// and a line's position in the list equals its function code. Names and descriptions must reach
// callers as Windows-1252 bytes, since the test converts them from that code page.
std::span<const CommandEntry> command_table() { return {kTable, std::size(kTable)}; }

// Row 126 points here. The wrapper gives the registry routine the form that the table needs, a
// function without arguments that returns an int. Reading the settings is a separate step, which
// start_up does through read_registry_settings with this same table.
int cmd_registry_defaults() {
  // The work is left entirely to RegistrySettings, so the default values are kept there and a
  // changed default needs no edit in this function.
  write_registry_defaults();
  // The int is not the value a LISP caller gets. A handler with an answer hands it over by a call
  // of its own, as cmd_load_status does with ads_retstr, and then returns 0 as well. This handler
  // sets no answer.
  return 0;
}

// Rows 110 (relief-fschnitt) and 117 (relief-vis) share this handler. Handlers take no arguments,
// so the function cannot be told which row it stands for and has to ask the dispatcher. That is
// what lets one function serve any number of rows: pointing a row here is enough, and the message
// takes its wording from that row's name and description. Once a feature has its own handler, only
// the row's handler entry changes, while its position and therefore its function code stay as they
// are.
int cmd_not_available() {
  // The answer depends on the call in progress, so it is fetched anew on each call and not kept
  // between calls. The row is only read here, never changed.
  const CommandEntry* row = dispatched_row();
  // The dispatcher may have no row to give, for instance if this function were called directly and
  // not through the table. There is then no name to report, so it ends without a message. The test
  // has to come before the next statement, which reads the row's fields through the pointer.
  if (!row) return 0;
  // The name appears as the table spells it, not upper-cased. With row 110 as the dispatched row,
  // the line reads "relief-fschnitt (Flächenschnitt) ist in dieser Ausgabe noch nicht verfügbar."
  // Both texts are passed as arguments and not as part of the format, so a percent sign in a
  // description would print as it stands. They go through a variable argument list and must
  // therefore be plain zero-terminated strings. The line breaks at both ends keep the message
  // apart from the prompt before it and the one after it.
  ads_printf("\n%s (%s) ist in dieser Ausgabe noch nicht verfügbar.\n", row->name, row->description);
  // The result is the same 0 as on the path without a row, so a caller cannot tell from it whether
  // the message was printed. No LISP answer is set here either.
  return 0;
}

}  // namespace ov::terrain
