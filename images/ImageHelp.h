// The image module's help: a topic key looked up in "Picturemaker.top"
// beside the help file, and that page of the help file shown.
#pragma once

namespace ov::images {

// Topic keys "Main", "Gimp", "Edit" and "Properties".
void showImageHelp(const char* topic);

}  // namespace ov::images
