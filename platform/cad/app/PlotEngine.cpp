#include "platform/cad/app/PlotEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/cad/app/PlotFiles.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"

namespace ov::plot {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// One drawn polyline in drawing units, with its colour.
struct Path {
  std::vector<AcGePoint3d> points;
  std::uint32_t rgb = 0;
};

// The plotted colour: by layer resolved, white (7) on white paper as black.
std::uint32_t plotColour(const AcDbEntity& entity, const AcDbLayerTableRecord* layer) {
  AcCmColor colour = entity.color();
  if (colour.isByLayer() && layer) colour = layer->color();
  if (colour.isByColor()) return colour.rgb();
  const int index = colour.colorIndex();
  if (index < 1 || index > 255 || index == 7) return 0;
  return acdbAciToRgb(index);
}

// Points along a curve: one segment for a line, else fine enough steps.
std::vector<AcGePoint3d> curvePoints(const AcDbCurve& curve) {
  double start = 0, end = 0;
  if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk || !(end >= start))
    return {};
  int steps = 1;
  if (!AcDbLine::cast(const_cast<AcDbCurve*>(&curve))) {
    steps = static_cast<int>(std::ceil((end - start) * 32));
    steps = std::clamp(steps, 8, 4096);
  }
  std::vector<AcGePoint3d> points;
  for (int i = 0; i <= steps; ++i) {
    AcGePoint3d p;
    if (curve.getPointAtParam(start + (end - start) * i / steps, p) == Acad::eOk) points.push_back(p);
  }
  return points;
}

// The plottable curves of the space in draw order (layers off, frozen or
// not plottable and invisible entities left out).
std::vector<Path> plottablePaths(AcDbDatabase& db, AcDbObjectId spaceId) {
  std::vector<Path> paths;
  AcDbObjectIdArray order;
  AcDbSortentsTable* table = nullptr;
  if (ovGetSortentsTable(spaceId, table, AcDb::kForRead, false) == Acad::eOk) {
    table->getFullDrawOrder(order);
    table->close();
  } else {
    order = db.ovEntitiesOf(spaceId);
  }
  for (const AcDbObjectId& id : order) {
    if (id.isErased()) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbLayerTableRecord* layer = nullptr;
    acdbOpenObject(layer, entity->layerId(), AcDb::kForRead);
    const bool shown = entity->visibility() == AcDb::kVisible &&
                       (!layer || (!layer->isOff() && !layer->isFrozen() && layer->isPlottable()));
    if (shown) {
      if (auto* curve = AcDbCurve::cast(entity)) {
        Path path{curvePoints(*curve), plotColour(*entity, layer)};
        if (path.points.size() >= 2) paths.push_back(std::move(path));
      }
    }
    if (layer) layer->close();
    entity->close();
  }
  return paths;
}

struct Area {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The plot area: the window of a window plot, else the extents of what is drawn.
std::optional<Area> plotArea(const AcDbLayout& layout, const std::vector<Path>& paths) {
  if (layout.plotType() == AcDbLayout::kWindow) {
    Area a;
    layout.getPlotWindowArea(a.x0, a.y0, a.x1, a.y1);
    if (a.x0 > a.x1) std::swap(a.x0, a.x1);
    if (a.y0 > a.y1) std::swap(a.y0, a.y1);
    return a;
  }
  if (paths.empty()) return std::nullopt;
  Area a{1e300, 1e300, -1e300, -1e300};
  for (const Path& p : paths)
    for (const AcGePoint3d& q : p.points) {
      a.x0 = std::min(a.x0, q.x), a.y0 = std::min(a.y0, q.y);
      a.x1 = std::max(a.x1, q.x), a.y1 = std::max(a.y1, q.y);
    }
  return a;
}

}  // namespace

Device deviceOfConfiguration(const std::string& configuration) {
  const std::string name = lower(configuration);
  if (contains(name, "png")) return Device::Png;
  if (contains(name, "jpg") || contains(name, "jpeg")) return Device::Jpeg;
  if (contains(name, "tif")) return Device::Tiff;
  if (contains(name, "postscript") || contains(name, "eps")) return Device::PostScript;
  return Device::None;
}

std::optional<MediaSize> parseMediaSize(const std::string& media) {
  std::string text = media;
  std::replace(text.begin(), text.end(), '_', ' ');
  const std::size_t open = text.rfind('(');
  if (open == std::string::npos) return std::nullopt;
  const char* p = text.c_str() + open + 1;
  char* end = nullptr;
  MediaSize size;
  size.width = std::strtod(p, &end);
  if (end == p) return std::nullopt;
  p = end;
  while (*p == ' ') ++p;
  if (*p != 'x' && *p != 'X') return std::nullopt;
  size.height = std::strtod(p + 1, &end);
  if (end == p + 1 || !(size.width > 0) || !(size.height > 0)) return std::nullopt;
  const std::string unit = lower(end);
  if (contains(unit, "pixel")) {
    size.unit = MediaSize::Unit::Pixels;
  } else if (contains(unit, "mm")) {
    size.unit = MediaSize::Unit::Millimetres;
  } else if (contains(unit, "inch")) {
    size.unit = MediaSize::Unit::Inches;
  } else {
    return std::nullopt;
  }
  return size;
}

bool plotLayoutToFile(AcDbDatabase& db, AcDbObjectId layoutId, const std::string& configuration,
                      const std::string& path, std::string& why) {
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk) {
    why = "no layout to plot";
    return false;
  }
  const char* ownConfiguration = "";
  const char* mediaName = "";
  layout->getPlotCfgName(ownConfiguration);
  layout->getCanonicalMediaName(mediaName);
  const std::string deviceName = configuration.empty() ? ownConfiguration : configuration;
  const std::string media = mediaName;
  const AcDbObjectId spaceId = layout->ovIsModel() ? db.modelSpaceId() : layout->getBlockTableRecordId();
  const std::vector<Path> paths = plottablePaths(db, spaceId);
  const std::optional<Area> area = plotArea(*layout, paths);
  layout->close();

  const Device device = deviceOfConfiguration(deviceName);
  if (device == Device::None) {
    why = "the plotter configuration \"" + deviceName + "\" writes no file";
    return false;
  }
  if (!area || !(area->x1 > area->x0) || !(area->y1 > area->y0)) {
    why = "the plot area is empty";
    return false;
  }
  // Without a size in the paper's name a raster is 640 by 480 pixels and a
  // PostScript sheet A4.
  MediaSize size = parseMediaSize(media).value_or(
      device == Device::PostScript ? MediaSize{210, 297, MediaSize::Unit::Millimetres} : MediaSize{});
  if (size.width <= 0) size = MediaSize{640, 480, MediaSize::Unit::Pixels};
  double width = size.width, height = size.height;  // pixels, or points for PostScript
  if (device == Device::PostScript || size.unit != MediaSize::Unit::Pixels) {
    const double perUnit = size.unit == MediaSize::Unit::Millimetres ? 72.0 / 25.4
                           : size.unit == MediaSize::Unit::Inches    ? 72.0
                                                                     : 1.0;
    width *= perUnit, height *= perUnit;
  }
  width = std::min(std::round(width), 20000.0), height = std::min(std::round(height), 20000.0);
  // The area fills the sheet in one direction from its lower-left corner:
  // drawing units per sheet unit is the larger of the two ratios.
  const double scale = std::max((area->x1 - area->x0) / width, (area->y1 - area->y0) / height);
  const auto sheetX = [&](const AcGePoint3d& p) { return (p.x - area->x0) / scale; };
  const auto sheetY = [&](const AcGePoint3d& p) { return (p.y - area->y0) / scale; };

  bool written = false;
  if (device == Device::PostScript) {
    std::vector<Stroke> strokes;
    for (const Path& p : paths) {
      Stroke s{{}, p.rgb};
      for (const AcGePoint3d& q : p.points) s.points.emplace_back(sheetX(q), sheetY(q));
      strokes.push_back(std::move(s));
    }
    written = writeEps(strokes, width, height, path);
  } else {
    Canvas canvas(static_cast<int>(width), static_cast<int>(height));
    for (const Path& p : paths)
      for (std::size_t i = 1; i < p.points.size(); ++i)
        canvas.line(sheetX(p.points[i - 1]), height - 1 - sheetY(p.points[i - 1]), sheetX(p.points[i]),
                    height - 1 - sheetY(p.points[i]), p.rgb);
    written = device == Device::Png    ? writePng(canvas, path)
              : device == Device::Jpeg ? writeJpeg(canvas, path)
                                       : writeTiff(canvas, path);
  }
  if (!written) why = "the plot file " + path + " cannot be written";
  return written;
}

}  // namespace ov::plot
