#include "framework/HelpFile.h"

#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"
#include "framework/OvInvoce.h"
#include "framework/PathHelpers.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/win/Module.h"
#include "platform/win/Profile.h"
#include "platform/win/Shell.h"

using ov::fw::formatText;

namespace {

// The topic buffer: 1023 characters and the terminator.
constexpr std::size_t kMaxTopicChars = 1023;

using HtmlHelpFn = HWND (*)(HWND, const char*, UINT, DWORD_PTR);

// HTML Help is loaded from the system's help library when first needed.
HtmlHelpFn htmlHelp() {
  static HtmlHelpFn fn = [] {
    HMODULE library = LoadLibrary("hhctrl.ocx");
    return library ? reinterpret_cast<HtmlHelpFn>(GetProcAddress(library, "HtmlHelpA")) : nullptr;
  }();
  return fn;
}

std::string text(const char* key) { return msgTexts().Text(key); }

void errorBox(const std::string& text) { msgBoxError(text); }

// Finds the help file through the product core, the page in the topic file
// beside it, and opens it; each failure goes to report.
void showTopic(const std::string& helpName, const std::string& topicTitle, std::string_view section,
               std::string_view key, std::size_t maxTopicChars, void (*report)(const std::string&)) {
  std::string helpPath;
  cOvInvoce invoker;
  if (invoker.PathInfo(helpName, helpPath) != RTNORM) {
    report(formatText("%s '%s' %s", text(msgkey::TxPathNotFound1).c_str(), helpName.c_str(),
                      text(msgkey::TxPathNotFound2).c_str()));
    return;
  }
  const std::string topicFile = driveDir(helpPath) + topicTitle + ".top";
  const std::string topic =
      ov::fw::cutToChars(ov::getProfileString(section, key, "", topicFile), maxTopicChars);
  if (topic.empty()) {
    report(formatText("%s '%s' %s", text(msgkey::TxHelpKeyNotFound1).c_str(), std::string(key).c_str(),
                      text(msgkey::TxHelpKeyNotFound2).c_str()));
    return;
  }
  const std::string page = helpPath + topic;
  const HtmlHelpFn show = htmlHelp();
  if (!show || !show(nullptr, page.c_str(), HH_DISPLAY_TOPIC, 0)) {
    report(formatText("%s\n    %s\n%s", text(msgkey::TxHelpFileNotFound1).c_str(), helpPath.c_str(),
                      text(msgkey::TxHelpFileNotFound2).c_str()));
  }
}

}  // namespace

void cHelpFile::ShowTopic(std::string_view section, std::string_view key) const {
  ShowTopic(baseName_, section, key);
}

void cHelpFile::ShowTopic(std::string_view title, std::string_view section, std::string_view key) {
  showTopic(std::string(title) + ".chm", std::string(title), section, key, kMaxTopicChars, errorBox);
}

void cHelpFile::ShowTopicIn(std::string_view section, std::string_view key, std::string_view suffix) const {
  // A profile buffer of 512 characters for the page.
  constexpr std::size_t kMaxVariantTopicChars = 511;
  showTopic(helpFileName_.empty() ? baseName_ + ".chm" : helpFileName_, baseName_ + std::string(suffix),
            section, key, kMaxVariantTopicChars, report_ ? report_ : errorBox);
}
