// The pictures of the simulated graphics program: layers of RGBA pixels,
// read from the files the host's plots write (PNG, JPEG, TIFF, and
// Encapsulated PostScript rasterised at a resolution) and written as a
// layered PSD or as a flat TIFF, BMP, JPEG, PNG or Targa file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov::photoshop {

struct Layer {
  std::string name;
  bool background = false;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row 0 on top

  Layer(std::string name, int width, int height, std::uint32_t fillRgba);
  std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* at(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// A raster file as one opaque layer; nothing when the file cannot be read
// or is of no kind the program opens.
std::optional<Layer> readRasterFile(const std::string& path);
// The strokes of an Encapsulated PostScript file drawn at the resolution
// (pixels per inch) into a transparent layer the size of its bounding box.
std::optional<Layer> readPostScriptFile(const std::string& path, double pixelsPerInch);

// The layers of a layered document as writePsd writes them (raw channels);
// nothing for any other file.
std::optional<std::vector<Layer>> readPsdFile(const std::string& path, int& width, int& height);

// The layers over each other (the first at the bottom) on white.
std::vector<std::uint8_t> flattenToRgb(const std::vector<Layer>& layers, int width, int height);

// Layered document: every layer with its name and transparency, and the
// flattened picture.
bool writePsd(const std::vector<Layer>& layers, int width, int height, const std::string& path);
enum class FlatFormat { Tiff, Bmp, Jpeg, Png, Targa };
bool writeFlat(FlatFormat format, const std::vector<std::uint8_t>& rgb, int width, int height,
               const std::string& path);

}  // namespace ov::photoshop
