/*
 * Keeps the module-wide and per-drawing state the commands work with and moves their settings to
 * and from the store. Each settings function opens one section, transfers its values between the
 * store and the document context, and closes it again; a DwgIniError caught on the way is printed.
 * updateSettingsPaths has to run first, because openStore takes its file from the module context's
 * IniFile. The entity helpers at the end work on entity names and open an object only for the
 * length of the call.
 */
#include "curveruler/QuillContext.h"

#include <algorithm>
#include <string>

#include "curveruler/QuillTexts.h"
#include "framework/DwgIni.h"
#include "framework/NumberText.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/SystemInfo.h"

namespace {

constexpr const char* kPrefix = "OVAX_";
constexpr const char* kName = "SPLINES";

// A stored number the curve ruler cannot use (out of its range, or written
// by hand as no number) is read as the default, and the user is told which.
std::int32_t storedInt(cQuillDocCntx& context, const char* key, std::int32_t def, std::int32_t low,
                       std::int32_t high) {
  std::string text;
  // Read as text, not as a number, so that a word written by hand can be told from a value. With
  // the range 1 to 100 and the default 10, a stored 250 or "abc" leaves value at 10 and prints the
  // message.
  context.GetString(key, std::to_string(def), text);
  std::int32_t value = def;
  long long read = 0;
  if (ov::fw::readWholeInteger(text.c_str(), low, high, read)) {
    value = static_cast<std::int32_t>(read);
  } else {
    acutPrintf("%s %s=%d (%d … %d)\n", qtx(qkey::SETV).c_str(), key, def, low, high);
  }
  return value;
}

// Opens the settings of one section: INI file and drawing.
void openStore(cQuillDocCntx& context, const char* section) {
  context.SetPassCodes(true);
  context.Open(quillContext().IniFile, kPrefix, kName, section, true, true);
}

void printException(const DwgIniError& e) { acutPrintf("%s %d\n", "Exception", e.code()); }

}  // namespace

cQuillContext::cQuillContext() {
  // Taken once, when quillContext() first builds its instance; the bounds in readDialogPosition
  // use this size for as long as the module stays loaded.
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
}

void cQuillContext::Init() {
  // Has to come before the texts, whose path is put together from the module's folder and title.
  InitModulePath();
  loadQuillTexts(ModuleFolder() + ModuleTitle() + ".msg");
}

// The same code readCurveSettings falls back to, so a new context and a refused stored code end up
// with the same colour.
cQuillDocCntx::cQuillDocCntx() { Colour.SetCode(256); }

cQuillContext& quillContext() {
  static cQuillContext instance;
  return instance;
}

cDocCntxList& quillDocContexts() {
  // Contexts are made through this factory, which is why currentQuillContext can ask for the
  // current one as a cQuillDocCntx.
  static cDocCntxList list([] { return std::make_unique<cQuillDocCntx>(); });
  return list;
}

cQuillDocCntx* currentQuillContext() { return quillDocContexts().CurrentAs<cQuillDocCntx>(); }

cSplineCurve& getDocCurve(cQuillDocCntx& context) { return context.Curve; }

void updateSettingsPaths(cQuillContext& context) {
  cOvInvoce core;
  // The paths outlive a single command, so a failed query clears them instead of leaving the
  // result of an earlier call in place.
  if (core.GetUserIniFile("OVAX_quill", context.ModuleTitle() + ".ini", context.IniFile) != RTNORM)
    context.IniFile.clear();
  if (core.GetUserIniPath("OVAX_quill", context.IniFolder) != RTNORM) context.IniFolder.clear();
}

void readCurveSettings(cQuillDocCntx& context) {
  try {
    openStore(context, "PARMS");
    // Values go into the context one by one: if a later read throws, those already read stay set
    // and the others keep their former values.
    context.Curve.SetResolution(storedInt(context, "Resolution", 10, 1, 100));
    context.Curve.SetMinPartRes(storedInt(context, "MinPartRes", 10, 1, 100));
    std::uint32_t code = 256;
    context.GetUInt("OvhvColour", "256", code);
    // SetCode reports whether it took the code; a refused one is replaced by 256 and the user is
    // told.
    if (!context.Colour.SetCode(code)) {
      acutPrintf("%s OvhvColour=256\n", qtx(qkey::SETV).c_str());
      context.Colour.SetCode(256);
    }
    std::string book, colour;
    context.GetString("ColourBook", "", book);
    context.GetString("ColourName", "", colour);
    context.Colour.SetNames(book, colour);
    context.Close();
  } catch (const DwgIniError& e) {
    printException(e);
    // The throw skipped the Close at the end of the try block, so the section is closed here
    // instead.
    context.Close();
  }
}

void writeCurveSettings(cQuillDocCntx& context) {
  try {
    openStore(context, "PARMS");
    // Written as they stand, without a range check; the bounds are applied when the values are
    // read back.
    context.WriteInt("Resolution", context.Curve.GetResolution(), true);
    context.WriteInt("MinPartRes", context.Curve.GetMinPartRes(), true);
    context.WriteUInt("OvhvColour", context.Colour.GetCode(), true);
    context.WriteString("ColourBook", context.Colour.BookName(), true);
    context.WriteString("ColourName", context.Colour.ColorName(), true);
    context.Close();
  } catch (const DwgIniError& e) {
    printException(e);
    context.Close();
  }
}

void readDialogPosition(cQuillDocCntx& context) {
  try {
    openStore(context, "SETTINGS");
    // The upper bound never drops below the default 50. A screen 1920 wide allows 0 to 1870, while
    // one 80 wide would give 30 and is raised to 50.
    context.DlgPosX = storedInt(context, "DlgPosX", 50, 0, std::max(50, quillContext().ScreenWidth() - 50));
    context.DlgPosY = storedInt(context, "DlgPosY", 50, 0, std::max(50, quillContext().ScreenHeight() - 50));
    context.Close();
  } catch (const DwgIniError& e) {
    printException(e);
    context.Close();
  }
}

void writeDialogPosition(cQuillDocCntx& context) {
  try {
    openStore(context, "SETTINGS");
    context.WriteInt("DlgPosX", context.DlgPosX, true);
    context.WriteInt("DlgPosY", context.DlgPosY, true);
    context.Close();
  } catch (const DwgIniError& e) {
    printException(e);
    context.Close();
  }
}

namespace {

// After true the caller owns the open entity and must close it; after false there is nothing to
// close.
bool openEntity(AcDbEntity*& entity, const ads_name name, AcDb::OpenMode mode) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return false;
  return acdbOpenObject(entity, id, mode) == Acad::eOk;
}

}  // namespace

bool isEntityOfClass(const ads_name name, AcRxClass* classDescriptor) {
  AcDbEntity* entity = nullptr;
  if (!openEntity(entity, name, AcDb::kForRead)) return false;
  // isA gives the object's own class, so comparing descriptors is an exact match. The result is
  // kept in a variable because the pointer must not be used after close.
  const bool same = entity->isA() == classDescriptor;
  entity->close();
  return same;
}

void applyCurveColour(const ads_name name) {
  cQuillDocCntx* context = currentQuillContext();
  if (!context) return;
  AcCmColor colour;
  // Resolved before the entity is opened, so a colour that cannot be resolved leaves the entity
  // untouched.
  if (!context->Colour.Resolve(colour)) return;
  AcDbEntity* entity = nullptr;
  if (!openEntity(entity, name, AcDb::kForWrite)) return;
  entity->setColor(colour, true);
  // Closed before the redraw, which goes by name and should find the new colour already in the
  // database.
  entity->close();
  acedRedraw(name, 1);
  quillContext().PumpMessages(10);
}

void printCallFailure(const char* what) { acutPrintf("\n%s: %s", qtx(qkey::FehlerBei).c_str(), what); }
