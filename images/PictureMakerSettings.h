// The image module's record of paths and user settings, kept in the module's
// state for the life of the module, and its reading from and writing to the
// user's INI file "Picturemaker.ini" through the application object's
// profile functions.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

class CWinApp;

namespace ov::images {

class ImageTexts;

enum class Program { Photoshop = 1, Gimp = 2 };
enum class ResolutionUnit { PixelPerInch = 1, PixelPerCm = 2 };
// The raster formats in the order of the main dialog's file-type box.
enum class RasterFormat { Bmp = 1, Jpg = 2, Png = 3, Tga = 4, Tif = 5 };

struct PictureMakerSettings {
  std::string moduleFolder;  // with its trailing separator
  std::string moduleKey;
  HMODULE companionLibrary = nullptr;
  std::string userIniFolder;
  std::string userIniFile;
  std::string helpFolder;
  std::string helpFile;
  // User settings.
  bool background = true;
  bool frame = false;
  bool transparency = true;
  double resolution = 72.0;
  ResolutionUnit resolutionUnit = ResolutionUnit::PixelPerInch;
  std::string layerName;
  std::string layerKey;
  RasterFormat rasterFormat = RasterFormat::Tif;
  Program program = Program::Photoshop;
  std::string gimpExecutable;
};

// Centimetres per inch, between the two resolution units.
inline constexpr double kCmPerInch = 2.54;
// The PostScript resolutions a plot can have in a unit: below one pixel per
// inch a plot of any sheet is no image, and the image editor takes no more
// than 65536 pixels per inch. The bounds per cm are the ones the field's
// three decimals show inside that range (0.394 and 25801.574), so that
// either bound read in the other unit is still inside it.
double fewestResolution(ResolutionUnit unit);
double mostResolution(ResolutionUnit unit);
bool resolutionAllowed(double value, ResolutionUnit unit);

// "BMP" ... "TIF", and the lower-case raster type of a format.
const char* rasterFormatName(RasterFormat format);
std::string rasterType(RasterFormat format);

// Reads the user settings from the user INI file (defaults for what is
// missing or unreadable; a stored resolution that is no number, or none a
// plot can have, is said on the command line with the module's text) and
// writes them back, pointing the application's profile file at the INI
// file for the call only.
void readImageSettings(PictureMakerSettings& settings, CWinApp& app, const ImageTexts& texts);
void writeImageSettings(const PictureMakerSettings& settings, CWinApp& app);

}  // namespace ov::images
