/*
 * Moves the user settings between the settings record and the INI file, and holds the bounds a
 * resolution has to keep. Reading and writing both open a ProfileFileScope first, since the
 * application's profile functions work on whatever file it names at that moment. Texts that match
 * no known value fall back to a default, so reading always leaves usable choices in the record.
 * The unit is read before the resolution, because the default and the bounds depend on it.
 */
#include "images/PictureMakerSettings.h"

#include <cmath>
#include <cstdio>

#include "framework/NumberText.h"
#include "images/ImageFileNames.h"
#include "images/ImageTexts.h"
#include "platform/cad/ed/Output.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CodePage.h"

namespace ov::images {

namespace {

constexpr const char* kGraphic = "SETTINGS_GROUP_GRAPHIC";
constexpr const char* kImage = "SETTINGS_GROUP_IMAGE";
constexpr const char* kPostScript = "SETTINGS_GROUP_POSTSCRIPT";

// The profile file points at the user INI file for one call and at none
// afterwards.
class ProfileFileScope {
 public:
  ProfileFileScope(CWinApp& app, const std::string& file) : app_(app) {
    // The application gets a pointer into the caller's string, not a copy, so the string must stay
    // alive and unchanged while the scope exists.
    app_.m_pszProfileName = file.c_str();
  }
  ~ProfileFileScope() { app_.m_pszProfileName = nullptr; }
  ProfileFileScope(const ProfileFileScope&) = delete;
  ProfileFileScope& operator=(const ProfileFileScope&) = delete;

 private:
  CWinApp& app_;
};

// The stored resolution when it is one a plot can have; otherwise the
// unit's default, said on the command line. A missing key is the default
// without a word.
double storedResolution(CWinApp& app, ResolutionUnit unit, const ImageTexts& texts) {
  // 28 pixels per cm are about 71 per inch, so the two defaults mean nearly the same resolution.
  const double fallback = unit == ResolutionUnit::PixelPerCm ? 28.0 : 72.0;
  const CString stored = app.GetProfileString(kPostScript, "ResolutionXY", "");
  if (stored.str().empty()) return fallback;
  double value = 0.0;
  // With Pixel/cm, a stored "300" is returned as 300, while "30000" lies above 25801.574 and is
  // reported and replaced by 28.
  if (ov::fw::readWholeNumber(stored.str().c_str(), value) && resolutionAllowed(value, unit)) return value;
  acutPrintf("\nResolutionXY=%s %s %.3f\n", stored.str().c_str(),
             texts.message("SettingOutOfRange", "is out of range; the default is used:").c_str(), fallback);
  return fallback;
}

}  // namespace

double fewestResolution(ResolutionUnit unit) {
  // 1000 / 2.54 is 393.7, rounded up to 394, which gives 0.394. Rounding down to 0.393 would be
  // 0.998 per inch, below the bound of 1.
  return unit == ResolutionUnit::PixelPerCm ? std::ceil(1000.0 / kCmPerInch) / 1000.0 : 1.0;
}

double mostResolution(ResolutionUnit unit) {
  // Rounded down for the same reason: 25801.575 per cm would already be slightly more than 65536
  // per inch.
  return unit == ResolutionUnit::PixelPerCm ? std::floor(65536000.0 / kCmPerInch) / 1000.0 : 65536.0;
}

bool resolutionAllowed(double value, ResolutionUnit unit) {
  return value >= fewestResolution(unit) && value <= mostResolution(unit);
}

const char* rasterFormatName(RasterFormat format) {
  switch (format) {
    case RasterFormat::Bmp:
      return "BMP";
    case RasterFormat::Jpg:
      return "JPG";
    case RasterFormat::Png:
      return "PNG";
    case RasterFormat::Tga:
      return "TGA";
    case RasterFormat::Tif:
      return "TIF";
  }
  // Reached by a value outside the enum, so callers get a valid text and never null.
  return "TIF";
}

std::string rasterType(RasterFormat format) { return utf8Lower(rasterFormatName(format)); }

void readImageSettings(PictureMakerSettings& s, CWinApp& app, const ImageTexts& texts) {
  ProfileFileScope scope(app, s.userIniFile);
  s.program = utf8EqualNoCase(app.GetProfileString(kGraphic, "Program", "Photoshop").str(), "Gimp")
                  ? Program::Gimp
                  : Program::Photoshop;
  s.gimpExecutable = app.GetProfileString(kGraphic, "GimpFilePath", "").str();
  // A program that is no longer on the disk counts as not known.
  if (!fileExists(s.gimpExecutable)) s.gimpExecutable.clear();
  s.layerKey = app.GetProfileString(kImage, "LayerKey", "").str();
  const CString format = app.GetProfileString(kImage, "Format", "Tif");
  // Tif is missing from the loop because it is the value that stays when no other name matches.
  s.rasterFormat = RasterFormat::Tif;
  for (RasterFormat f : {RasterFormat::Bmp, RasterFormat::Jpg, RasterFormat::Png, RasterFormat::Tga}) {
    if (utf8EqualNoCase(format.str(), rasterFormatName(f))) s.rasterFormat = f;
  }
  // The three switches compare with the opposite of their default, so a text such as "yes" leaves
  // transparency and background on and the frame off.
  s.transparency = !utf8EqualNoCase(app.GetProfileString(kImage, "Transparency", "On").str(), "Off");
  s.frame = utf8EqualNoCase(app.GetProfileString(kImage, "Frame", "Off").str(), "On");
  s.background = !utf8EqualNoCase(app.GetProfileString(kImage, "Background", "On").str(), "Off");
  s.resolutionUnit =
      utf8EqualNoCase(app.GetProfileString(kPostScript, "ResolutionUnits", "Pixel/inch").str(), "Pixel/cm")
          ? ResolutionUnit::PixelPerCm
          : ResolutionUnit::PixelPerInch;
  s.resolution = storedResolution(app, s.resolutionUnit, texts);
}

void writeImageSettings(const PictureMakerSettings& s, CWinApp& app) {
  ProfileFileScope scope(app, s.userIniFile);
  const auto onOff = [](bool on) { return on ? "On" : "Off"; };
  app.WriteProfileString(kGraphic, "Program", s.program == Program::Gimp ? "Gimp" : "Photoshop");
  app.WriteProfileString(kGraphic, "GimpFilePath", s.gimpExecutable.c_str());
  app.WriteProfileString(kImage, "LayerKey", s.layerKey.c_str());
  app.WriteProfileString(kImage, "Transparency", onOff(s.transparency));
  app.WriteProfileString(kImage, "Frame", onOff(s.frame));
  app.WriteProfileString(kImage, "Background", onOff(s.background));
  app.WriteProfileString(kImage, "Format", rasterFormatName(s.rasterFormat));
  char resolution[64];
  // Three decimals match those of the bounds, so a bound such as 0.394 is still allowed when it is
  // read back.
  std::snprintf(resolution, sizeof resolution, "%.3lf", s.resolution);
  app.WriteProfileString(kPostScript, "ResolutionXY", resolution);
  app.WriteProfileString(kPostScript, "ResolutionUnits",
                         s.resolutionUnit == ResolutionUnit::PixelPerCm ? "Pixel/cm" : "Pixel/inch");
}

}  // namespace ov::images
