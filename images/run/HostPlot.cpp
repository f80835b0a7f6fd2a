/*
 * Reaches the host's plotting in two ways. HostPlot holds the one object that outlives a call, the
 * automation plot object: connect() fetches it, plotToFile() and showPreview() do nothing without
 * it, and release() gives it back. The functions that read or change a layout or a layer record
 * work on the drawing database instead; they open the object, copy or set what they need and close
 * it before returning, since an object left open would block later opens for writing.
 */
#include "images/run/HostPlot.h"

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/HostAutomation.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/PlotSettingsValidator.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Layouts.h"

namespace ov::images {

namespace {

// The current layout (the model tab included) opened for reading.
AcDbLayout* openCurrentLayout() {
  // The caller has to close the layout that comes back; null means that there is none to close.
  AcApLayoutManager* manager = acedLayoutManager();
  std::string name;
  if (!manager || manager->getActiveLayoutName(name, true) != Acad::eOk) return nullptr;
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, manager->findLayoutNamed(name.c_str()), AcDb::kForRead) != Acad::eOk)
    return nullptr;
  return layout;
}

AcDbPlotSettingsValidator* validator() { return acdbHostApplicationServices()->plotSettingsValidator(); }

}  // namespace

// Walks from the application to the active document to its Plot, dropping each interface once the
// next one has been asked for, so only plot_ keeps a reference. Releasing first means that a
// failed walk leaves no plot object from an earlier connect.
bool HostPlot::connect() {
  release();
  IDispatch* dispatch = acedGetIDispatch(true);
  if (!dispatch) return false;
  IAcadApplication* application = nullptr;
  HRESULT hr = dispatch->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&application));
  dispatch->Release();
  if (FAILED(hr) || !application) return false;
  IAcadDocument* document = nullptr;
  hr = application->get_ActiveDocument(&document);
  application->Release();
  if (FAILED(hr) || !document) return false;
  hr = document->get_Plot(&plot_);
  document->Release();
  if (FAILED(hr)) plot_ = nullptr;
  return plot_ != nullptr;
}

bool HostPlot::release() {
  if (plot_) plot_->Release();
  plot_ = nullptr;
  return true;
}

bool HostPlot::plotToFile(const std::string& path) {
  if (!plot_) return false;
  BSTR file = SysAllocString(path.c_str());
  VARIANT configuration;
  VariantInit(&configuration);
  configuration.vt = VT_BSTR;
  configuration.bstrVal = SysAllocString("");
  VARIANT_BOOL done = VARIANT_FALSE;
  const HRESULT hr = plot_->PlotToFile(file, configuration, &done);
  SysFreeString(file);
  // VariantClear frees the string inside the variant, so only the path has to be freed by itself.
  VariantClear(&configuration);
  return SUCCEEDED(hr) && done == VARIANT_TRUE;
}

void HostPlot::showPreview() {
  if (plot_) plot_->DisplayPlotPreview(acFullPreview);
}

bool refreshPlotLists() {
  AcDbLayout* layout = openCurrentLayout();
  if (!layout) return false;
  const bool done = validator() && validator()->refreshLists(layout) == Acad::eOk;
  layout->close();
  return done;
}

// Each step runs only when the ones before it succeeded. If reading the media name fails, for
// instance, configuration is already new while media and rotation keep their old values.
bool getPlotDeviceInfo(std::string& configuration, std::string& media, int& rotation) {
  AcDbLayout* layout = openCurrentLayout();
  if (!layout) return false;
  const char* text = nullptr;
  bool done = layout->getPlotCfgName(text) == Acad::eOk;
  if (done) configuration = text;
  done = done && validator() && validator()->refreshLists(layout) == Acad::eOk;
  const char* canonical = nullptr;
  done = done && layout->getCanonicalMediaName(canonical) == Acad::eOk;
  const char* locale = nullptr;
  // validator() needs no null check here, because done is still true only if the refresh above
  // went through it.
  done = done && validator()->getLocaleMediaName(layout, canonical, locale) == Acad::eOk;
  if (done) {
    media = locale;
    rotation = layout->plotRotation();
  }
  layout->close();
  return done;
}

void openPageSetup() {
  if (AcApLayoutManager* manager = acedLayoutManager()) manager->pageSetup();
}

bool getPlotWindow(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) {
  AcDbLayout* layout = openCurrentLayout();
  if (!layout) return false;
  const bool window = layout->plotType() == AcDbLayout::kWindow;
  if (window) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    layout->getPlotWindowArea(x0, y0, x1, y1);
    lowerLeft.set(x0, y0);
    upperRight.set(x1, y1);
  }
  layout->close();
  return window;
}

bool setLayerPlottable(AcDbObjectId layerId, bool plottable) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForWrite) != Acad::eOk) return false;
  layer->setIsPlottable(plottable);
  layer->close();
  return true;
}

bool isLayerPlottable(AcDbObjectId layerId) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return false;
  const bool plottable = layer->isPlottable();
  layer->close();
  return plottable;
}

std::string getCurrentLayerName() {
  ResBufPtr value(acutNewRb(RTNONE));
  // The type is checked before the union is read as a string; the text is copied into the result
  // before the buffer is freed.
  if (acedGetVar("CLAYER", value.get()) != RTNORM || value->restype != RTSTR || !value->resval.rstring)
    return {};
  return value->resval.rstring;
}

bool getLayerColour(const std::string& name, std::uint32_t& rgb) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* layers = nullptr;
  if (!db || db->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableRecord* layer = nullptr;
  // This getAt opens the record itself, so the table can be closed before the record is used.
  const Acad::ErrorStatus found = layers->getAt(name.c_str(), layer, AcDb::kForRead);
  layers->close();
  if (found != Acad::eOk) return false;
  rgb = static_cast<std::uint32_t>(acedGetRGB(layer->color().colorIndex()));
  layer->close();
  return true;
}

void displayToWorld(AcGePoint2d& first, AcGePoint2d& second) {
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 2;  // display
  to.resval.rint = 0;    // world
  // Converted in place with z taken as 0. The fourth argument 0 treats the values as points, not
  // as displacements, so the origin of the display system counts too.
  for (AcGePoint2d* p : {&first, &second}) {
    const ads_point in = {p->x, p->y, 0};
    ads_point out = {0, 0, 0};
    acedTrans(in, &from, &to, 0, out);
    p->set(out[0], out[1]);
  }
}

}  // namespace ov::images
