/*
 * Finds which plottable layers have entities in a plot window, then plots each one to a file of
 * its own. collectPlotLayers fills a PlotLayerList, and plotLayerToFile walks it in the same
 * order, so a layer's index in the list is also the number in its file name. Plotting works by
 * switching the layers' plottable flags in the drawing itself. A guard object therefore records
 * the flags and BACKGROUNDPLOT first and writes them back when the function is left.
 */
#include "images/run/LayerPlots.h"

#include <algorithm>
#include <cstdint>

#include "images/run/HostPlot.h"
#include "images/run/PlotFileNames.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/ed/Selection.h"

namespace ov::images {

namespace {

// A variable that cannot be read, or is not a short, counts as 0, and the guard then writes 0
// back.
int backgroundPlot() {
  resbuf value{};
  if (acedGetVar("BACKGROUNDPLOT", &value) != RTNORM || value.restype != RTSHORT) return 0;
  return value.resval.rint;
}

void setBackgroundPlot(int mode) {
  resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = static_cast<short>(mode);
  acedSetVar("BACKGROUNDPLOT", &value);
}

// Puts BACKGROUNDPLOT and every listed layer's plottable flag back as they
// were, also when a plot throws.
class PlotStateGuard {
 public:
  // The flags are read here, so the guard has to exist before the first flag or BACKGROUNDPLOT is
  // changed.
  explicit PlotStateGuard(const PlotLayerList& layers) : layers_(layers), background_(backgroundPlot()) {
    for (const AcDbObjectId& id : layers_.ids) plottable_.push_back(isLayerPlottable(id));
  }
  ~PlotStateGuard() {
    // Entry i of the flags belongs to entry i of the ids, so the list must not change while the
    // guard lives.
    for (std::size_t i = 0; i < layers_.ids.size(); ++i) setLayerPlottable(layers_.ids[i], plottable_[i]);
    setBackgroundPlot(background_);
  }
  PlotStateGuard(const PlotStateGuard&) = delete;
  PlotStateGuard& operator=(const PlotStateGuard&) = delete;

 private:
  // A reference, not a copy: the list must outlive the guard.
  const PlotLayerList& layers_;
  int background_;
  std::vector<bool> plottable_;
};

}  // namespace

bool collectPlotLayers(PlotLayerList& list, const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight) {
  // A selection that finds nothing must not leave an earlier run's layers.
  list.clear();
  const ads_point a = {lowerLeft.x, lowerLeft.y, 0}, b = {upperRight.x, upperRight.y, 0};
  ads_name set;
  // "_C" is a crossing window, so entities that only touch or cross its edge count too. On failure
  // there is no set to free.
  if (acedSSGet("_C", a, b, nullptr, set) != RTNORM) return false;
  std::int32_t count = 0;
  acedSSLength(set, &count);
  for (std::int32_t i = 0; i < count; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    // The open comes last, so an entity skipped here was not opened and needs no close.
    if (acedSSName(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
      continue;
    const AcDbObjectId layer = entity->layerId();
    // The search keeps the first occurrence only. Ids and names are added together, which keeps
    // the two lists parallel.
    if (std::find(list.ids.begin(), list.ids.end(), layer) == list.ids.end() && isLayerPlottable(layer)) {
      list.ids.push_back(layer);
      list.names.push_back(entity->layer());
    }
    entity->close();
  }
  acedSSFree(set);
  // The count is of selected entities, not of layers: a window holding only entities on
  // unplottable layers gives true with an empty list.
  return count > 0;
}

bool plotLayerToFile(const PlotLayerList& list, HostPlot& plot, const std::string& base,
                     const std::string& type) {
  const PlotStateGuard restore(list);
  // With 0 a plot runs in the foreground and is finished before the next round changes the flags
  // it depends on.
  setBackgroundPlot(0);
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    // Switching all layers off in each round also clears the one from the round before. With three
    // layers, round 1 plots with the flags off, on, off into "<base>(Layer1).<type>".
    for (const AcDbObjectId& id : list.ids) setLayerPlottable(id, false);
    setLayerPlottable(list.ids[i], true);
    // A refused plot leaves its file missing; the assembly reports that.
    plot.plotToFile(layerPlotFile(base, static_cast<int>(i), type));
  }
  // Every listed layer plottable afterwards, as the run found them in the window.
  for (const AcDbObjectId& id : list.ids) setLayerPlottable(id, true);
  return true;
}

}  // namespace ov::images
