/*
 * Opens a help page by joining folder, file name and looked-up page as plain text, so the folder
 * must end with a separator.
 */
#include "images/ImageHelp.h"

#include <string>

#include "images/PictureMakerSettings.h"
#include "platform/win/Profile.h"
#include "platform/win/Shell.h"

namespace ov::images {

void showImageHelp(const PictureMakerSettings& s, const char* topic) {
  const std::string page = getProfileString("Picturemaker", topic, "", s.helpFolder + "Picturemaker.top");
  HtmlHelp(nullptr, (s.helpFolder + s.helpFile + page).c_str(), HH_DISPLAY_TOPIC, 0);
}

}  // namespace ov::images
