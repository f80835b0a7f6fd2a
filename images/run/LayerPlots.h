// The layer list of a creation run and the plots made from it: the
// plottable layers met in the plot window, and one plot file per listed
// layer with only that layer plottable.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point2d.h"

namespace ov::images {

class HostPlot;

// Two parallel lists: entry i of the ids belongs to entry i of the names.
// The module's state keeps the list of the current run.
struct PlotLayerList {
  std::vector<AcDbObjectId> ids;
  std::vector<std::string> names;
  void clear() {
    ids.clear();
    names.clear();
  }
};
// Empties the list, then fills it from a crossing window over the corners
// (world coordinates): each plottable layer once, in selection order. False
// when the selection finds nothing.
bool collectPlotLayers(PlotLayerList& list, const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight);
// "<base>(Layer<i>).<type>" for every listed layer, BACKGROUNDPLOT 0 while
// plotting. The layers' plottable flags and BACKGROUNDPLOT are restored
// whatever happens. The plot object plots each file.
bool plotLayerToFile(const PlotLayerList& list, HostPlot& plot, const std::string& base,
                     const std::string& type);

}  // namespace ov::images
