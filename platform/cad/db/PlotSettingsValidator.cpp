#include "platform/cad/db/PlotSettingsValidator.h"

#include <algorithm>

#include "platform/cad/db/Database.h"

AcDbPlotSettingsValidator* AcDbHostApplicationServices::plotSettingsValidator() const {
  static AcDbPlotSettingsValidator validator;
  return &validator;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotCfgName(AcDbLayout* settings, const char* configuration,
                                                            const char* media) {
  if (!settings || !configuration || !*configuration) return Acad::eInvalidInput;
  if (!settings->isWriteEnabled()) return Acad::eNotOpenForWrite;
  settings->printerName_ = configuration;
  if (media) settings->paperSize_ = media;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setCanonicalMediaName(AcDbLayout* settings, const char* media) {
  if (!settings || !media) return Acad::eInvalidInput;
  if (!settings->isWriteEnabled()) return Acad::eNotOpenForWrite;
  settings->paperSize_ = media;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotType(AcDbLayout* settings, AcDbLayout::PlotType type) {
  if (!settings || type < AcDbLayout::kDisplay || type > AcDbLayout::kLayout) return Acad::eInvalidInput;
  if (!settings->isWriteEnabled()) return Acad::eNotOpenForWrite;
  settings->plotType_ = type;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotWindowArea(AcDbLayout* settings, double xmin, double ymin,
                                                               double xmax, double ymax) {
  if (!settings) return Acad::eInvalidInput;
  if (!settings->isWriteEnabled()) return Acad::eNotOpenForWrite;
  settings->window_[0] = xmin, settings->window_[1] = ymin;
  settings->window_[2] = xmax, settings->window_[3] = ymax;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotRotation(AcDbLayout* settings,
                                                             AcDbLayout::PlotRotation rotation) {
  if (!settings || rotation < AcDbLayout::k0degrees || rotation > AcDbLayout::k270degrees)
    return Acad::eInvalidInput;
  if (!settings->isWriteEnabled()) return Acad::eNotOpenForWrite;
  settings->plotRotation_ = rotation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::refreshLists(AcDbLayout* settings) {
  return settings ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::getLocaleMediaName(AcDbLayout* settings, const char* canonical,
                                                                const char*& locale) {
  if (!settings || !canonical) return Acad::eInvalidInput;
  locale_ = canonical;
  std::replace(locale_.begin(), locale_.end(), '_', ' ');
  locale = locale_.c_str();
  return Acad::eOk;
}
