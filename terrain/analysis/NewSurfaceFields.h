// What the dialogs that make a new surface share: the suggested name and
// layer, and the checks of both before the dialog may close.
#pragma once

#include <string>

class CDialog;

namespace ov::terrain {

// A new surface's name keeps at most this many characters, its layer this many.
inline constexpr std::size_t kNewSurfaceNameLength = 253;
inline constexpr std::size_t kNewSurfaceLayerLength = 99;

// "Fläche_<n>" and "RELIEF_<n>", n the number of surfaces plus one.
std::string default_surface_name();
std::string default_surface_layer();

// The layer must be a valid name no layer has yet, the name one no surface
// has: false after saying which is wrong in a warning box.
bool new_surface_names_acceptable(const std::string& name, const std::string& layer);

// The name and layer edits of a dialog, cut to their lengths.
std::string dialog_surface_name(const CDialog& dialog, int id);
std::string dialog_surface_layer(const CDialog& dialog, int id);

}  // namespace ov::terrain
