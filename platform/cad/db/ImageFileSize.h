// The pixel size of an image file from its header, as the host reads it when
// it loads an image definition: BMP, JPEG, PNG, Targa and TIFF files. The
// kind is told by the content, not by the name.
#pragma once

#include <string_view>

namespace ov::db {

struct ImagePixelSize {
  int width = 0;
  int height = 0;
};

// False when the file cannot be read or is none of the five kinds, or its
// header is damaged.
bool readImagePixelSize(std::string_view path, ImagePixelSize& size);

}  // namespace ov::db
