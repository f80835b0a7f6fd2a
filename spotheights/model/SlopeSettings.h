// The spot-height module's one settings record, g_settings: every key of
// 3Dfall.INI, the module's folders and point blocks, the nine layer
// descriptors, the three snap modes, the point tolerance and the main
// dialog's window. Read and written directly by the whole module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/LayerDesc.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"

class AcDbDatabase;
class CWnd;
class AcDbCustomOsnapMode;

struct Offset2d {
  double x = 0.0;
  double y = 0.0;
};

// The largest starting number of new points: a run counts up from it
// without ever reaching the end of the 32-bit numbers the drawing keeps.
inline constexpr std::uint32_t kLargestStartNumber = 999999999;

// The largest coordinate, height or offset a field or the settings file
// takes: far beyond any site, and far from where the drawing's numbers lose
// their decimals or overflow in the texts and arrows made from them.
inline constexpr double kLargestCoordinate = 1e9;

// The name the module goes by for the host's per-user files: its INI file
// and the folders of its layer descriptors.
inline constexpr const char* kModuleKey = "OVAX_3Dfall";

class CSlopeSettings {
 public:
  CSlopeSettings();
  ~CSlopeSettings();
  CSlopeSettings(const CSlopeSettings&) = delete;
  CSlopeSettings& operator=(const CSlopeSettings&) = delete;

  std::int32_t linearPrecision = 0;
  std::int32_t pointMoveInProgress = 0;
  std::int32_t CurTab = 0;
  AcDbObjectId pointBlockId;
  std::string PointBlockName;
  std::string PointBlockPath;
  double PointBlockScale = 0.0;
  AcDbObjectId fixedPointBlockId;
  std::string PointFixedBlockName;
  std::string PointFixedBlockPath;
  double PointFixedBlockScale = 0.0;
  double NameXDir = 0.0, NameYDir = 0.0;
  double HeightXDir = 0.0, HeightYDir = 0.0;
  Offset2d pointBlockNameOffset;
  Offset2d pointBlockHeightOffset;
  Offset2d fixedBlockNameOffset;
  Offset2d fixedBlockHeightOffset;
  std::string moduleFolder;
  std::string userIniFolder;
  std::string helpFolder;
  std::string iniPath;
  std::string msgPath;
  std::int32_t TxtOnTabs = 0;
  double NewHeight = 0.0;
  double PtAnntScale = 0.0;
  double PtAnntAngle = 0.0;
  std::int32_t Plus = 0;
  std::int32_t ChgAngle = 0;
  std::int32_t ChgScale = 0;
  std::int32_t DrawPointsInOneDirection = 0;
  std::int32_t ConnectPointsWithLines = 0;
  std::int32_t PerpendicularOnProjection = 0;
  std::int32_t Point = 0;
  std::int32_t Connection = 0;
  std::int32_t IncreasePointNumber = 0;
  std::int32_t OpenInputDialog = 0;
  std::uint32_t StartingNumber = 0;
  std::int32_t HighlightSlopes = 0;
  std::int32_t HighlightHeights = 0;
  std::int32_t HighlightLines = 0;
  std::int32_t CheckInDlgs = 0;
  double MinSlope = 0.0, MaxSlope = 0.0;
  double MinHeight = 0.0, MaxHeight = 0.0;
  std::int32_t DeleteFreePts = 0;
  double ArrowScale = 0.0;
  std::uint32_t ArrowType = 0;
  std::uint32_t SlopeType = 0;
  double ArrowXDir = 0.0, ArrowYDir = 0.0;
  double SlopeXDir = 0.0, SlopeYDir = 0.0;
  std::string SlopePrefix, SlopeSuffix;
  double SlopeHeight = 0.0;
  std::uint32_t SlopeDecimals = 0;
  std::string SlopeFont;
  std::string DistancePrefix, DistanceSuffix;
  double DistanceHeight = 0.0;
  std::uint32_t DistanceDecimals = 0;
  std::string DistanceFont;
  std::uint32_t DistanceType = 0;
  std::uint32_t Objects3D2D = 0;  // key "3D2D"
  std::string HeightPrefix, HeightSuffix;
  double HeightHeight = 0.0;
  std::uint32_t HeightDecimals = 0;
  std::string HeightFont;
  std::string NamePrefix, NameSuffix;
  double NameHeight = 0.0;
  std::string NameFont;
  double RiseArc = 0.0;
  double GblFactor = 0.0;
  std::int32_t FromBlAnnt = 0;
  std::int32_t KeepTextPos = 0;
  std::unique_ptr<cLayerDesc> SlopeLayer, SlopeSymbolLayer, DistanceLayer, LineLayer, LineLayer2D,
      PointHeightLayer, PointNameLayer, PointSymbolLayer, PointSymbolLayer2D;
  AcDbCustomOsnapMode* perpOsnapMode = nullptr;
  AcDbCustomOsnapMode* pointOsnapMode = nullptr;
  AcDbCustomOsnapMode* connectionOsnapMode = nullptr;
  std::vector<std::int32_t> editSelection;
  AcGeTol pointTolerance;
  CWnd* paletteWindow = nullptr;

  // userIniFolder + "3Dfall.INI", also kept in iniPath.
  std::string iniFilePath();
  // moduleFolder + "3Dfall.MSG", also kept in msgPath.
  std::string msgFilePath();
  CWnd* palette() const { return paletteWindow; }
  void setPalette(CWnd* window) { paletteWindow = window; }

  // A 32-bit integer under a key of OVAX_3DFALL_DICT in the working drawing.
  bool writeDictInt(const char* key, std::int32_t value);
  bool readDictInt(const char* key, std::int32_t& value, std::int32_t def);

  // The layer text of a descriptor; empty for none.
  static std::string layerText(const std::unique_ptr<cLayerDesc>& layer);
  // Deletes the three snap-mode objects.
  void releaseOsnapModes();
};

extern CSlopeSettings g_settings;

// Every key of the settings file into g_settings (null: the user's file),
// and the nine layer descriptors anew.
void readSettings(const char* file);
// Every key of g_settings into the settings file (null: the user's file).
// False, with the cause left as the last error, when a write failed (a full
// disk, a folder of that name): a file that was there keeps what it held
// before the failed write, one the writing began is removed again.
bool writeSettings(const char* file);
// What to tell the user right after writeSettings failed: the file and the cause.
std::string settingsNotSavedText(const char* file);
// Whether a number lies in the range its key of 3Dfall.INI is read into
// (a key without a range takes any number); low and high receive the range.
bool settingInRange(const char* key, double value, double& low, double& high);
// Says that a stored value (as it stands where it was read) lies out of its
// range and that the default is used instead.
void reportOutOfRange(const char* key, const std::string& stored, double fallback);

// Position, rotation and tag of an attribute definition of a point block.
struct AttDefLayout {
  AttDefLayout() = default;
  AcGePoint3d position;
  double rotation = 0.0;
  std::string tag;
};

// Where the "height" and "name" attribute definitions stand in a point-block
// drawing, relative to the centre of its extents; the upper one first.
bool readBlockAttDefLayout(AcDbDatabase* side, AttDefLayout& first, AttDefLayout& second);
// The same layout read from a point block of the drawing, relative to the
// centre of the block's extents: what the block's drawing gave when the
// block was loaded from it.
bool readBlockAttDefLayout(AcDbObjectId blockId, AttDefLayout& first, AttDefLayout& second);
