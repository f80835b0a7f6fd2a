// The host's programmable dialogs with ANSI texts, and a text sent to the
// command line to run after the command.
#pragma once

#include <string>

#include "platform/cad/dcl/ProgrammableDialogs.h"

namespace ov::terrain {

// The host's dialog functions with ANSI texts: the file and dialog names,
// keys, values and list lines go in converted, tile values come out
// converted, and an action bound here receives its tile's value converted
// back (the same packet otherwise).
int ads_load_dialog(const char* dclfile, int* dcl_id);
int ads_unload_dialog(int dcl_id);
int ads_new_dialog(const char* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg);
int ads_start_dialog(ads_hdlg hdlg, int* status);
int ads_done_dialog(ads_hdlg hdlg, int status);
int ads_set_tile(ads_hdlg hdlg, const char* key, const char* value);
int ads_get_tile(ads_hdlg hdlg, const char* key, std::string& value);
int ads_action_tile(ads_hdlg hdlg, const char* key, CLIENTFUNC tilefunc);
int ads_start_list(ads_hdlg hdlg, const char* key, short operation, short index);
int ads_add_list(const char* item);
int ads_end_list();

// Sends text to the current document's command line, to run when the
// running command has ended (without activating the document, with wrap-up
// of an inactive document, echoed). False when the host refuses.
bool send_string_to_execute(const char* text);

}  // namespace ov::terrain
