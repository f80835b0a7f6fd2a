// The image module's texts and message boxes. Texts come from the module's
// text file "Picturemaker.msg" beside the module, by section and key, and are
// used exactly as read (no escapes); a missing file, section or key gives the
// compiled default.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace ov::images {

// The sections of the text file, by the numbers the dialogs' tables use.
enum class TextSection {
  Title = 1,         // SETTINGS_TITLE
  Group = 2,         // SETTINGS_GROUP
  GroupPlotter = 3,  // SETTINGS_GROUP_PLOTTER
  GroupImage = 4,    // SETTINGS_GROUP_IMAGE
  GroupGraphic = 5,  // SETTINGS_GROUP_GRAPHIC
  Button = 6,        // SETTINGS_BUTTON
  Message = 7,       // SETTINGS_MSG
  ToolTips = 8,      // SETTINGS_TOOLTIPS
};

const char* sectionName(TextSection section);

// The captions of the module's boxes and its main title.
struct ImageCaptions {
  std::string error = "OV\xC2\xB7HV Picturesmith - Error";
  std::string warning = "OV\xC2\xB7HV Picturesmith - Warning";
  std::string question = "OV\xC2\xB7HV Picturesmith - Query";
  std::string mainTitle = "Picturesmith";
};

// The texts of one loaded module. Without a file (before the module
// started, and in tests) every text is its compiled default.
class ImageTexts {
 public:
  ImageTexts() = default;
  // Reads the three captions and the main title from SETTINGS_TITLE of the
  // file; later texts are read from it when asked for.
  explicit ImageTexts(std::string file);

  const std::string& file() const { return file_; }
  std::string lookUp(TextSection section, const char* key, const char* defaultText) const;
  // A text of SETTINGS_MSG.
  std::string message(const char* key, const char* defaultText) const {
    return lookUp(TextSection::Message, key, defaultText);
  }
  const ImageCaptions& captions() const { return captions_; }

  // The four kinds of box, modal over owner (none: nullptr).
  int errorBox(HWND owner, const std::string& text) const;
  int warningBox(HWND owner, const std::string& text) const;
  int yesNoBox(HWND owner, const std::string& text) const;
  // Captioned with the main title, no icon, OK.
  int plainBox(HWND owner, const std::string& text) const;
  // Captioned with the main title, the question icon, Yes, No and Cancel.
  int plainQuestion(HWND owner, const std::string& text) const;

 private:
  std::string file_;
  ImageCaptions captions_;
};

}  // namespace ov::images
