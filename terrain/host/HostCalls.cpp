/*
 * Passes calls to the CAD host while translating between the program's cp1252 texts and the UTF-8
 * the host reads, which is called wide here. On the way in, a single text goes through WideArg and
 * a chain through WideList, so the caller's data stays untouched. On the way out, answered chains
 * are rewritten in place and answered buffers are turned into ANSI strings. Node conversion rests
 * on is_string_resbuf to tell which nodes hold a text and on replace_chain_text to exchange it.
 * Each text must cross once per direction, which is why LISP arguments are tracked by a chain of
 * call scopes.
 */
#include "terrain/host/HostCalls.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Printf.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ads/Units.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Osnap.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/FileDialog.h"
#include "platform/win/CodePage.h"
#include "terrain/host/HostArgs.h"

namespace ov::terrain {

namespace {

// Longest answer the text input asks the host for.
constexpr std::size_t kStringAnswerSize = 10000;
// Room for keyword answers (the host's keyword lists are short).
constexpr std::size_t kKeywordAnswerSize = 1000;

// A text the host answered in a buffer of the caller's (a system
// variable's value): the caller frees it, so it stays a C library block.
void replace_answered_text(resbuf* rb, const std::string& text) {
  // The answer is replaced in place, so the host's block has to go first; the new one is again a
  // block that free() accepts.
  std::free(rb->resval.rstring);
  rb->resval.rstring = acutNewString(text.c_str());
}

// Head of a stack of scopes linked through outer_; null outside any scoped LISP call.
LispCallScope* g_innermost_call = nullptr;

}  // namespace

// ---- conversions -----------------------------------------------------------------------

std::string ansi_to_wide(std::string_view ansi) { return cp1252ToUtf8(ansi); }

std::string wide_to_ansi(std::string_view wide) { return utf8ToCp1252(wide); }

bool is_string_resbuf(const resbuf* rb) {
  if (!rb) return false;
  const int t = rb->restype;
  // The list picks the candidate codes, for example 1000 to 1003 but not the real 1040. A code
  // outside it is left unconverted wherever chains are walked through needs_conversion.
  const bool listed = t == 0 || t == -4 || (t >= 1 && t <= 5) || (t >= 7 && t <= 9) || t == 100 || t == 102 ||
                      (t >= 300 && t <= 309) || t == 410 || (t >= 1000 && t <= 1003) || t == RTSTR ||
                      t == RTDXF0;
  if (!listed) return false;
  // Only a buffer whose value really is a text may be read as one.
  const RbValue kind = rbValueKind(t);
  // The node's value is a union: reading rstring from a node that holds a number would follow that
  // number as a pointer. Handles count too, being kept as texts.
  return kind == RbValue::String || kind == RbValue::Handle;
}

// Exchanges a node's text without freeing it directly. A spare one-node list is built around the
// new text, the two pointers are swapped, and releasing the spare frees the old text the way the
// host library frees its own. When the spare cannot be built, the node keeps its old text.
void replace_chain_text(resbuf* rb, const std::string& text) {
  resbuf* spare = acutBuildList(RTSTR, text.c_str(), 0);
  if (!spare) return;
  std::swap(rb->resval.rstring, spare->resval.rstring);
  acutRelRb(spare);
}

// Works in place and must run only once on a chain. An ANSI byte E4 becomes C3 A4; a second pass
// would take these for two ANSI characters and write C3 83 C2 A4.
void resbuf_list_to_wide(resbuf* list) {
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (needs_conversion(rb)) replace_chain_text(rb, ansi_to_wide(rb->resval.rstring));
  }
}

void resbuf_list_to_ansi(resbuf* list) {
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (needs_conversion(rb)) replace_chain_text(rb, wide_to_ansi(rb->resval.rstring));
  }
}

// ---- entities, tables, selections, variables, LISP ----------------------------------------

int ads_entmake(const resbuf* ent) { return acdbEntMake(wide_copy(ent).get()); }

// The temporary WideList lives until the end of the full expression, so until the host has
// returned. Keeping the pointer from get() beyond that statement would leave it dangling whenever
// a converted copy was made.
int ads_entmod(const resbuf* ent) { return acdbEntMod(wide_copy(ent).get()); }

resbuf* ads_entget(const ads_name ent) { return answered_list(acdbEntGet(ent)); }

resbuf* ads_entgetx(const ads_name ent, const resbuf* apps) {
  return answered_list(acdbEntGetX(ent, wide_copy(apps).get()));
}

// pt1 and pt2 pass through as they are, because they are untyped here; texts are converted only in
// the mode and the filter.
int ads_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  const WideArg wideMode(mode);
  return acedSSGet(wideMode.get(), pt1, pt2, wide_copy(filter).get(), ss);
}

int ads_setvar(const char* name, const resbuf* value) {
  if (!value) return acedSetVar(WideArg(name).get(), nullptr);
  // A shallow copy cut off from its successors, so that only this one value is converted and
  // passed, even when the caller's node sits in a longer chain. The text is still the caller's and
  // is not freed here.
  resbuf one = *value;
  one.rbnext = nullptr;
  return acedSetVar(WideArg(name).get(), wide_copy(&one).get());
}

int ads_getvar(const char* name, resbuf* result) {
  const int rc = acedGetVar(WideArg(name).get(), result);
  // Only a text answer needs converting; numbers and points stay as the host wrote them, and after
  // a failed call the buffer is not read.
  if (rc == RTNORM && result && result->restype == RTSTR && result->resval.rstring) {
    replace_answered_text(result, wide_to_ansi(result->resval.rstring));
  }
  return rc;
}

resbuf* ads_tblsearch(const char* table, const char* name, int setnext) {
  return answered_list(acdbTblSearch(WideArg(table).get(), WideArg(name).get(), setnext));
}

resbuf* ads_tblnext(const char* table, int rewind) {
  return answered_list(acdbTblNext(WideArg(table).get(), rewind));
}

int ads_tblobjname(const char* table, const char* name, ads_name result) {
  return acdbTblObjName(WideArg(table).get(), WideArg(name).get(), result);
}

int ads_regapp(const char* app) { return acdbRegApp(WideArg(app).get()); }

LispCallScope::LispCallScope() : outer_(g_innermost_call) { g_innermost_call = this; }

LispCallScope::~LispCallScope() { g_innermost_call = outer_; }

// The host's argument chain is converted in place, so a second request within the same call must
// not convert it again. The innermost scope remembers the chain already done and hands it back
// unchanged; without a scope, every request converts.
resbuf* ads_getargs() {
  resbuf* args = acedGetArgs();
  LispCallScope* call = g_innermost_call;
  if (call && call->converted_ == args) return args;
  resbuf_list_to_ansi(args);
  if (call) call->converted_ = args;
  return args;
}

int ads_retstr(const char* text) { return acedRetStr(WideArg(text).get()); }

int ads_retpoint(const ads_point point) { return acedRetPoint(point); }

int ads_retlist(const resbuf* list) { return acedRetList(wide_copy(list).get()); }

int ads_retnil() { return acedRetNil(); }

int ads_retint(int value) { return acedRetInt(value); }

int ads_defun(const char* name, int code) { return acedDefun(WideArg(name).get(), code); }

int ads_invoke(const resbuf* args, resbuf** result) {
  const int rc = acedInvoke(wide_copy(args).get(), result);
  // The answer is walked whatever rc says, so *result must be null or a valid chain even after a
  // failed call.
  if (result) resbuf_list_to_ansi(*result);
  return rc;
}

std::string ads_getappname() { return wide_to_ansi(acedGetAppName()); }

int ads_angtos(double angle, int unit, int precision, std::string& text) {
  // The host writes at most a few dozen characters for any unit.
  char buffer[512] = {};
  const int rc = acdbAngToS(angle, unit, precision, buffer);
  text = rc == RTNORM ? wide_to_ansi(buffer) : std::string();
  return rc;
}

int ads_findfile(const char* name, std::string& path) {
  std::vector<char> buffer(2000);
  const int rc = acedFindFile(WideArg(name).get(), buffer.data(), buffer.size());
  // A failed search empties path, so callers that want to keep an earlier name pass a separate
  // string, as ads_getfiled does.
  path = rc == RTNORM ? wide_to_ansi(buffer.data()) : std::string();
  return rc;
}

// ---- user input ------------------------------------------------------------------------

int ads_getint(const char* prompt, int* result) { return acedGetInt(WideArg(prompt).get(), result); }

int ads_getreal(const char* prompt, double* result) { return acedGetReal(WideArg(prompt).get(), result); }

int ads_getstring(int cronly, const char* prompt, std::string& result) {
  // The vector starts zero-filled, so the conversion below yields an empty text when the host
  // writes nothing, whatever rc is. The extra byte is room for the terminator.
  std::vector<char> buffer(kStringAnswerSize + 1);
  const int rc = acedGetString(cronly, WideArg(prompt).get(), buffer.data(), buffer.size());
  result = wide_to_ansi(buffer.data());
  return rc;
}

int ads_getpoint(const ads_point base, const char* prompt, ads_point result) {
  return acedGetPoint(base, WideArg(prompt).get(), result);
}

int ads_getcorner(const ads_point base, const char* prompt, ads_point result) {
  return acedGetCorner(base, WideArg(prompt).get(), result);
}

int ads_getdist(const ads_point base, const char* prompt, double* result) {
  return acedGetDist(base, WideArg(prompt).get(), result);
}

int ads_getangle(const ads_point base, const char* prompt, double* result) {
  return acedGetAngle(base, WideArg(prompt).get(), result);
}

int ads_getkword(const char* prompt, std::string& result) {
  std::vector<char> buffer(kKeywordAnswerSize + 1);
  const int rc = acedGetKword(WideArg(prompt).get(), buffer.data(), buffer.size());
  // Converted back so that the answer compares equal to the ANSI keywords the caller gave
  // ads_initget.
  result = wide_to_ansi(buffer.data());
  return rc;
}

int ads_getinput(std::string& result) {
  std::vector<char> buffer(kStringAnswerSize + 1);
  const int rc = acedGetInput(buffer.data(), buffer.size());
  result = wide_to_ansi(buffer.data());
  return rc;
}

int ads_initget(int flags, const char* keywords) { return acedInitGet(flags, WideArg(keywords).get()); }

int ads_osnap(const ads_point point, const char* mode, ads_point result) {
  return acedOsnap(point, WideArg(mode).get(), result);
}

int ads_entsel(const char* prompt, ads_name ent, ads_point point) {
  return acedEntSel(WideArg(prompt).get(), ent, point);
}

int ads_nentsel(const char* prompt, ads_name ent, ads_point point, ads_point xform[4], resbuf** containers) {
  return acedNEntSel(WideArg(prompt).get(), ent, point, xform, containers);
}

int ads_alert(const char* text) { return acedAlert(WideArg(text).get()); }

int ads_grtext(int box, const char* text, int highlight) {
  return acedGrText(box, WideArg(text).get(), highlight);
}

// ---- output, host commands, file dialog ------------------------------------------------------

int ads_printf(const char* format, ...) {
  if (!format) return 0;
  std::va_list args;
  va_start(args, format);
  const std::string text = ov::vformatPrintf(format, args);
  va_end(args);
  // Formatting comes before conversion, so ANSI texts inserted by %s are converted together with
  // the format.
  acedPrompt(ansi_to_wide(text).c_str());
  // Counts the ANSI bytes, not those sent: a single "ä" returns 1 though it goes out as two bytes.
  return static_cast<int>(text.size());
}

// Builds a chain from pairs of type code and value, ended by a type of 0, and runs it as one
// command. For example RTSTR, "LINE", RTPOINT, p, 0 with p = (3, 4, 9) gives two nodes, the text
// and the 3D point (3, 4, 0). Callers must pass exactly the C type each case reads.
int ads_command(int type, ...) {
  std::va_list args;
  va_start(args, type);
  // Owns every node linked so far, so each way out frees the chain.
  ResBufPtr head;
  resbuf* tail = nullptr;
  bool known = true;
  for (int t = type; t != 0 && known; t = va_arg(args, int)) {
    resbuf* rb = nullptr;
    switch (t) {
      case RTREAL:
      case RTANG:
      case RTORINT:
        rb = acutNewRb(t);
        rb->resval.rreal = va_arg(args, double);
        break;
      case RTPOINT: {
        const double* p = va_arg(args, const double*);
        // A 2D point is sent as a 3D one with height 0; p[2] is not read, so an array of two
        // doubles is enough.
        rb = acutNewRb(RT3DPOINT);
        rb->resval.rpoint[0] = p ? p[0] : 0.0;
        rb->resval.rpoint[1] = p ? p[1] : 0.0;
        rb->resval.rpoint[2] = 0.0;
        break;
      }
      case RT3DPOINT: {
        const double* p = va_arg(args, const double*);
        rb = acutNewRb(RT3DPOINT);
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p ? p[i] : 0.0;
        break;
      }
      case RTSHORT:
        rb = acutNewRb(RTSHORT);
        // A short arrives widened to int through the variable arguments and is narrowed again
        // here.
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case RTLONG:
        rb = acutNewRb(RTLONG);
        rb->resval.rlong = va_arg(args, int);
        break;
      case RTSTR: {
        const char* text = va_arg(args, const char*);
        rb = acutNewRb(RTSTR);
        rb->resval.rstring = text ? acutNewString(ansi_to_wide(text).c_str()) : nullptr;
        break;
      }
      case RTENAME:
      case RTPICKS: {
        // An ads_name argument decays to a pointer to its two 64-bit halves.
        const std::int64_t* name = va_arg(args, const std::int64_t*);
        rb = acutNewRb(t);
        rb->resval.rlname[0] = name ? name[0] : 0;
        rb->resval.rlname[1] = name ? name[1] : 0;
        break;
      }
      case RTLB:
      case RTLE:
      case RTNIL:
      case RTT:
      case RTVOID:
      case RTDOTE:
      case RTDXF0:
        // These codes stand alone: no value follows them in the argument list, and none may be
        // passed.
        rb = acutNewRb(t);
        break;
      default:
        // The size of an unknown code's value cannot be told, so the arguments after it cannot be
        // read either. The whole command is dropped with RTERROR instead of being sent in part.
        known = false;
        break;
    }
    if (!rb) break;
    if (tail)
      tail->rbnext = rb;
    else
      head.reset(rb);
    tail = rb;
  }
  va_end(args);
  if (!known) return RTERROR;
  return acedCmd(head.get());
}

int ads_cmd(const resbuf* list) { return acedCmd(wide_copy(list).get()); }

int ads_getfiled(const char* title, const char* default_name, const char* extension, int flags,
                 resbuf* result) {
  if (!result) return RTERROR;
  std::string start = default_name ? default_name : "";
  // Bit 8 has the default name looked up along the host's search path; when nothing is found the
  // name stays as given.
  if ((flags & 8) && !start.empty()) {
    std::string found;
    if (ads_findfile(start.c_str(), found) == RTNORM) start = found;
  }
  // The first flag bit that is set chooses the dialog's option.
  DWORD options = 0;
  // The order decides when several bits are set: flags 33 (32 + 1) gives OFN_CREATEPROMPT, not
  // OFN_OVERWRITEPROMPT.
  if (flags & 1)
    options = OFN_CREATEPROMPT;
  else if (flags & 2)
    options = OFN_FILEMUSTEXIST;
  else if (flags & (4 | 8 | 16))
    options = OFN_CREATEPROMPT;
  else if (flags & 32)
    options = OFN_OVERWRITEPROMPT;
  const std::string ext = extension && *extension ? extension : "*";
  char filter[600];
  // Pairs of description and pattern separated by bars, closed by a double bar; "dwg" gives
  // "Dateityp (*.dwg)|*.dwg|" first. Each extension is cut at 200 characters, which keeps the
  // whole within the 600 bytes.
  std::snprintf(filter, sizeof filter, "Dateityp (*.%.200s)|*.%.200s| Alle Dateien (*.*)|*.*||", ext.c_str(),
                ext.c_str());
  const std::string wideFilter = ansi_to_wide(filter);
  const std::string wideStart = ansi_to_wide(start);
  const std::string wideExt = ext == "*" ? std::string() : ansi_to_wide(ext);
  const std::string wideTitle = ansi_to_wide(title ? title : "");
  CFileDialog dialog(TRUE, wideExt.empty() ? nullptr : wideExt.c_str(), wideStart.c_str(), options,
                     wideFilter.c_str(), acad_main_wnd());
  // The dialog structure keeps only the pointer, so wideTitle has to outlive DoModal.
  dialog.m_ofn.lpstrTitle = wideTitle.c_str();
  // Cancelling returns 0 and leaves result untouched.
  if (dialog.DoModal() != IDOK) return 0;
  result->restype = RTSTR;
  result->resval.rstring = acutNewString(wide_to_ansi(dialog.GetPathName().GetString()).c_str());
  return RTNORM;
}

// FromHandle may answer a temporary MFC object, so fetch the window anew for each use instead of
// storing the pointer.
CWnd* acad_main_wnd() { return CWnd::FromHandle(adsw_acadMainWnd()); }

AcDbDatabase* working_database() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace ov::terrain
