// The host's plotting as the image module reaches it: the plot object of the
// host's automation interface (the module's state keeps it while the main
// dialog is open), the current layout's plot settings through the layout
// manager and the plot-settings validator, and the layer and coordinate
// helpers of the layer plots.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point2d.h"

struct IAcadPlot;

namespace ov::images {

// The plot object of the host's automation interface, released when it is
// taken again, when the module is done with it and at the latest with the
// module's state.
class HostPlot {
 public:
  HostPlot() = default;
  ~HostPlot() { release(); }
  HostPlot(const HostPlot&) = delete;
  HostPlot& operator=(const HostPlot&) = delete;

  // Takes the host's plot object (application, active document, its Plot);
  // false when a step fails (the plot object stays absent).
  bool connect();
  bool release();
  bool connected() const { return plot_ != nullptr; }
  // The layout's own configuration plots to the file; true when the host
  // answers true.
  bool plotToFile(const std::string& path);
  void showPreview();

 private:
  IAcadPlot* plot_ = nullptr;
};

bool refreshPlotLists();
// The current layout's configuration name, its paper's locale name and its
// plot rotation (0 to 3, quarter turns); what was read before a failing
// step keeps its new value.
bool getPlotDeviceInfo(std::string& configuration, std::string& media, int& rotation);
void openPageSetup();
// The plot window of a window plot; false for other plot types.
bool getPlotWindow(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight);

bool setLayerPlottable(AcDbObjectId layerId, bool plottable);
bool isLayerPlottable(AcDbObjectId layerId);
std::string getCurrentLayerName();
// The layer's colour (acedGetRGB of its index); false without such a layer.
bool getLayerColour(const std::string& layer, std::uint32_t& rgb);
// Both points from display to world coordinates.
void displayToWorld(AcGePoint2d& first, AcGePoint2d& second);

}  // namespace ov::images
