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

// Where the texts are read from; empty until the module started.
void setImageTextFile(std::string path);
const std::string& imageTextFile();

std::string lookUpImageText(TextSection section, const char* key, const char* defaultText);
// A text of SETTINGS_MSG.
inline std::string imageMessage(const char* key, const char* defaultText) {
  return lookUpImageText(TextSection::Message, key, defaultText);
}

// The captions the module read at start-up.
struct ImageCaptions {
  std::string error = "OV\xC2\xB7HV Picturesmith - Error";
  std::string warning = "OV\xC2\xB7HV Picturesmith - Warning";
  std::string question = "OV\xC2\xB7HV Picturesmith - Query";
  std::string mainTitle = "Picturesmith";
};
ImageCaptions& imageCaptions();
// Reads the three captions and the main title from SETTINGS_TITLE.
void readImageCaptions();

// The main dialog's window while OVAX_IMGCREATE shows it, else none: the
// owner of the later boxes.
void setMainDialogWindow(HWND window);
HWND mainDialogWindow();

// The four kinds of box, modal over owner (none: nullptr).
int imageErrorBox(HWND owner, const std::string& text);
int imageWarningBox(HWND owner, const std::string& text);
int imageYesNoBox(HWND owner, const std::string& text);
// Captioned with the main title, no icon, OK.
int imagePlainBox(HWND owner, const std::string& text);
// Captioned with the main title, the question icon, Yes, No and Cancel.
int imagePlainQuestion(HWND owner, const std::string& text);

}  // namespace ov::images
