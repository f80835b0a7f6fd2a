// The help every terrain dialog and command shows, and the maker's web page
// behind the logo of the terrain dialogs.
#pragma once

namespace ov::terrain {

// Shows the help page of the current command through the product core
// (the earthworks help for relief-prisma and relief-elling); the file and
// topic a dialog passes are not used. Answers RTNORM.
int show_help(const char* file = nullptr, const char* topic = nullptr);
// Opens the maker's web page.
void open_home_page();

}  // namespace ov::terrain
