// The help every terrain dialog and command shows, and the maker's web page
// behind the logo of the terrain dialogs.
#pragma once

namespace ov::terrain {

class TerrainDialog;

// Shows the help page of the current command through the product core
// (the earthworks help for relief-prisma and relief-elling); the file and
// topic a dialog passes are not used. Where the core finds no help file,
// an alert names it. Answers RTNORM.
int show_help(const char* file = nullptr, const char* topic = nullptr);
// Opens the maker's web page.
void open_home_page();

// The maker's logo that terrain dialogs show: a bitmap control which opens
// the home page when clicked.
inline constexpr int kLogoControl = 1376;
// Adds the logo (40 x 40 dialog units) at the position.
void add_logo(TerrainDialog& dialog, int x, int y);
// Handles a click of the dialog's help button or of its logo; false for
// any other control.
bool help_or_logo_clicked(int help_button, int id, int code);

}  // namespace ov::terrain
