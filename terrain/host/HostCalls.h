// The terrain module's one door to the host and the operating system. The
// module keeps every text in Windows-1252 ("ANSI"); the host speaks UTF-8
// (its "wide" form here). Each wrapper takes the host function's arguments
// with ANSI texts, converts every text on the way in and every text result
// on the way out, and answers the host's result code unless said otherwise.
// No other file of the module converts.
//
// Texts handed out are std::string, grown to the answer's size: a conversion
// never cuts a text and never writes past a buffer. Where the host itself
// limits an answer it says so with RTINPUTTRUNCATED, passed on unchanged.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/XDataRefill.h"
#include "platform/cad/dcl/ProgrammableDialogs.h"
#include "platform/win/Registry.h"

class AcDbDatabase;
class AcDbObject;
class CWnd;

namespace ov::terrain {

// ---- conversions ---------------------------------------------------------------

// Windows-1252 to the host's form (UTF-8) and back. Every Windows-1252 byte
// has a host character, so ANSI -> host -> ANSI gives the bytes back; a host
// character outside Windows-1252 becomes '?'.
std::string ansi_to_wide(std::string_view ansi);
std::string wide_to_ansi(std::string_view wide);

// True when the buffer's type carries a text that crosses the border
// converted: 0, -4, 1-5, 7-9, 100, 102, 300-309, 410, 1000-1003, RTSTR and
// RTDXF0.
bool is_string_resbuf(const resbuf* rb);
// Replaces the text of a string buffer of a chain. A chain's texts are the
// host's, released with the chain (not with free()): the new text comes in
// a buffer of the host's own, which takes the old one away with it.
void replace_chain_text(resbuf* rb, const std::string& text);
// Replace, in place, every text of the chain by its converted copy.
void resbuf_list_to_wide(resbuf* list);
void resbuf_list_to_ansi(resbuf* list);

// ---- entities, tables, selections, variables, LISP --------------------------------

int ads_entmake(const resbuf* ent);
int ads_entmod(const resbuf* ent);
// The lists answered belong to the caller (free with acutRelRb).
resbuf* ads_entget(const ads_name ent);
resbuf* ads_entgetx(const ads_name ent, const resbuf* apps);
// The position of a POINT and the extended data of one application,
// (1001 . app) and its items (null when it has none), read off the object:
// what a survey point is read for, without its whole entity list. False
// when the name is no POINT of the drawing.
bool point_position_and_xdata(const ads_name ent, const char* app, ads_point position, ResBufPtr& xdata);
// The four corners of a 3DFACE and the extended data of one application,
// read off the object like a point's: what a stored triangle is read for.
// False when the name is no 3DFACE of the drawing.
bool face_corners_and_xdata(const ads_name ent, const char* app, ads_point corners[4], ResBufPtr& xdata);
// Every POINT (3DFACE) of the drawing's spaces on the layer that carries
// extended data of the application, in the order a whole-drawing selection
// by type, layer and application lists them, read off the object as
// point_position_and_xdata (face_corners_and_xdata) reads one: a stored
// surface is read without a selection set, whose filter would build groups
// for every entity of the drawing, and without a list of names. visit
// answers false to stop the walk; the extended data is freed after it.
//
// The data is handed over as WalkedXData: where the entity holds the
// application alone with a few whole numbers and reals (a survey point's
// and a stored triangle's data), they come straight from the stored bytes,
// without a chain; the chain is made only when asked for.
class WalkedXData {
 public:
  // sole: the entity's items as they stand packed when it holds the
  // application alone; null otherwise.
  WalkedXData(const AcDbObject& object, const char* wide_app, ResBufPtr& kept, const ov::db::XDataItems* sole,
              std::span<ov::db::PlainXDataItem> room)
      : object_(&object), wide_app_(wide_app), kept_(&kept), sole_(sole), room_(room) {}
  WalkedXData(const WalkedXData&) = delete;
  WalkedXData& operator=(const WalkedXData&) = delete;

  // The application's items in order when the entity holds that
  // application alone, spelled as asked, with at most kMaxNumbers items,
  // each a whole number or a real of an extended-data code; empty otherwise.
  std::span<const ov::db::PlainXDataItem> numbers() const;
  // The items as the whole numbers of the layout (see ov::db::WholeItems)
  // when the entity holds the application alone; false otherwise, and
  // numbers() or chain() tell what it holds. A reader asks for the layout
  // its writer always uses first.
  bool wholes(const ov::db::WholeItems& layout, std::int32_t* out) const {
    return sole_ && layout.read(*sole_, out);
  }
  // (1001 . app) and its items, converted, as point_position_and_xdata
  // (face_corners_and_xdata) reads them; null when the entity has none.
  const resbuf* chain() const;

  static constexpr std::size_t kMaxNumbers = 16;

 private:
  const AcDbObject* object_;
  const char* wide_app_;
  ResBufPtr* kept_;
  const ov::db::XDataItems* sole_;
  std::span<ov::db::PlainXDataItem> room_;
  mutable std::size_t numbers_ = 0;
  mutable bool numbers_read_ = false;
  mutable const resbuf* chain_ = nullptr;
  mutable bool made_ = false;
};
using PointVisit =
    std::function<bool(const ads_name ent, const ads_point position, const WalkedXData& xdata)>;
using FaceVisit =
    std::function<bool(const ads_name ent, const ads_point corners[4], const WalkedXData& xdata)>;
void for_each_point_with_xdata(const char* layer, const char* app, const PointVisit& visit);
void for_each_face_with_xdata(const char* layer, const char* app, const FaceVisit& visit);
// Both walks in one, each entity visited as its class in the drawing's
// order: a stored surface's points and its TIN read with one pass over the
// space, each object touched once. Either visit answers false to stop.
void for_each_point_and_face_with_xdata(const char* layer, const char* app, const PointVisit& point_visit,
                                        const FaceVisit& face_visit);
int ads_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
int ads_setvar(const char* name, const resbuf* value);
// A text value lands in result converted (result owns it, as with the host).
int ads_getvar(const char* name, resbuf* result);
resbuf* ads_tblsearch(const char* table, const char* name, int setnext);
resbuf* ads_tblnext(const char* table, int rewind);
int ads_tblobjname(const char* table, const char* name, ads_name result);
int ads_regapp(const char* app);
// The arguments of the running LISP call, converted once per call (see
// LispCallScope); the host owns the list.
resbuf* ads_getargs();
int ads_retstr(const char* text);
// The LISP result of the running call: a point, a list whose texts go to
// the host converted (the caller's list is not changed), or nil.
int ads_retpoint(const ads_point point);
int ads_retlist(const resbuf* list);
int ads_retnil();
int ads_retint(int value);
int ads_defun(const char* name, int code);
// Calls a LISP function: args starts with its name. The answer (caller
// frees) comes back converted.
int ads_invoke(const resbuf* args, resbuf** result);
// The full path of the running module.
std::string ads_getappname();
int ads_angtos(double angle, int unit, int precision, std::string& text);
int ads_findfile(const char* name, std::string& path);

// Marks one LISP call that the module serves: its argument list is
// converted the first time ads_getargs asks for it and only then, however
// often the handler asks. The dispatcher opens one per call.
class LispCallScope {
 public:
  LispCallScope();
  ~LispCallScope();
  LispCallScope(const LispCallScope&) = delete;
  LispCallScope& operator=(const LispCallScope&) = delete;

 private:
  friend resbuf* ads_getargs();
  LispCallScope* outer_;
  resbuf* converted_ = nullptr;
};

// ---- user input ----------------------------------------------------------------------

int ads_getint(const char* prompt, int* result);
int ads_getreal(const char* prompt, double* result);
// The answer may hold up to 10000 characters.
int ads_getstring(int cronly, const char* prompt, std::string& result);
int ads_getpoint(const ads_point base, const char* prompt, ads_point result);
int ads_getcorner(const ads_point base, const char* prompt, ads_point result);
int ads_getdist(const ads_point base, const char* prompt, double* result);
int ads_getangle(const ads_point base, const char* prompt, double* result);
int ads_getkword(const char* prompt, std::string& result);
int ads_getinput(std::string& result);
int ads_initget(int flags, const char* keywords);
int ads_osnap(const ads_point point, const char* mode, ads_point result);
int ads_entsel(const char* prompt, ads_name ent, ads_point point);
int ads_nentsel(const char* prompt, ads_name ent, ads_point point, ads_point xform[4], resbuf** containers);
int ads_alert(const char* text);
int ads_grtext(int box, const char* text, int highlight);

// ---- output, host commands, file dialog ---------------------------------------------------

// printf-style output on the command line: the formatted text is printed
// as it stands (a '%' in it stays a '%'). A null format prints nothing and
// answers 0; otherwise the number of bytes formatted.
int ads_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs a host command from (type, value) pairs ended by 0: RTREAL, RTANG,
// RTORINT take a double; RTPOINT a const double[2] (sent as a 3D point with
// z = 0); RT3DPOINT a const double[3]; RTSHORT an int cut to 16 bits; RTLONG
// an int; RTSTR an ANSI text (null stays null); RTENAME, RTPICKS a name;
// RTLB, RTLE, RTNIL, RTT, RTVOID, RTDOTE and RTDXF0 take no value. Any other
// type runs nothing and answers RTERROR.
int ads_command(int type, ...);
// The same with a ready list (the caller's list is not changed).
int ads_cmd(const resbuf* list);

// A file dialog with the host file dialog's arguments: the default name
// starts the dialog (with flag 8 the path the host's file search finds for
// it), the extension (without dot, "*" when none) makes the filter. OK puts
// a new RTSTR with the chosen path into result and answers RTNORM; Cancel
// answers 0; no result buffer answers RTERROR.
int ads_getfiled(const char* title, const char* default_name, const char* extension, int flags,
                 resbuf* result);

// The host's main window, parent of every terrain dialog, and the working
// drawing database.
CWnd* acad_main_wnd();
AcDbDatabase* working_database();

// ---- programmable dialogs ---------------------------------------------------------------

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

// ---- operating-system calls with ANSI texts ---------------------------------------------

// An open C file, closed when its owner goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// CreateFile with an ANSI path (FileHandle.h: access, sharing and
// disposition); INVALID_HANDLE_VALUE with the last error on failure.
HANDLE ansi_create_file(const char* path, DWORD access, DWORD share, DWORD disposition);

// fopen with an ANSI path (files are always opened as bytes; text-mode line
// ends are the callers' business, see to_text_mode). Null when it fails.
UniqueFile ansi_fopen(const char* path, const char* mode);
bool ansi_remove(const char* path);
// False when the source is missing or the target exists.
bool ansi_rename(const char* from, const char* to);
bool ansi_file_exists(const char* path);
// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ansi_read_file(const char* path);
// Replaces the file's bytes in one step (a reader sees the old or the new
// content, never a part); false when it cannot be written, and the old file
// stays as it was. A symbolic link is written through: the file it leads to
// is replaced and the link stays.
bool ansi_write_file(const char* path, std::string_view bytes);
// Writes the text as ansi_write_file does, its line ends in text mode.
bool ansi_write_text(const char* path, std::string_view text);
// The same for content written into a stream: `write` writes the new
// content into the file it is given and answers false to give up. The file
// is replaced only when every byte reached the disk; otherwise the old file
// stays as it was (or no file is made) and the answer is false.
bool ansi_replace_file(const char* path, const std::function<bool(std::FILE*)>& write);
// Why the last ansi_write_file or ansi_replace_file of the path failed, in
// words for a message ("the disk is full", ...).
std::string ansi_write_failure(const char* path);
// Copies a file over an existing target; false when that fails.
bool ansi_copy_file(const char* from, const char* to);
// Line ends as a text-mode file has them on disk (CR LF) and in memory (LF).
std::string to_text_mode(std::string_view text);
std::string from_text_mode(std::string_view bytes);

// A text (REG_SZ) value of an open registry key; nullopt when missing.
std::optional<std::string> reg_query_text(HKEY key, const char* value);
bool reg_set_text(HKEY key, const char* value, const char* text);

// A message box without owner window; answers the button pressed.
int message_box(const char* text, const char* caption, unsigned flags);
// A message with only an OK button, under the application's own caption.
void tell(const std::string& text);
// The same under the given caption.
void tell(const std::string& text, const char* caption);
// Opens a document or address with the shell's "open" verb.
void shell_open(const char* target);

}  // namespace ov::terrain
