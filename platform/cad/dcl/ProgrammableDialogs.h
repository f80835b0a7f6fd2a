// The host's programmable dialogs: dialogs described in a dialog file
// (DclParser.h), loaded, created by name, filled and run by a module
// through these functions.
//
// A module loads a file (acedLoadDialog answers its id), creates a dialog
// defined in it (acedNewDialog answers a handle), sets tile values, fills
// lists and binds actions to tile keys, then runs it (acedStartDialog).
// Running hands the dialog to the interaction driver, whose controls are the
// tile keys: "@select KEY #N" and "@dblclick KEY #N" pick a line of a list,
// "@set KEY VALUE" sets a list's line (by text or "#N"), "@click KEY" clicks
// a button; "OK" and "Cancel" stand for Enter (the is_default button) and
// Escape (the is_cancel button) when no tile has that key. Each user action
// calls the tile's action, or else the dialog's default action; a button
// with neither ends the dialog when it is a cancel button (status DLGCANCEL)
// or the "accept" button (DLGOK). An action ends the dialog with
// acedDoneDialog; acedStartDialog then answers the status and the handle is
// gone. Opening, every action and closing are recorded in the transcript.
//
// Texts are UTF-8; dialog files are read as Windows-1252. A damaged file or
// a dialog that names a tile defined nowhere is reported as an alert and
// the call fails with RTERROR; a stale handle answers RTERROR too.
#pragma once

#include "platform/cad/ads/ResBuf.h"

using ads_hdlg = void*;
using ads_htile = void*;

// What an action receives: the dialog, the tile, the tile's value (valid
// during the call), client data (none here), why it was called (CBR_...)
// and a position (none here).
struct ads_callback_packet {
  ads_hdlg dialog;
  ads_htile tile;
  char* value;
  void* client_data;
  int reason;
  long x, y;
};

using CLIENTFUNC = void (*)(ads_callback_packet* cpkt);
#define NULLCB (static_cast<CLIENTFUNC>(nullptr))

// Status of a finished dialog; other values are the module's own.
constexpr int DLGCANCEL = 0;
constexpr int DLGOK = 1;

// Why an action is called.
constexpr int CBR_SELECT = 1;
constexpr int CBR_LOST_FOCUS = 2;
constexpr int CBR_DRAG = 3;
constexpr int CBR_DOUBLE_CLICK = 4;

// List operations of acedStartList.
constexpr short LIST_CHANGE = 1;
constexpr short LIST_APPEND = 2;
constexpr short LIST_NEW = 3;

// Loads a dialog file; *dcl_id gets its id (a negative id on failure).
int acedLoadDialog(const char* dclfile, int* dcl_id);
// Forgets the file; dialogs created from it and not yet started go with it.
int acedUnloadDialog(int dcl_id);
// Creates the dialog of that name defined in the file; def_callback (may be
// NULLCB) is called for actions of tiles without their own.
int acedNewDialog(const char* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg);
// Runs the dialog until an action ends it; *status gets the status given to
// acedDoneDialog. The handle is invalid afterwards.
int acedStartDialog(ads_hdlg hdlg, int* status);
int acedDoneDialog(ads_hdlg hdlg, int status);

int acedSetTile(ads_hdlg hdlg, const char* key, const char* value);
// Copies the tile's value into value, at most maxlen - 1 bytes (a character
// is never cut) and a terminating zero.
int acedGetTile(ads_hdlg hdlg, const char* key, char* value, int maxlen);
int acedActionTile(ads_hdlg hdlg, const char* key, CLIENTFUNC tilefunc);
// An attribute of a tile as text (an action finds its tile's key this way).
int acedGetAttrString(ads_htile tile, const char* attribname, char* value, int len);

// Filling a list tile: LIST_NEW replaces the lines, LIST_APPEND adds to them,
// LIST_CHANGE replaces lines from index on. acedAddList adds one line to the
// list started last; acedEndList shows the result.
int acedStartList(ads_hdlg hdlg, const char* key, short operation, short index);
int acedAddList(const char* item);
int acedEndList();
