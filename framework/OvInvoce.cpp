/*
 * Passes each request to a named LISP function of the host and turns the list that comes back into
 * C++ values and a result code. A wrapper builds a LispCall, adds the arguments in the order the
 * function expects, invokes it and then takes the answer elements strictly in sequence. The layer
 * helpers chain these wrappers, feeding the layer key from a lookup into creation. The drawing
 * helpers at the end go to the host's database and system variables directly. Calls share only the
 * module key, sent to the block chooser, and the current group, which receives appended entities.
 */
#include "framework/OvInvoce.h"

#include <exception>

#include "framework/ColorValue.h"
#include "framework/LispCall.h"
#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"
#include "framework/PathHelpers.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/Units.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"

using ov::fw::LispCall;

namespace {

// A call whose answer is one text: RTNORM and the text, or RTERROR and "".
int answerText(LispCall& call, std::string& out) {
  // Clearing first means a failed invoke leaves an empty text, not whatever the caller's string
  // held before.
  out.clear();
  if (call.invoke() != RTNORM || !call.nextText(out)) return RTERROR;
  return RTNORM;
}

// A call whose answer is not examined: the host's result.
int answerAnything(LispCall& call) { return call.invoke() == RTNORM ? RTNORM : RTERROR; }

}  // namespace

int cOvInvoce::GetUserIniPath(std::string_view moduleKey, std::string& folder) {
  LispCall call("ovax_GetUserIniPath");
  call.text(moduleKey);
  return answerText(call, folder);
}

int cOvInvoce::GetUserIniFile(std::string_view moduleKey, std::string_view fileName, std::string& path) {
  LispCall call("ovax_GetUserIniFile");
  call.text(moduleKey).text(fileName);
  return answerText(call, path);
}

int cOvInvoce::FindFile(std::string_view name, std::string_view where, std::string& path) {
  LispCall call("ovax_findfile");
  call.text(name).text(where);
  return answerText(call, path);
}

int cOvInvoce::GetFileFolder(std::string_view folderKey, std::string& folder) {
  LispCall call("ovax_dateiVerz");
  call.text(folderKey);
  return answerText(call, folder);
}

int cOvInvoce::GetModuleFolder(std::string_view moduleKey, std::string& folder) {
  LispCall call("ovax_modulVerz");
  call.text(moduleKey);
  return answerText(call, folder);
}

int cOvInvoce::PathInfo(std::string_view fileName, std::string& path) {
  LispCall call("ovax_pathInfo");
  call.text(fileName);
  return answerText(call, path);
}

int cOvInvoce::GetObjectLayer(std::string_view moduleKey, std::string_view object,
                              std::string_view objectClass, std::string_view directory, std::string& layerKey,
                              std::string& layerName, short& exists) {
  LispCall call("ovax_getObjektLayer");
  call.text(moduleKey).text(object).text(objectClass).text(directory);
  // The && chain keeps the reads in answer order and stops at the first element that does not fit.
  // Elements already read by then are wiped below, so a caller gets all three values or none.
  if (call.invoke() == RTNORM && call.nextText(layerKey) && call.nextText(layerName) &&
      call.nextShort(exists)) {
    return RTNORM;
  }
  layerKey.clear();
  layerName.clear();
  exists = 0;
  return RTERROR;
}

int cOvInvoce::GetLayerName(std::string_view moduleKey, std::string_view text, std::string& layerName) {
  LispCall call("ovax_getLayerName");
  call.text(moduleKey).text(text);
  return answerText(call, layerName);
}

int cOvInvoce::LayerDialog(std::string_view moduleKey, std::string_view a, std::string_view b,
                           std::string_view c, std::string& first, std::string& second, short& state) {
  LispCall call("ovax_LayerDialog");
  call.text(moduleKey).text(a).text(b).text(c);
  if (call.invoke() == RTNORM && call.nextText(first) && call.nextText(second) && call.nextShort(state)) {
    return RTNORM;
  }
  first.clear();
  second.clear();
  state = 0;
  return RTERROR;
}

int cOvInvoce::NewLayer(std::string_view moduleKey, std::string_view layerKey, short& result) {
  LispCall call("ovax_newLayer");
  call.text(moduleKey).text(layerKey);
  if (call.invoke() == RTNORM && call.nextShort(result)) return RTNORM;
  result = 0;
  return RTERROR;
}

int cOvInvoce::SetLayer(std::string_view moduleKey, std::string_view layerKey, short& mode) {
  LispCall call("ovax_setLayer");
  call.text(moduleKey).text(layerKey).shortValue(mode);
  // mode is argument and answer in one: the value sent is overwritten by the reply, or by 0 on
  // failure, so a caller that needs it again must keep a copy.
  if (call.invoke() == RTNORM && call.nextShort(mode)) return RTNORM;
  mode = 0;
  return RTERROR;
}

int cOvInvoce::Text(std::string_view a, std::string_view b, std::string_view c, std::string& text) {
  LispCall call("ovax_text");
  call.text(a).text(b).text(c);
  return answerText(call, text);
}

int cOvInvoce::XLoad(std::string_view module, std::string_view function) {
  LispCall call("ovax_xload");
  call.text(module).text(function);
  // The invoke result is deliberately not tested; answered() alone decides.
  call.invoke();
  return call.answered() ? RTNORM : RTERROR;
}

int cOvInvoce::GetLayerData(std::string_view moduleKey, std::string_view layerKey, std::string& layerName,
                            std::int32_t& colour, std::string& text1, std::string& text2, short& value) {
  LispCall call("ovax_getLayerData");
  call.text(moduleKey).text(layerKey);
  if (call.invoke() == RTNORM && call.nextText(layerName) && call.nextInt(colour) && call.nextText(text1) &&
      call.nextText(text2) && call.nextShort(value)) {
    return RTNORM;
  }
  layerName.clear();
  text1.clear();
  text2.clear();
  colour = 0;
  value = 0;
  return RTERROR;
}

int cOvInvoce::GetLayerKey(std::string_view moduleKey, std::string_view text, std::string& layerKey) {
  LispCall call("ovax_getlayerkey");
  call.text(moduleKey).text(text);
  return answerText(call, layerKey);
}

int cOvInvoce::WriteIni(std::string_view a, std::string_view b, std::string_view c) {
  LispCall call("ovax_iniSchreiben");
  call.text(a).text(b).text(c);
  return answerAnything(call);
}

int cOvInvoce::ZoomDialog() {
  LispCall call("C:Ovax_Zoom_Dlg");
  return answerAnything(call);
}

int cOvInvoce::TextHeight(double& height, std::string_view settingsFile, std::string_view key,
                          std::int32_t colour, std::string_view moduleKey, std::string_view scaleText,
                          std::int32_t metric) {
  // The result is ignored: whether the load worked or not, only the call below decides the
  // outcome.
  XLoad("Ovax_TextHeight", "");
  LispCall call("Ovax_TextHeightMB");
  call.real(height)
      .text(settingsFile)
      .text(key)
      .longValue(colour)
      .text(moduleKey)
      .text(scaleText)
      .longValue(metric);
  short status = 0;
  double first = 0;
  double chosen = 0;
  // Two checks apply here: the host's own result and the status the function puts first in its
  // answer, which must also be RTNORM (5100). The first real is read only to get to the second.
  // Unlike the other wrappers, a failure leaves the output, height, at the value the caller passed
  // in.
  if (call.invoke() != RTNORM || !call.nextShort(status) || status != RTNORM || !call.nextReal(first) ||
      !call.nextReal(chosen)) {
    return RTERROR;
  }
  height = chosen;
  return RTNORM;
}

bool cOvInvoce::StartDetailModule(std::string_view text, std::string& chosen) {
  try {
    bool loaded = false;
    {
      LispCall call("OVAX_xLoaded");
      call.text("OVAX_Zibo");
      short state = 0;
      // Only a short answer of exactly 2 counts as loaded; any other reply, or none, leads to the
      // load below.
      loaded = call.invoke() == RTNORM && call.nextShort(state) && state == 2;
    }
    if (!loaded) {
      LispCall call("OVAX_xLoad");
      call.text("OVAX_Zibo");
      loaded = call.invoke() == RTNORM && call.nextT();
    }
    if (!loaded) {
      acedAlert(msgTexts().Text(msgkey::TxLoadingZiboFailed).c_str());
      return false;
    }
    LispCall call("C:OVAX_Zibo");
    call.text(text).text("").text("").text(moduleKey_);
    if (call.invoke() != RTNORM) {
      acedAlert(msgTexts().Text(msgkey::TxStartingZiboFailed).c_str());
      return false;
    }
    // The answer goes into a local first, so chosen keeps its old value on every false return. An
    // answer that is not a text gives false without an alert, since the start itself succeeded.
    std::string answer;
    if (!call.nextText(answer)) return false;
    chosen = answer;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int cOvInvoce::ColorDialog(cColorValue& color, bool& byLayer) {
  int method = color.Kind();
  int index = color.ColorIndex();
  // An incoming by-layer choice overrides the colour's own kind and index: it is sent as kind 0
  // with index 256, the host's by-layer index.
  if (byLayer) {
    method = 0;
    index = 256;
  }
  // Kind 2 needs both a book and a colour name; with either one empty the colour is offered by its
  // RGB value as kind 1.
  if (method == 2 && (color.BookName().empty() || color.ColorName().empty())) method = 1;
  LispCall call("ovax_ColorDialog");
  call.text("ovax_skalenBand")
      .shortValue(method)
      .shortValue(index)
      .longValue(static_cast<std::int32_t>(color.ToColorRef()))
      .text(color.BookName())
      .text(color.ColorName())
      .shortValue(1);
  // From here on byLayer carries the answer, and only kind 0 with index 0 or 256 sets it again.
  byLayer = false;

  short kind = 0;
  short chosenIndex = 0;
  if (call.invoke() != RTNORM || !call.nextShort(kind) || !call.nextShort(chosenIndex)) return RTERROR;
  if (kind == 0) {
    if (chosenIndex == 0 || chosenIndex == 256) byLayer = true;
    // The mask keeps the upper half of the code zero even for a negative short, which would
    // otherwise be sign-extended into the byte that marks the kind.
    color.SetCode(static_cast<std::uint32_t>(chosenIndex) & 0xFFFF);
    return RTNORM;
  }
  std::int32_t colorRef = 0;
  if (!call.nextInt(colorRef)) return RTERROR;
  // Example: red 255, green 128, blue 0 arrives as 0x000080FF and becomes 0xFF8000. Unsigned, so
  // the right shift brings in zeros.
  const auto ref = static_cast<std::uint32_t>(colorRef);
  // Red comes in the low byte; the code keeps it in bits 16-23.
  const std::uint32_t rgb = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
  // Every kind other than 0 and 2 is stored as plain RGB, marked by 0x02 in the top byte; book
  // colours get 0x04.
  if (kind != 2) {
    color.SetCode(0x02000000u | rgb);
    return RTNORM;
  }
  std::string book;
  std::string name;
  // Both names are read before color is touched, so an incomplete answer leaves the caller's
  // colour as it was.
  if (!call.nextText(book) || !call.nextText(name)) return RTERROR;
  color.SetCode(0x04000000u | rgb);
  color.SetNames(book, name);
  return RTNORM;
}

// ---- layer helpers -------------------------------------------------------------

int cOvInvoce::MakeObjectLayer(std::string_view moduleKey, std::string_view objectPath,
                               std::string_view objectClass, std::string& out) {
  std::string layerKey;
  std::string layerName;
  short exists = 0;
  if (GetObjectLayer(moduleKey, fileNameExt(objectPath), objectClass, driveDir(objectPath), layerKey,
                     layerName, exists) != RTNORM) {
    out.assign(1, '0');  // layer "0"
    return RTNORM;
  }
  // A layer that already exists is neither changed nor made current. For a new one the order
  // matters, as SetLayer refers to the key NewLayer has just created. Neither result is checked;
  // the name returned is the one from the lookup.
  if (exists == 0) {
    short created = 0;
    NewLayer(moduleKey, layerKey, created);
    short mode = 32;
    SetLayer(moduleKey, layerKey, mode);
  }
  out = layerName;
  return RTNORM;
}

int cOvInvoce::EnsureObjectLayer(std::string_view moduleKey, std::string_view object,
                                 std::string_view objectClass, std::string_view directory) {
  std::string layerKey;
  std::string layerName;
  short exists = 0;
  // Unlike MakeObjectLayer this leaves the current layer alone, and a failed lookup creates
  // nothing.
  if (GetObjectLayer(moduleKey, object, objectClass, directory, layerKey, layerName, exists) == RTNORM &&
      exists == 0) {
    short created = 0;
    NewLayer(moduleKey, layerKey, created);
  }
  return RTNORM;
}

// ---- host helpers ----------------------------------------------------------------

AcDbObjectId cOvInvoce::AppendToSpace(AcDbEntity* entity) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!entity || !db) return AcDbObjectId();
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbBlockTableRecord* space = nullptr;
  const char* spaceName = IsPaperSpace() ? "*Paper_Space" : "*Model_Space";
  const Acad::ErrorStatus opened = table->getAt(spaceName, space, AcDb::kForWrite);
  // Closed before the status is tested, so the table does not stay open on either path.
  table->close();
  if (opened != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  const Acad::ErrorStatus appended = space->appendAcDbEntity(id, entity);
  space->close();
  if (appended != Acad::eOk) return AcDbObjectId();
  // The database owns the entity from here on, so the caller must neither delete it nor go on
  // using the pointer without reopening it by id. On the failure returns above it is still open
  // and still the caller's.
  entity->close();
  if (group_) group_->append(id);
  return id;
}

// TILEMODE 0 means a layout is showing, and CVPORT 1 is the paper itself. Inside a floating
// viewport CVPORT is 2 or higher, so this is false and new entities go to model space.
bool cOvInvoce::IsPaperSpace() { return getVarShort("TILEMODE") == 0 && getVarShort("CVPORT") == 1; }

short cOvInvoce::GetVarInt(const char* name) { return getVarShort(name); }

AcDbObjectId cOvInvoce::GetTextStyleId(std::string_view name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return AcDbObjectId();
  AcDbTextStyleTable* table = nullptr;
  if (db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  // The name is copied because a string_view need not end in a null character, which the host call
  // requires.
  if (table->getAt(std::string(name).c_str(), id) != Acad::eOk) id = AcDbObjectId();
  table->close();
  return id;
}

std::string cOvInvoce::ConvertDoubleToString(double value, int unit, std::string_view zeroText) {
  constexpr std::size_t kBufferChars = 99;  // a buffer of 100 characters
  try {
    char buffer[256] = {};
    if (acdbRToS(value, unit, -1, buffer) != RTNORM) {
      msgBox("Err", MB_OK);
      return "Err. doubleToString";
    }
    const std::string text = ov::fw::cutToChars(buffer, kBufferChars);
    // Only the exact text "0" is replaced: a zero written as "0.00" is returned as it stands. A
    // failed conversion gives the error text, not zeroText.
    if (text.empty() || text == "0") return std::string(zeroText);
    return text;
  } catch (const std::exception&) {
    msgBoxError(ov::fw::formatText("%s : cOvInvoce::ConvertDoubleToString",
                                   msgTexts().Text(msgkey::EtException).c_str()));
    return "Err. doubleToString";
  }
}

short cOvInvoce::CmdEchoOff() {
  // The old value must be read before it is overwritten, and the caller has to keep it. In nested
  // use the inner call returns 0, so restore in reverse order.
  const short old = getVarShort("CMDECHO");
  setVarShort("CMDECHO", 0);
  return old;
}

void cOvInvoce::CmdEchoRestore(short value) { setVarShort("CMDECHO", value); }

int cOvInvoce::LockDocument(std::string_view moduleTitle) {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc) return 0;
  const std::string title(moduleTitle);
  // The title serves as both global and local command name. The lock outlives this call, so the
  // caller has to release it through the document manager.
  return acDocManager->lockDocument(doc, AcAp::kWrite, title.c_str(), title.c_str(), true) == Acad::eOk ? 1
                                                                                                        : 0;
}
