/*
 * Builds the file names of a run by plain string work, without touching the disk. The plotter
 * configuration decides the plot type, and the type in turn gives the plot names and the
 * world-file extension.
 */
#include "images/run/PlotFileNames.h"

#include <array>
#include <utility>

#include "platform/win/CodePage.h"

namespace ov::images {

void plotFileKind(std::string_view configuration, std::string& type) {
  // The order matters: a name containing both "png" and "postscript" gives png.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kKinds{{
      {"png", "png"},
      {"jpg", "jpg"},
      {"tif", "tif"},
      {"postscript", "eps"},
  }};
  const std::string lower = utf8Lower(configuration);
  for (const auto& [word, kind] : kKinds) {
    if (lower.find(word) == std::string::npos) continue;
    type = kind;
    return;
  }
}

void stripPlotFileType(std::string_view configuration, std::string& path, std::string& type) {
  // The type is settled first, because the path is compared with it. If the configuration names no
  // known type, the caller's earlier type is used.
  plotFileKind(configuration, type);
  const std::size_t dot = path.rfind('.');
  // An empty type must not match, or "site." would lose its dot.
  if (dot != std::string::npos && !type.empty() && path.compare(dot + 1, std::string::npos, type) == 0) {
    path.erase(dot);
  }
}

std::string worldFileExtension(std::string_view type) {
  // erase(1, 1) on an empty string would throw.
  if (type.size() < 2) return {};
  std::string ext(type);
  ext.erase(1, 1);
  return ext + "w";
}

std::string layerPlotFile(std::string_view base, int index, std::string_view type) {
  return std::string(base) + "(Layer" + std::to_string(index) + ")." + std::string(type);
}

std::string gimpListFile(std::string_view base) { return std::string(base) + "(Layers).load"; }

std::string layeredImageFile(std::string_view base) { return std::string(base) + ".psd"; }

std::string withExtension(std::string_view base, std::string_view ext) {
  return std::string(base) + "." + std::string(ext);
}

}  // namespace ov::images
