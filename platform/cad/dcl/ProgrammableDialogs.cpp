/*
 * Keeps loaded files, live dialogs and the list being filled in one shared host state, which the
 * C-style functions reach through ids, handles and keys. A file is parsed on loading; creating a
 * dialog resolves a tile tree of its own from it, so dialogs of the same definition share no
 * values. Handles are looked up among the live dialogs on each call, which is how a stale one is
 * noticed. Starting a dialog runs it to its end and then destroys it, whether the driver returns
 * or throws.
 */
#include "platform/cad/dcl/ProgrammableDialogs.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/dcl/DclDialog.h"
#include "platform/cad/dcl/DclParser.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"

using ov::dcl::DclDialog;
using ov::dcl::Tile;
using ov::dcl::TileType;

namespace {

struct LoadedFile {
  std::string path;
  ov::dcl::DclFile file;
};

// The list being filled between acedStartList and acedEndList.
struct ListFill {
  DclDialog* dialog = nullptr;
  Tile* tile = nullptr;
  short operation = LIST_NEW;
  std::size_t next = 0;  // LIST_CHANGE: the line the next item replaces
};

// Dialogs sit behind unique_ptr so that their addresses stay fixed when an action creates another
// dialog and the vector grows; acedStartDialog and the list fill hold plain pointers to them. Ids
// count upwards and are not reused after an unload.
struct DialogHost {
  std::map<int, LoadedFile> files;
  int nextId = 1;
  std::vector<std::unique_ptr<DclDialog>> dialogs;
  ListFill fill;
};

DialogHost& host() {
  static DialogHost h;
  return h;
}

// The live dialog of a handle; null for a handle that is no (longer a) dialog.
DclDialog* dialogOf(ads_hdlg hdlg) {
  for (const auto& d : host().dialogs)
    if (d->handle() == hdlg) return d.get();
  return nullptr;
}

Tile* tileOf(ads_hdlg hdlg, const char* key) {
  DclDialog* d = dialogOf(hdlg);
  return d && key ? d->tile(key) : nullptr;
}

void forget(const DclDialog* dialog) {
  auto& dialogs = host().dialogs;
  // The fill points into the dialog's tiles, so it must be cleared before the dialog is destroyed,
  // or acedAddList would write to a freed tile.
  if (host().fill.dialog == dialog) host().fill = ListFill{};
  dialogs.erase(
      std::remove_if(dialogs.begin(), dialogs.end(), [&](const auto& d) { return d.get() == dialog; }),
      dialogs.end());
}

void reportFileError(const std::string& path, const std::string& what) {
  ov::transcript().record(ov::TranscriptKind::Alert, "Error in dialog file \"" + path + "\": " + what);
}

// Copies text into a caller's buffer of len bytes without cutting a character.
int copyOut(const std::string& text, char* buffer, int len) {
  if (!buffer || len <= 0) return RTERROR;
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(len - 1));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return RTNORM;
}

}  // namespace

int acedLoadDialog(const char* dclfile, int* dcl_id) {
  if (!dcl_id) return RTERROR;
  *dcl_id = -1;
  if (!dclfile) return RTERROR;
  const std::optional<std::string> bytes = ov::readWholeFile(dclfile);
  if (!bytes) return RTERROR;
  LoadedFile loaded;
  loaded.path = dclfile;
  std::string error;
  // Converted before parsing, so names, keys and labels are all UTF-8 from here on, as copyOut
  // expects.
  if (!ov::dcl::parseDcl(ov::cp1252ToUtf8(*bytes), loaded.file, error)) {
    reportFileError(dclfile, error);
    return RTERROR;
  }
  *dcl_id = host().nextId++;
  host().files.emplace(*dcl_id, std::move(loaded));
  return RTNORM;
}

int acedUnloadDialog(int dcl_id) {
  if (host().files.erase(dcl_id) == 0) return RTERROR;
  // Collected first, because forget erases from the vector this loop walks. A started dialog
  // stays: it owns its tiles and acedStartDialog still uses it.
  std::vector<const DclDialog*> unstarted;
  for (const auto& d : host().dialogs)
    if (d->fileId() == dcl_id && !d->isStarted()) unstarted.push_back(d.get());
  for (const DclDialog* d : unstarted) forget(d);
  return RTNORM;
}

int acedNewDialog(const char* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg) {
  if (!hdlg) return RTERROR;
  *hdlg = nullptr;
  const auto file = host().files.find(dcl_id);
  if (!dlgname || file == host().files.end()) return RTERROR;
  const ov::dcl::TileDef* def = file->second.file.find(dlgname);
  if (!def) return RTERROR;
  std::string error;
  std::unique_ptr<Tile> root = ov::dcl::resolveTile(file->second.file, *def, error);
  if (!root) {
    reportFileError(file->second.path, error);
    return RTERROR;
  }
  // The resolved type is tested, not the prototype's name, so a definition built on another dialog
  // definition is accepted while one built on button is refused.
  if (root->type != TileType::Dialog) {
    reportFileError(file->second.path, std::string(dlgname) + " is no dialog");
    return RTERROR;
  }
  host().dialogs.push_back(std::make_unique<DclDialog>(dcl_id, dlgname, std::move(root), def_callback));
  *hdlg = host().dialogs.back()->handle();
  return RTNORM;
}

int acedStartDialog(ads_hdlg hdlg, int* status) {
  DclDialog* dialog = dialogOf(hdlg);
  if (!dialog || dialog->isStarted()) return RTERROR;
  // Marked before the driver runs, so an action can neither start the same dialog again nor
  // destroy it by unloading its file.
  dialog->markStarted();
  const std::string name = dialog->dialogName();
  ov::transcript().record(ov::TranscriptKind::Dialog, "open " + name);
  try {
    // A dialog ended before its start skips the driver and goes straight to its status.
    if (!dialog->isEnded()) ov::driver().runDialog(*dialog);
  } catch (...) {
    forget(dialog);
    ov::transcript().record(ov::TranscriptKind::Dialog, "abandoned " + name);
    throw;
  }
  // Status and name are taken out beforehand, since forget destroys the dialog.
  const int result = dialog->status();
  forget(dialog);
  ov::transcript().record(ov::TranscriptKind::Dialog, "closed " + name + " with " + std::to_string(result));
  if (status) *status = result;
  return RTNORM;
}

int acedDoneDialog(ads_hdlg hdlg, int status) {
  DclDialog* dialog = dialogOf(hdlg);
  if (!dialog) return RTERROR;
  // The dialog is only ended here, not destroyed; acedStartDialog does that once the driver has
  // returned, so an action may go on using its handle after this call.
  dialog->end(status);
  return RTNORM;
}

int acedSetTile(ads_hdlg hdlg, const char* key, const char* value) {
  Tile* tile = tileOf(hdlg, key);
  if (!tile || !value) return RTERROR;
  tile->value = value;
  return RTNORM;
}

int acedGetTile(ads_hdlg hdlg, const char* key, char* value, int maxlen) {
  const Tile* tile = tileOf(hdlg, key);
  if (!tile) return RTERROR;
  return copyOut(tile->value, value, maxlen);
}

int acedActionTile(ads_hdlg hdlg, const char* key, CLIENTFUNC tilefunc) {
  Tile* tile = tileOf(hdlg, key);
  if (!tile) return RTERROR;
  tile->action = tilefunc;
  return RTNORM;
}

int acedGetAttrString(ads_htile tile, const char* attribname, char* value, int len) {
  const auto* t = static_cast<const Tile*>(tile);
  // The pointer is compared with the tiles of the live dialogs before it is read, so a tile of a
  // closed dialog is refused without touching its memory.
  const bool live =
      std::any_of(host().dialogs.begin(), host().dialogs.end(), [&](const auto& d) { return d->owns(t); });
  if (!live || !attribname) return RTERROR;
  const ov::dcl::AttributeValue* attribute = t->attribute(attribname);
  if (!attribute) return RTERROR;
  return copyOut(attribute->text, value, len);
}

int acedStartList(ads_hdlg hdlg, const char* key, short operation, short index) {
  Tile* tile = tileOf(hdlg, key);
  if (!tile || tile->type != TileType::ListBox) return RTERROR;
  if (operation != LIST_CHANGE && operation != LIST_APPEND && operation != LIST_NEW) return RTERROR;
  if (operation == LIST_CHANGE && (index < 0 || static_cast<std::size_t>(index) >= tile->lines.size()))
    return RTERROR;
  // The value is an index into the old lines, so it goes with them.
  if (operation == LIST_NEW) {
    tile->lines.clear();
    tile->value.clear();
  }
  // Replaces a fill that was not ended. Items go straight into the tile, so lines added to the
  // earlier list remain there.
  host().fill = ListFill{dialogOf(hdlg), tile, operation, operation == LIST_CHANGE ? std::size_t(index) : 0};
  return RTNORM;
}

int acedAddList(const char* item) {
  ListFill& fill = host().fill;
  if (!fill.tile || !item) return RTERROR;
  if (fill.operation == LIST_CHANGE && fill.next < fill.tile->lines.size())
    fill.tile->lines[fill.next++] = item;
  else
    fill.tile->lines.emplace_back(item);
  return RTNORM;
}

int acedEndList() {
  if (!host().fill.tile) return RTERROR;
  host().fill = ListFill{};
  return RTNORM;
}
