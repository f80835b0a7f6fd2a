// The host's plot engine as far as plotting to a file goes: the layout's
// plot area (its window, else the drawing's extents) drawn with the
// plottable entities of its space into a file of the kind its plotter
// configuration makes, sized by its paper (media) name.
#pragma once

#include <optional>
#include <string>

#include "platform/cad/db/ObjectId.h"

class AcDbDatabase;

namespace ov::plot {

// What a plotter configuration writes, by its name: "png", "jpg"/"jpeg",
// "tif" and "postscript"/"eps" (letter case ignored); None for the others.
enum class Device { None, Png, Jpeg, Tiff, PostScript };
Device deviceOfConfiguration(const std::string& configuration);

// The size a media name carries: "VGA (640.00 x 480.00 Pixels)",
// "ISO A4 (210.00 x 297.00 MM)", "Letter (8.50 x 11.00 Inches)" (also with
// "_" for the blanks, as canonical names have them).
struct MediaSize {
  double width = 0, height = 0;
  enum class Unit { Pixels, Millimetres, Inches } unit = Unit::Pixels;
};
std::optional<MediaSize> parseMediaSize(const std::string& media);

// Plots the layout into the file (configuration: the layout's own when
// empty). False, with why, when the device writes no file or it cannot be
// written.
bool plotLayoutToFile(AcDbDatabase& db, AcDbObjectId layoutId, const std::string& configuration,
                      const std::string& path, std::string& why);

}  // namespace ov::plot
