/*
 * Connects the host's messages to the spot-height module. Loading runs initInstance, then
 * initApplication, and only then registers the command and attaches the reactors;
 * readSessionSettings follows and fills g_settings, loads the two point blocks and hands their
 * attribute styles on. The command and the Lisp function both end in runPalette, which keeps the
 * reactors detached while the dialog runs and reads the settings again before it. g_settings is
 * the state these steps share, so their order matters: block names must be read before blocks are
 * loaded, and block offsets before the attribute table is built.
 */
#include "spotheights/model/SlopeApp.h"

#include <vector>

#include "framework/ModuleRes.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"
#include "platform/win/Module.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/Reactors.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

// False until initInstance has run and again while runPalette is at work, so it serves as the lock
// against a second start.
bool g_paletteReady = false;

namespace {
cModuleRes g_resources;
}  // namespace

cModuleRes& moduleResources() { return g_resources; }

namespace {

constexpr int kLispCode = 32;
constexpr const char* kGroup = "VUZAD_COMMANDS";
// While this is null, runPalette skips the dialog but still reads and writes the settings.
MainDialogRunner g_mainDialog = nullptr;

// Does nothing when called; its address lies inside this module, which is how initInstance finds
// the module's own handle.
void moduleMarker() {}

bool endsWithDwg(const std::string& path) {
  // The length test comes first because size() - 4 would wrap around for a shorter path and substr
  // would throw.
  return path.size() >= 4 && ov::utf8EqualNoCase(std::string_view(path).substr(path.size() - 4), ".DWG");
}

}  // namespace

void setMainDialogRunner(MainDialogRunner runner) { g_mainDialog = runner; }

bool initInstance() {
  HMODULE module = nullptr;
  // With the unchanged-refcount flag the handle adds no reference, so there is nothing to free
  // afterwards.
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&moduleMarker), &module);
  std::vector<char> buffer(254);
  DWORD n = 0;
  for (;;) {
    n = GetModuleFileName(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A name that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller value means the whole name. The buffer grows from 254 to 508, 762 and so on until it
    // does.
    if (n < buffer.size()) break;
    buffer.resize(buffer.size() + 254);
  }
  const std::string name(buffer.data(), n);
  const std::size_t slash = name.find_last_of("\\/");
  // The closing slash stays in the folder, so a file name can be appended directly.
  g_settings.moduleFolder = slash == std::string::npos ? name : name.substr(0, slash + 1);
  g_resources.Init(reinterpret_cast<HINSTANCE>(module));
  g_paletteReady = true;
  return true;
}

int getShortSysVar(const char* name, int& value) {
  resbuf result{};
  // A variable that cannot be read, or is not a short, leaves value as the caller passed it;
  // callers put their default there first, as runPalette does with 2 for LUPREC.
  if (acedGetVar(name, &result) == RTNORM) value = result.restype == RTSHORT ? result.resval.rint : value;
  return RTNORM;
}

void loadPointBlock(bool fixed, bool withLayout) {
  const std::string& name = fixed ? g_settings.PointFixedBlockName : g_settings.PointBlockName;
  AcDbObjectId& id = fixed ? g_settings.fixedPointBlockId : g_settings.pointBlockId;
  std::string path = fixed ? g_settings.PointFixedBlockPath : g_settings.PointBlockPath;
  // Relies on the order of the attribute definitions in the block: the first is taken as the
  // height, the second as the name.
  const auto takeLayout = [&](const AttDefLayout& first, const AttDefLayout& second) {
    Offset2d& height = fixed ? g_settings.fixedBlockHeightOffset : g_settings.pointBlockHeightOffset;
    Offset2d& nameOffset = fixed ? g_settings.fixedBlockNameOffset : g_settings.pointBlockNameOffset;
    height = {first.position.x, first.position.y};
    nameOffset = {second.position.x, second.position.y};
  };
  AttDefLayout first, second;
  AcDbObjectId found;
  if (getBlockId(name, found)) {
    id = found;
    // The drawing's own block gives the layout, whether it came from a
    // block file (which need not be at hand any more) or was defined in the
    // drawing: the offsets are those of the block the points show.
    if (withLayout && readBlockAttDefLayout(found, first, second)) takeLayout(first, second);
    return;
  }
  // Without a path the block id and the offsets keep their former values.
  if (path.empty()) return;
  // The extension is compared without case: "x.dwg" is the file x.dwg.
  if (!endsWithDwg(path)) path += ".DWG";
  // Built without a default drawing, as readDwgFile needs an empty database, and without a
  // document. The unique_ptr frees it on each way out.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  if (side->readDwgFile(path.c_str(), 0, false, nullptr) != Acad::eOk) return;
  if (withLayout && readBlockAttDefLayout(side.get(), first, second)) takeLayout(first, second);
  if (AcDbDatabase* db = workingDatabase()) {
    AcDbObjectId blockId;
    // The last argument preserves the source database during the insert. The id is taken over only
    // on success, so a failed insert does not overwrite the stored one.
    if (db->insert(blockId, name.c_str(), side.get(), true) == Acad::eOk) id = blockId;
  }
}

// The order counts: readSettings supplies the block names and paths, the two loads supply the
// attribute offsets, and the table is built from both.
void readSessionSettings() {
  std::string folder;
  if (lispGetUserIniPath(folder)) g_settings.userIniFolder = folder;
  readSettings(nullptr);
  loadPointBlock(false, true);
  loadPointBlock(true, true);
  buildAttributeLayerTable();
}

void buildAttributeLayerTable() {
  const CSlopeSettings& s = g_settings;
  const bool fromBlock = s.FromBlAnnt != 0;
  const std::string heightLayer = CSlopeSettings::layerText(s.PointHeightLayer);
  const std::string nameLayer = CSlopeSettings::layerText(s.PointNameLayer);
  // Either the offsets read from the block or the ones typed in the settings apply; FromBlAnnt
  // decides for all four styles at once.
  const auto offset = [&](const Offset2d& block, double x, double y) {
    return fromBlock ? block : Offset2d{x, y};
  };
  const Offset2d offsets[4] = {offset(s.pointBlockHeightOffset, s.HeightXDir, s.HeightYDir),
                               offset(s.pointBlockNameOffset, s.NameXDir, s.NameYDir),
                               offset(s.fixedBlockHeightOffset, s.HeightXDir, s.HeightYDir),
                               offset(s.fixedBlockNameOffset, s.NameXDir, s.NameYDir)};
  PointAttributeStyle styles[4];
  for (int i = 0; i < 4; ++i) {
    // Styles run height, name for the ordinary block and then height, name for the fixed one,
    // matching offsets[]. Index 2 is thus the fixed block's height; a new entry must keep even for
    // height and odd for name.
    const bool height = i % 2 == 0;
    styles[i] = {height ? "height" : "name",
                 i,
                 height ? s.HeightFont : s.NameFont,
                 height ? s.HeightHeight : s.NameHeight,
                 height ? heightLayer : nameLayer,
                 offsets[i].x,
                 offsets[i].y};
  }
  setPointBlockDefinition(s.PointBlockName, s.PointFixedBlockName, styles, 4);
}

bool initApplication() {
  getDocData(acDocManager->curDocument());
  const int major = acdbHostApplicationServices()->releaseMajorVersion();
  const int minor = acdbHostApplicationServices()->releaseMinorVersion();
  // The minor number counts only within major 16: 16.1 gives 0, 16.2 gives 1 and 17.0 gives 1.
  g_hostRelease16_2 = (major > 16 || (major == 16 && minor >= 2)) ? 1 : 0;
  readSettings(nullptr);
  // The layout is not read here; slopeEntryPoint calls readSessionSettings later in the same
  // start-up, and that reads it.
  loadPointBlock(false, false);
  loadPointBlock(true, false);
  // Any modes already held are released before the pointers to them are overwritten below.
  g_settings.releaseOsnapModes();
  g_settings.perpOsnapMode =
      newPerpOsnapMode(moduleText("OSNAP", "Perpendicular", "Perpendicular on projection"));
  g_settings.pointOsnapMode = newPointOsnapMode(moduleText("OSNAP", "Point", "Point"));
  g_settings.connectionOsnapMode = newConnectionOsnapMode(moduleText("OSNAP", "Connection", "Connection"));
  if (g_settings.PerpendicularOnProjection) activatePerpOsnap();
  if (g_settings.Point) activatePointOsnap();
  if (g_settings.Connection) activateConnectionOsnap();
  return createDocManReactor();
}

void runPalette() {
  // The command is registered as transparent and the Lisp function also leads here, so a second
  // call can arrive while the first is still running.
  if (!g_paletteReady) {
    acedAlert(moduleText("ERR", "AlreadyLaunch", "3DFall's already launch").c_str());
    return;
  }
  g_paletteReady = false;
  lispXLoad("Ovax_TextHeight");
  lispXLoad("Ovax_ZIbo");
  g_resources.SwitchToModule();
  // The module's reactors stay off until attachReactors below, so they do not respond to what the
  // dialog does. The false keeps the database reactor from being deleted, unlike the call at
  // unload.
  detachReactors(nullptr, false);
  getDocData(acDocManager->curDocument());
  for (const char* file : {"3Dfall.ini", "FM_3Dfall.ini", "FM_3Dfall.fav", "3Dfall_Hi.ini"})
    lispGetUserIniFile(file);
  std::string help;
  if (lispPathInfo("3Dfall.chm", help) && !help.empty()) {
    const std::size_t slash = help.find_last_of("\\/");
    if (slash != std::string::npos) g_settings.helpFolder = help.substr(0, slash + 1);
  }
  int precision = 2;
  getShortSysVar("LUPREC", precision);
  g_settings.linearPrecision = precision;
  readSessionSettings();
  if (g_mainDialog) g_mainDialog();
  // The next session's start number and choices are in the file: a full
  // disk is said so, as the session's own settings stay as they were.
  if (!writeSettings(nullptr)) acutPrintf("\n%s\n", settingsNotSavedText(nullptr).c_str());
  if (g_currentDocData) g_settings.writeDictInt("STARTPOINTNUMBER", g_currentDocData->startPointNumber);
  attachReactors(nullptr);
  g_resources.SwitchBack();
  // Set last, after the reactors are back and the resources switched, so that a new start finds
  // the state restored.
  g_paletteReady = true;
}

AcRx::AppRetCode slopeEntryPoint(AcRx::AppMsgCode message, void* appId) {
  switch (message) {
    case AcRx::kInitAppMsg:
      initInstance();
      // Unlocking lets the user unload the module, and registering it as MDI-aware lets the host
      // keep several drawings open with it loaded.
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      // Leaves before the command and the Lisp function exist, so a failed start-up offers the
      // user neither.
      if (!initApplication()) return AcRx::kRetError;
      acedRegCmds->addCommand(kGroup, "_OVAX_3Dfall", "OVAX_3Dfall", ACRX_CMD_TRANSPARENT, runPalette);
      attachReactors(nullptr);
      acedDefun("C:OVAX_3Dfall", kLispCode);
      readSessionSettings();
      break;
    case AcRx::kUnloadAppMsg:
      unloadApplication();
      acedUndef("C:OVAX_3Dfall", kLispCode);
      acedRegCmds->removeGroup(kGroup);
      detachReactors(nullptr, true);
      g_settings.releaseOsnapModes();
      releaseOsnapClasses();
      break;
    case AcRx::kLoadDwgMsg:
      attachReactors(nullptr);
      break;
    case AcRx::kUnloadDwgMsg:
      detachReactors(nullptr, false);
      break;
    case AcRx::kInvkSubrMsg:
      // The code given to acedDefun comes back here and tells which Lisp function was called.
      if (acedGetFunCode() == kLispCode) runPalette();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
