/*
 * Looks up texts by section and key, and shows message boxes captioned from the same source. The
 * constructor reads the captions once through lookUp, so the boxes do not go back to the file.
 * Other texts are looked up on each call. Callers supply the finished box text and get the
 * platform's answer back unchanged.
 */
#include "images/ImageTexts.h"

#include <utility>

#include "platform/win/MessageBox.h"
#include "platform/win/Profile.h"

namespace ov::images {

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
  // Reached only by a number cast to the enum that matches no section, such as 9.
  return "";
}

ImageTexts::ImageTexts(std::string file) : file_(std::move(file)) {
  // A fresh ImageCaptions carries the compiled captions, which serve as fallbacks. file_ is
  // already set at this point, as lookUp needs it.
  const ImageCaptions defaults;
  captions_.error = lookUp(TextSection::Title, "TiMsgBoxError", defaults.error.c_str());
  captions_.warning = lookUp(TextSection::Title, "TiMsgBoxWarn", defaults.warning.c_str());
  captions_.question = lookUp(TextSection::Title, "TiMsgBoxQuestion", defaults.question.c_str());
  captions_.mainTitle = lookUp(TextSection::Title, "MainDlgTitle", defaults.mainTitle.c_str());
}

std::string ImageTexts::lookUp(TextSection section, const char* key, const char* defaultText) const {
  if (file_.empty()) return defaultText;
  return getProfileString(sectionName(section), key, defaultText, file_);
}

int ImageTexts::errorBox(HWND owner, const std::string& text) const {
  return MessageBox(owner, text.c_str(), captions_.error.c_str(), MB_OK | MB_ICONSTOP);
}

int ImageTexts::warningBox(HWND owner, const std::string& text) const {
  return MessageBox(owner, text.c_str(), captions_.warning.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

int ImageTexts::yesNoBox(HWND owner, const std::string& text) const {
  return MessageBox(owner, text.c_str(), captions_.question.c_str(), MB_YESNO | MB_ICONQUESTION);
}

int ImageTexts::plainBox(HWND owner, const std::string& text) const {
  return MessageBox(owner, text.c_str(), captions_.mainTitle.c_str(), MB_OK);
}

int ImageTexts::plainQuestion(HWND owner, const std::string& text) const {
  // Three answers are possible, IDYES, IDNO and IDCANCEL, so a caller must not treat everything
  // but Yes as No.
  return MessageBox(owner, text.c_str(), captions_.mainTitle.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace ov::images
