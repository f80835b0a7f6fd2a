#include "framework/MsgTexts.h"

#include "framework/TextFormat.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/Profile.h"

namespace {

// backslash-n -> line feed + carriage return, backslash-t -> tab, '~' dropped.
std::string unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 4);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '~') continue;
    if (c == '\\' && i + 1 < value.size()) {
      if (value[i + 1] == 'n') {
        out += "\n\r";
        ++i;
        continue;
      }
      if (value[i + 1] == 't') {
        out += '\t';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

const TextDefault kFrameworkServiceTexts[9] = {
    {msgkey::TxPathNotFound1, "Pfad von"},
    {msgkey::TxPathNotFound2, "nicht gefunden"},
    {msgkey::TxHelpKeyNotFound1, "Hilfeschlüssel"},
    {msgkey::TxHelpKeyNotFound2, "nicht gefunden"},
    {msgkey::TxHelpFileNotFound1, "Hilfedatei"},
    {msgkey::TxHelpFileNotFound2, "nicht gefunden"},
    {msgkey::TxPressReturnToContinue, "Weiter mit Return"},
    {msgkey::TxNoDrawingDocument, "Keine Zeichnung gefunden"},
    {msgkey::EtMemoryShortage, "Zu wenig Speicher verfügbar"},
};

cMsgTexts::cMsgTexts() {
  // The framework's keys, with the defaults of the frame module.
  SetDefault(msgkey::TiMsgBoxInfo, "OV·Veroduduvu - Hinweis");
  SetDefault(msgkey::TiMsgBoxWarn, "OV·Veroduduvu - Warnung");
  SetDefault(msgkey::TiMsgBoxError, "OV·Veroduduvu - Fehler");
  SetDefault(msgkey::TiMsgBoxQuestion, "OV·Veroduduvu - Rückfrage");
  SetDefault(msgkey::EtMemoryShortage, "Zu wenig Speicher verfügbar");
  SetDefault(msgkey::EtException, "Ausnahmefehler");
  SetDefault(msgkey::TxNoDrawingDocument, "Keine Zeichnung gefunden");
  SetDefault(msgkey::TxPressReturnToContinue, "Weiter mit Return");
  SetDefault(msgkey::TxPathNotFound1, "Pfad von");
  SetDefault(msgkey::TxPathNotFound2, "nicht gefunden");
  SetDefault(msgkey::TxHelpKeyNotFound1, "Hilfeschlüssel");
  SetDefault(msgkey::TxHelpKeyNotFound2, "nicht gefunden");
  SetDefault(msgkey::TxHelpFileNotFound1, "Hilfedatei");
  SetDefault(msgkey::TxHelpFileNotFound2, "nicht gefunden");
  SetDefault(msgkey::TxLoadingZiboFailed, "Der Bauteil-Lotse konnte nicht geladen werden.");
  SetDefault(msgkey::TxStartingZiboFailed, "Der Start des Bauteil-Lotsen ist fehlgeschlagen.");
}

void cMsgTexts::Init(std::string msgPath, std::string section) {
  path_ = std::move(msgPath);
  section_ = std::move(section);
}

void cMsgTexts::Clear() {
  entries_.clear();
  index_.clear();
  missCount_ = 0;
}

void cMsgTexts::SetDefault(std::string_view key, std::string text) {
  if (Entry* e = find(key)) {
    e->defaultText = text;
    e->text = std::move(text);
    return;
  }
  index_.emplace(std::string(key), entries_.size());
  entries_.push_back({std::string(key), text, text});
}

void cMsgTexts::Load(std::string msgPath, std::string section) {
  Init(std::move(msgPath), std::move(section));
  missCount_ = 0;
  for (Entry& e : entries_) {
    if (!keepTextsOnLoad_) e.text = e.defaultText;
    LookUp(e.text, e.key.c_str());
  }
}

bool cMsgTexts::LoadCounted(std::string msgPath, std::string section) {
  Load(std::move(msgPath), std::move(section));
  if (missCount_ < 2) return true;
  acedAlert(ov::fw::formatText("%d message texts not found\n", missCount_).c_str());
  return false;
}

bool cMsgTexts::LoadTable(std::initializer_list<std::span<const TextDefault>> parts, std::string msgPath,
                          std::string section) {
  Clear();
  for (std::span<const TextDefault> part : parts)
    for (const auto& [key, text] : part) SetDefault(key, text);
  return LoadCounted(std::move(msgPath), std::move(section));
}

void cMsgTexts::LookUp(std::string& text, const char* key) {
  std::string value;
  if (key && !path_.empty()) {
    value = ov::fw::cutToChars(ov::getProfileString(section_, key, "", path_), lookUpLimit_);
  }
  if (!value.empty()) {
    text = unescape(value);
    return;
  }
  if (missCount_ == 0) {
    acedAlert(ov::fw::formatText("message text not found: key '%s'", key ? key : "").c_str());
  }
  ++missCount_;
}

const std::string& cMsgTexts::Text(std::string_view key) const {
  static const std::string kNone;
  const Entry* e = find(key);
  return e ? e->text : kNone;
}

cMsgTexts::Entry* cMsgTexts::find(std::string_view key) {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

const cMsgTexts::Entry* cMsgTexts::find(std::string_view key) const {
  return const_cast<cMsgTexts*>(this)->find(key);
}

cMsgTexts& msgTexts() {
  static cMsgTexts table;
  return table;
}
