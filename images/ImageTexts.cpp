#include "images/ImageTexts.h"

#include "platform/win/MessageBox.h"
#include "platform/win/Profile.h"

namespace ov::images {

namespace {

std::string& textFile() {
  static std::string path;
  return path;
}

HWND mainDialog = nullptr;

}  // namespace

void setMainDialogWindow(HWND window) { mainDialog = window; }

HWND mainDialogWindow() { return mainDialog; }

const char* sectionName(TextSection section) {
  switch (section) {
    case TextSection::Title:
      return "SETTINGS_TITLE";
    case TextSection::Group:
      return "SETTINGS_GROUP";
    case TextSection::GroupPlotter:
      return "SETTINGS_GROUP_PLOTTER";
    case TextSection::GroupImage:
      return "SETTINGS_GROUP_IMAGE";
    case TextSection::GroupGraphic:
      return "SETTINGS_GROUP_GRAPHIC";
    case TextSection::Button:
      return "SETTINGS_BUTTON";
    case TextSection::Message:
      return "SETTINGS_MSG";
    case TextSection::ToolTips:
      return "SETTINGS_TOOLTIPS";
  }
  return "";
}

void setImageTextFile(std::string path) { textFile() = std::move(path); }

const std::string& imageTextFile() { return textFile(); }

std::string lookUpImageText(TextSection section, const char* key, const char* defaultText) {
  if (textFile().empty()) return defaultText;
  return getProfileString(sectionName(section), key, defaultText, textFile());
}

ImageCaptions& imageCaptions() {
  static ImageCaptions captions;
  return captions;
}

void readImageCaptions() {
  ImageCaptions& c = imageCaptions();
  const ImageCaptions defaults;
  c.error = lookUpImageText(TextSection::Title, "TiMsgBoxError", defaults.error.c_str());
  c.warning = lookUpImageText(TextSection::Title, "TiMsgBoxWarn", defaults.warning.c_str());
  c.question = lookUpImageText(TextSection::Title, "TiMsgBoxQuestion", defaults.question.c_str());
  c.mainTitle = lookUpImageText(TextSection::Title, "MainDlgTitle", defaults.mainTitle.c_str());
}

int imageErrorBox(HWND owner, const std::string& text) {
  return MessageBox(owner, text.c_str(), imageCaptions().error.c_str(), MB_OK | MB_ICONSTOP);
}

int imageWarningBox(HWND owner, const std::string& text) {
  return MessageBox(owner, text.c_str(), imageCaptions().warning.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

int imageYesNoBox(HWND owner, const std::string& text) {
  return MessageBox(owner, text.c_str(), imageCaptions().question.c_str(), MB_YESNO | MB_ICONQUESTION);
}

int imagePlainBox(HWND owner, const std::string& text) {
  return MessageBox(owner, text.c_str(), imageCaptions().mainTitle.c_str(), MB_OK);
}

int imagePlainQuestion(HWND owner, const std::string& text) {
  return MessageBox(owner, text.c_str(), imageCaptions().mainTitle.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace ov::images
