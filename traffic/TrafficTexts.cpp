/*
 * Holds the table of keys and default texts, loads and joins the module's texts and shows the
 * refusal boxes. One list is expanded here into the table and in the header into the key
 * constants, so both have the same keys. The defaults go in before the message file is read, and
 * tx then serves what stands in the table.
 */
#include "traffic/TrafficTexts.h"

#include <iterator>

#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"

namespace trf {

namespace {

struct TextDefault {
  const char* key;
  const char* text;
};

constexpr TextDefault kTexts[] = {
#define TRAFFIC_TEXT(name, text) {#name, text},
#include "traffic/TrafficTextList.inc"
#undef TRAFFIC_TEXT
};

// The message file's section, the same for every module file name.
constexpr const char* kSection = "Traffic";

}  // namespace

int textCount() { return static_cast<int>(std::size(kTexts)); }

void installTextDefaults() {
  cMsgTexts& table = msgTexts();
  table.Clear();
  for (const TextDefault& entry : kTexts) table.SetDefault(entry.key, entry.text);
}

void loadTexts(const std::string& msgPath) {
  installTextDefaults();
  msgTexts().Load(msgPath, kSection);
}

const std::string& tx(const char* key) { return msgTexts().Text(key); }

std::string txLines(std::initializer_list<const char*> keys) {
  std::string text;
  for (const char* k : keys) {
    // The break is added only when something is there already, so an empty first text leaves no
    // blank line.
    if (!text.empty()) text += "\n";
    text += tx(k);
  }
  return text;
}

bool refuse(Refusal box, const std::string& text) {
  switch (box) {
    case Refusal::Information:
      msgBoxInfo(text);
      return false;
    case Refusal::Warning:
      msgBox(text, MB_ICONWARNING);
      return false;
  }
  return false;
}

}  // namespace trf
