// Drawing operations on raster images that the insertion, the editing and
// the image-properties dialog share: the drawing-wide frame setting, the
// redraw of all images and an image's source file.
#pragma once

#include <string>

class AcDbRasterImage;

namespace ov::images {

// The drawing's image frames: shown (true) or not; false when the raster
// variables cannot be opened.
bool setImageFrameVariable(bool shown);
bool getImageFrameVariable(bool& shown);
// Marks every model-space entity of exactly that class name as changed, so
// the host redraws it.
void redrawEntitiesOfClass(const char* className);
// The source file of the image's definition; false when it cannot be read.
bool getImageSourceFile(const AcDbRasterImage& image, std::string& path);

}  // namespace ov::images
