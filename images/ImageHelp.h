// The image module's help: a topic key looked up in "Picturemaker.top"
// beside the help file, and that page of the help file shown.
#pragma once

namespace ov::images {

struct PictureMakerSettings;

// Topic keys "Main", "Gimp", "Edit" and "Properties"; the help folder and
// file are the settings'.
void showImageHelp(const PictureMakerSettings& settings, const char* topic);

}  // namespace ov::images
