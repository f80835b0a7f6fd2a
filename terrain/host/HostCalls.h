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
//
// This header holds the conversions and the host's calls; the walks that
// read points and faces off the drawing's objects are in EntityWalks.h, the
// programmable dialogs in DialogCalls.h and the operating-system calls in
// SystemCalls.h.
#pragma once

#include <string>
#include <string_view>

#include "platform/cad/ads/ResBuf.h"

class AcDbDatabase;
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

}  // namespace ov::terrain
