// The host's plot-settings validator: the one way to change a layout's plot
// settings (plotter configuration, paper, plot area, rotation), and the
// device and paper lists it keeps up to date for a layout.
#pragma once

#include <string>

#include "platform/cad/db/Dictionary.h"

class AcDbPlotSettingsValidator {
 public:
  // The configuration by name (a known configuration or "None"); media
  // becomes the configuration's first paper unless given.
  Acad::ErrorStatus setPlotCfgName(AcDbLayout* settings, const char* configuration,
                                   const char* media = nullptr);
  Acad::ErrorStatus setCanonicalMediaName(AcDbLayout* settings, const char* media);
  Acad::ErrorStatus setPlotType(AcDbLayout* settings, AcDbLayout::PlotType type);
  Acad::ErrorStatus setPlotWindowArea(AcDbLayout* settings, double xmin, double ymin, double xmax,
                                      double ymax);
  Acad::ErrorStatus setPlotRotation(AcDbLayout* settings, AcDbLayout::PlotRotation rotation);
  // Brings the device and paper lists up to date for the layout.
  Acad::ErrorStatus refreshLists(AcDbLayout* settings);
  // The paper's name as the user sees it: "VGA_(640.00_x_480.00_Pixels)"
  // gives "VGA (640.00 x 480.00 Pixels)". The text lives until the next call.
  Acad::ErrorStatus getLocaleMediaName(AcDbLayout* settings, const char* canonical, const char*& locale);

 private:
  std::string locale_;
};
