// Names of the files one creation run writes, derived from the plotter
// configuration and the plot base path.
#pragma once

#include <string>
#include <string_view>

namespace ov::images {

// The plot file type of a plotter configuration: its name in lower case
// searched in this order for "png", "jpg", "tif" (also "tiff") and
// "postscript" (type "eps"). A name with none of them leaves type as it was.
void plotFileKind(std::string_view configuration, std::string& type);
// plotFileKind, then removes from path its last dot and what follows when
// that is exactly the type (case counts).
void stripPlotFileType(std::string_view configuration, std::string& path, std::string& type);
// The world-file extension of a plot file type: the type without its second
// character, then "w" (tif gives tfw, png pgw, jpg jgw, eps esw). Empty for a
// type of fewer than two characters, which has no world file.
std::string worldFileExtension(std::string_view type);

// "<base>(Layer<i>).<type>": the plot of the layer list's entry i.
std::string layerPlotFile(std::string_view base, int index, std::string_view type);
// "<base>(Layers).load": the GIMP list file.
std::string gimpListFile(std::string_view base);
// "<base>.psd": the layered image.
std::string layeredImageFile(std::string_view base);
// "<base>.<ext>".
std::string withExtension(std::string_view base, std::string_view ext);

}  // namespace ov::images
