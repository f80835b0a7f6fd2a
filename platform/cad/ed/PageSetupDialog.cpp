#include "platform/cad/ed/PageSetupDialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/PlotSettingsValidator.h"
#include "platform/win/CodePage.h"

namespace ov {

namespace {

constexpr std::pair<const char*, AcDbLayout::PlotType> kAreas[] = {
    {"Display", AcDbLayout::kDisplay}, {"Extents", AcDbLayout::kExtents}, {"Limits", AcDbLayout::kLimits},
    {"View", AcDbLayout::kView},       {"Window", AcDbLayout::kWindow},   {"Layout", AcDbLayout::kLayout},
};

AcDbPlotSettingsValidator* validator() { return acdbHostApplicationServices()->plotSettingsValidator(); }

}  // namespace

PageSetupDialog::PageSetupDialog(AcDbObjectId layoutId, std::string layoutName)
    : layoutId_(layoutId), layoutName_(std::move(layoutName)) {
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, layoutId_, AcDb::kForRead) != Acad::eOk) return;
  const char* text = "";
  layout->getPlotCfgName(text);
  device_ = text;
  layout->getCanonicalMediaName(text);
  media_ = text;
  area_ = layout->plotType();
  layout->getPlotWindowArea(window_[0], window_[1], window_[2], window_[3]);
  rotation_ = layout->plotRotation();
  layout->close();
}

std::string PageSetupDialog::dialogName() const { return "Page Setup - " + layoutName_; }

bool PageSetupDialog::matchesName(const std::string& name) const {
  return utf8EqualNoCase(name, "Page Setup") || utf8EqualNoCase(name, dialogName());
}

bool PageSetupDialog::run() {
  transcript().record(TranscriptKind::Dialog, dialogName() + " opened");
  driver().runDialog(*this);
  transcript().record(TranscriptKind::Dialog, dialogName() + (accepted_ ? " closed with OK" : " cancelled"));
  return accepted_;
}

bool PageSetupDialog::applyAction(const DialogAction& action, std::string& error) {
  if (ended_) {
    error = "the page setup has ended";
    return false;
  }
  const std::string& control = action.control;
  if (action.kind == DialogAction::Kind::Click) {
    if (utf8EqualNoCase(control, "Cancel")) {
      ended_ = true;
      return true;
    }
    if (!utf8EqualNoCase(control, "OK")) {
      error = "the page setup has the buttons OK and Cancel";
      return false;
    }
    if (!apply(error)) return false;
    ended_ = accepted_ = true;
    return true;
  }
  if (action.kind != DialogAction::Kind::Set) {
    error = "the page setup takes @set and @click";
    return false;
  }
  const std::string& v = action.value;
  if (utf8EqualNoCase(control, "device")) {
    device_ = v;
  } else if (utf8EqualNoCase(control, "media")) {
    media_ = v;
  } else if (utf8EqualNoCase(control, "area")) {
    for (const auto& [name, type] : kAreas)
      if (utf8EqualNoCase(v, name)) {
        area_ = type;
        return true;
      }
    error = "no plot area \"" + v + "\"";
    return false;
  } else if (utf8EqualNoCase(control, "window")) {
    double w[4];
    char end = 0;
    if (std::sscanf(v.c_str(), "%lf,%lf,%lf,%lf%c", &w[0], &w[1], &w[2], &w[3], &end) != 4) {
      error = "a window is X1,Y1,X2,Y2: " + v;
      return false;
    }
    for (int i = 0; i < 4; ++i) window_[i] = w[i];
  } else if (utf8EqualNoCase(control, "rotation")) {
    const int degrees = std::atoi(v.c_str());
    if (v.empty() || degrees % 90 != 0 || degrees < 0 || degrees > 270) {
      error = "a rotation is 0, 90, 180 or 270: " + v;
      return false;
    }
    rotation_ = static_cast<AcDbLayout::PlotRotation>(degrees / 90);
  } else {
    error = "the page setup has no field " + control + " (device, media, area, window, rotation)";
    return false;
  }
  return true;
}

bool PageSetupDialog::apply(std::string& error) {
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, layoutId_, AcDb::kForWrite) != Acad::eOk) {
    error = "the layout " + layoutName_ + " cannot be changed";
    return false;
  }
  AcDbPlotSettingsValidator* v = validator();
  const bool done =
      v->setPlotCfgName(layout, device_.c_str(), media_.c_str()) == Acad::eOk &&
      v->setPlotWindowArea(layout, window_[0], window_[1], window_[2], window_[3]) == Acad::eOk &&
      v->setPlotType(layout, area_) == Acad::eOk && v->setPlotRotation(layout, rotation_) == Acad::eOk;
  layout->close();
  if (!done) error = "the plot settings were refused";
  return done;
}

}  // namespace ov
