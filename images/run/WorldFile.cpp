/*
 * Formats the placement of a raster as world-file text and writes it beside the raster.
 */
#include "images/run/WorldFile.h"

#include <cstdio>

#include "images/run/PlotFileNames.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

namespace ov::images {

std::string worldFileText(double scale, double minX, double maxY) {
  char text[512];
  // The minus sign is part of the format: rows run downwards while y grows upwards, so scale 0.5
  // gives "-0.50000000000000".
  std::snprintf(text, sizeof text, "%.14lf\r\n%.14lf\r\n%.14lf\r\n-%.14lf\r\n%.14lf\r\n%.14lf\r\n", scale,
                0.0, 0.0, scale, minX, maxY);
  return text;
}

bool writeWorldFile(std::string_view base, std::string_view extension, double minX, double maxY,
                    double scale) {
  return writeFileAtomically(nativePath(withExtension(base, extension)), worldFileText(scale, minX, maxY));
}

}  // namespace ov::images
