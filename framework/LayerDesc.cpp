#include "framework/LayerDesc.h"

#include "framework/LispCall.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Output.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"

using ov::fw::LispCall;

// ---- cLayerData -------------------------------------------------------------------

cLayerData& cLayerData::operator=(const cLayerData& other) {
  if (this == &other) return *this;
  layerKey = other.layerKey;
  layerName = other.layerName;
  color.CopyFrom(other.color);
  text1 = other.text1;
  text2 = other.text2;
  status1 = other.status1;
  status2 = other.status2;
  text3 = other.text3;
  text4 = other.text4;
  status3 = other.status3;
  displayColor = other.displayColor;
  return *this;
}

bool cLayerData::operator==(const cLayerData& other) const {
  return ov::utf8EqualNoCase(layerKey, other.layerKey);
}

void cLayerData::Reset() { *this = cLayerData(); }

// ---- cLayerDesc -------------------------------------------------------------------

cLayerDesc::cLayerDesc(std::string_view object, std::string_view objectClass, std::string_view directory,
                       std::string_view commandKey, bool create) {
  InitByObject(object, objectClass, directory, commandKey, create);
}

cLayerDesc& cLayerDesc::operator=(const cLayerDesc& other) {
  if (this == &other) return *this;
  record_ = other.record_;
  commandKey_ = other.commandKey_;
  object_ = other.object_;
  class_ = other.class_;
  directory_ = other.directory_;
  return *this;
}

void cLayerDesc::Reset() { record_.Reset(); }

bool cLayerDesc::CheckCommand() {
  LispCall call("ovax_befehl");
  call.text(commandKey_);
  return call.invoke() == RTNORM && call.nextT();
}

bool cLayerDesc::NewLayer(std::string_view layerKey) {
  if (!gate()) return false;
  LispCall call("Ovax_newLayer");
  call.text(commandKey_).text(layerKey);
  short answer = 0;
  return call.invoke() == RTNORM && call.nextShort(answer);
}

bool cLayerDesc::SetLayer(short mode) {
  if (!gate()) return false;
  LispCall call("Ovax_setLayer");
  call.text(commandKey_).text(record_.layerKey).shortValue(mode);
  short answer = 0;
  return call.invoke() == RTNORM && call.nextShort(answer);
}

bool cLayerDesc::GetLayerName(std::string_view text, std::string& layerName) {
  if (!gate()) return false;
  LispCall call("Ovax_getLayerName");
  call.text(commandKey_).text(text);
  return call.invoke() == RTNORM && call.nextText(layerName);
}

bool cLayerDesc::GetLayerKey(std::string_view text, std::string& layerKey) {
  if (!gate()) return false;
  LispCall call("Ovax_getLayerKey");
  call.text(commandKey_).text(text);
  return call.invoke() == RTNORM && call.nextText(layerKey);
}

bool cLayerDesc::GetObjectLayer(std::string_view object, std::string_view objectClass,
                                std::string_view directory, cLayerData& record) {
  if (!gate()) return false;
  LispCall call("Ovax_getObjektLayer");
  call.text(commandKey_).text(object).text(objectClass).text(directory);
  std::string layerKey;
  std::string layerName;
  if (call.invoke() != RTNORM || !call.nextText(layerKey) || !call.nextText(layerName)) return false;
  record.layerKey = layerKey;
  record.layerName = layerName;
  return true;
}

bool cLayerDesc::GetLayerData(std::string_view layerKey, cLayerData& record) {
  if (!gate()) return false;
  LispCall call("Ovax_getLayerData");
  call.text(commandKey_).text(layerKey);
  std::int32_t code = 0;
  if (call.invoke() != RTNORM || !call.nextText(record.layerName) || !call.nextInt(code)) return false;
  record.color.SetCode(static_cast<std::uint32_t>(code));
  record.displayColor = record.color.ToColorRef();
  return call.nextText(record.text1) && call.nextText(record.text2) && call.nextShort(record.status1);
}

bool cLayerDesc::GetLayerDataEx(std::string_view layerKey, cLayerData& record) {
  if (!gate()) return false;
  LispCall call("Ovax_getLayerDataEx");
  call.text(commandKey_).text(layerKey);
  std::int32_t code = 0;
  if (call.invoke() != RTNORM || !call.nextText(record.layerName) || !call.nextInt(code)) return false;
  record.color.SetCode(static_cast<std::uint32_t>(code));
  record.displayColor = record.color.ToColorRef();
  // Elements 5 and 6 are texts the record does not keep.
  std::string skipped;
  if (!call.nextText(record.text1) || !call.nextText(record.text2) || !call.nextShort(record.status1) ||
      !call.nextText(skipped) || !call.nextText(skipped) || !call.nextShort(record.status2) ||
      !call.nextText(record.text3) || !call.nextText(record.text4) || !call.nextShort(record.status3)) {
    return false;
  }
  record.layerKey = layerKey;
  return true;
}

bool cLayerDesc::ReadLayerData(std::string_view layerKey) {
  cLayerData record;
  if (!GetLayerDataEx(layerKey, record)) return false;
  record_ = record;
  return true;
}

std::string cLayerDesc::GetLayerFile(std::string_view defaultText) {
  if (!gate()) return std::string(defaultText);
  LispCall call("Ovax_getLayerFile");
  call.text(commandKey_);
  std::string file;
  if (call.invoke() != RTNORM || !call.nextText(file)) return std::string(defaultText);
  return file;
}

bool cLayerDesc::InitByObject(std::string_view object, std::string_view objectClass,
                              std::string_view directory, std::string_view commandKey, bool create) {
  Reset();
  object_ = object;
  class_ = objectClass;
  directory_ = directory;
  commandKey_ = commandKey;
  cLayerData record;
  if (!GetObjectLayer(object, objectClass, directory, record)) return false;
  if (create) NewLayer(record.layerKey);
  if (!GetLayerDataEx(record.layerKey, record)) return false;
  record_ = record;
  return true;
}

bool cLayerDesc::InitByKey(std::string_view layerKey, std::string_view commandKey, bool create) {
  Reset();
  commandKey_ = commandKey;
  cLayerData record;
  record.layerKey = layerKey;
  if (!GetLayerName(layerKey, record.layerName)) return false;
  if (create) NewLayer(layerKey);
  if (!GetLayerDataEx(layerKey, record)) return false;
  record_ = record;
  return true;
}

bool cLayerDesc::LayerDialog(cLayerChoice& choice) {
  const bool onObject = !object_.empty() && !class_.empty() && !directory_.empty();
  LispCall call(onObject ? "Ovax_layerDialog" : "Ovax_ovhvIniDialog");
  call.text(commandKey_);
  if (onObject) {
    call.text(object_).text(class_).text(directory_);
  } else {
    call.text(record_.layerKey).text(record_.layerName);
  }
  if (call.invoke() != RTNORM || !call.nextText(choice.layerKey) || !call.nextText(choice.layerName))
    return false;
  if (!onObject) return call.nextShort(choice.chosen);
  short current = 0;
  if (!call.nextShort(choice.flag) || !call.nextShort(choice.chosen) || !call.nextShort(current))
    return false;
  choice.currentLayer = current != 0;
  return true;
}

bool cLayerDesc::Choose(cLayerChoice& choice) {
  if (!LayerDialog(choice)) return false;
  if (choice.chosen != 1) return true;
  if (!choice.layerKey.empty()) return ReadLayerData(choice.layerKey);
  COLORREF color = 0;
  if (GetDrawingLayerColor(color, choice.layerName)) record_.displayColor = color;
  return true;
}

void chooseLayerName(cLayerDesc& layer, std::string& name) {
  cLayerChoice choice;
  if (!layer.Choose(choice) || choice.chosen == 0) return;
  name = choice.currentLayer ? std::string() : choice.layerName;
}

bool cLayerDesc::GetDrawingLayerColor(COLORREF& color, std::string_view layerName) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) {
    acutPrintf("Error: No Data Base\n");
    return false;
  }
  AcDbLayerTable* table = nullptr;
  Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForRead);
  if (es != Acad::eOk) {
    acutPrintf("Error: Open Layer Table %d\n", static_cast<int>(es));
    return false;
  }
  AcDbLayerTableIterator* it = nullptr;
  if (table->newIterator(it) != Acad::eOk || !it) {
    acutPrintf("Zu wenig Speicher verfügbar\n");
    table->close();
    return false;
  }
  bool found = false;
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* record = nullptr;
    es = it->getRecord(record, AcDb::kForRead);
    const char* name = nullptr;
    if (es == Acad::eOk) es = record->getName(name);
    if (es != Acad::eOk) {
      acutPrintf("Error: Layer Operation %d\n", static_cast<int>(es));
      if (record) record->close();
      break;
    }
    if (ov::utf8EqualNoCase(name, layerName)) {
      cColorValue value;
      found = value.FromAcCmColor(record->color());
      if (found) color = value.ToColorRef();
      record->close();
      break;
    }
    record->close();
  }
  delete it;
  table->close();
  return found;
}

void cLayerDesc::Dump(std::string_view caption) const {
  acutPrintf("\n%s\n", std::string(caption).c_str());
  acutPrintf("  Name     :%s\n", record_.layerName.c_str());
  acutPrintf("  Key      :%s\n", record_.layerKey.c_str());
  const unsigned long status =
      (static_cast<unsigned long>(static_cast<unsigned short>(record_.status1)) << 16) |
      static_cast<unsigned short>(record_.status2);
  acutPrintf("  Status   :%08lx\n", status);
  acutPrintf("  RGB      :%08lx\n", static_cast<unsigned long>(record_.displayColor));
  acutPrintf("  Command  :%s\n", commandKey_.c_str());
  acutPrintf("  Directory:%s\n", directory_.c_str());
  acutPrintf("  Class    :%s\n", class_.c_str());
  acutPrintf("  Object   :%s\n", object_.c_str());
}

bool cLayerDesc::Make(bool setCurrent) {
  if (record_.layerKey.empty()) return false;
  if (!NewLayer(record_.layerKey)) return false;
  if (setCurrent) SetLayer(32);
  return true;
}

void cLayerDesc::ShowName(CWnd* dialog, int controlId) const {
  if (dialog) dialog->SetDlgItemText(controlId, record_.layerName.c_str());
}

bool cLayerDesc::DrawColorSwatch(CWnd*, int, const DRAWITEMSTRUCT* item) const {
  if (!item) return true;
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return true;
  CRect rect(item->rcItem);
  dc->FillSolidRect(&rect, RGB(255, 255, 255));
  rect.OffsetRect(1, 1);
  dc->FillSolidRect(&rect, RGB(0, 0, 0));
  rect.OffsetRect(-1, -1);
  rect.DeflateRect(1, 1);
  dc->FillSolidRect(&rect, record_.displayColor);
  return true;
}
