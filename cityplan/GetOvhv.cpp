/*
 * Translates a numeric code into a call of a core LISP function and the answer into a string.
 * GetOvhv picks the name from the table, CoreCall builds the argument list in the order the
 * function takes it, and textAnswer or shortAnswer converts the first element of what comes back.
 * Many calls pass the current command name as their first argument, so it has to be set before a
 * handler gets here. cityPlanText and readLibraryPath are built on the same dispatcher, and code
 * 25 leads back into readLibraryPath, which itself uses codes 14 and 8.
 */
#include "cityplan/GetOvhv.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "cityplan/AdsUtil.h"
#include "cityplan/CommandNames.h"
#include "cityplan/IniFile.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Output.h"

namespace ov::cityplan {

namespace {

// The core functions by code; index 24 is the section of the common texts.
constexpr std::array<const char*, 25> GetOvhvTable = {
    "ovax_dateiverz",
    "",
    "ovax_getlayername",
    "ovax_xload",
    "ovax_modulverz",
    "ovax_newlayer",
    "ovax_setlayer",
    "ovax_start",
    "ovax_text",
    "ovax_textliste",
    "",
    "",
    "ovax_xload",
    "",
    "ovax_pathInfo",
    "ovax_help",
    "ovax_GetUserIniPath",
    "ovax_GetUserIniFile",
    "",
    "",
    "Ovax_GetLayerFile",
    "Ovax_MakeLayer",
    "Ovax_MakeLayer",
    "ovax_xLoaded",
    kCommonSection,
};

// One core call: the argument list under construction and the answer.
class CoreCall {
 public:
  // acedInvoke expects the function name as the first string of the list, so it goes in before the
  // arguments.
  explicit CoreCall(const char* function) { text(function); }
  // A null argument is sent as an empty string instead of being left out, which keeps the
  // following arguments at their positions.
  CoreCall& text(const char* s) { return add(RTSTR, s ? s : ""); }
  CoreCall& text(const std::string& s) { return text(s.c_str()); }
  CoreCall& shortValue(int value) {
    resbuf* rb = acutNewRb(RTSHORT);
    rb->resval.rint = static_cast<short>(value);
    return link(rb);
  }
  // RTNORM or not; the answer is kept.
  bool invoke() {
    resbuf* result = nullptr;
    const int rc = acedInvoke(args_.get(), &result);
    // Takes ownership of the answer, so pointers from answer() are valid only as long as this
    // CoreCall lives and is not invoked again.
    answer_.reset(result);
    return rc == RTNORM;
  }
  const resbuf* answer() const { return answer_.get(); }
  // The answer's first element as text; false when it is none.
  bool firstText(std::string& out) const { return stringAt(answer_.get(), out); }
  // Leaves out untouched unless the element is a non-null string, so callers keep their earlier
  // text on failure.
  static bool stringAt(const resbuf* rb, std::string& out) {
    if (!rb || rb->restype != RTSTR || !rb->resval.rstring) return false;
    out = rb->resval.rstring;
    return true;
  }

 private:
  CoreCall& add(int type, const char* s) {
    resbuf* rb = acutNewRb(type);
    rb->resval.rstring = acutNewString(s);
    return link(rb);
  }
  // args_ owns the head and through it the whole chain; tail_ merely points at the last element so
  // that appending needs no walk.
  CoreCall& link(resbuf* rb) {
    if (tail_)
      tail_->rbnext = rb;
    else
      args_.reset(rb);
    tail_ = rb;
    return *this;
  }
  ResBufPtr args_;
  resbuf* tail_ = nullptr;
  ResBufPtr answer_;
};

int textAnswer(CoreCall& call, std::string& result) {
  if (!call.invoke()) return 0;
  return call.firstText(result) ? 1 : 0;
}

// Accepts a short integer and nothing else, and returns it as decimal text: an answer of 7 becomes
// "7".
int shortAnswer(CoreCall& call, std::string& result) {
  if (!call.invoke()) return 0;
  const resbuf* rb = call.answer();
  if (!rb || rb->restype != RTSHORT) return 0;
  result = std::to_string(rb->resval.rint);
  return 1;
}

// "A:B:C" gives "B:C"; a text without a colon is returned whole and null gives an empty string.
std::string afterFirstColon(const char* text) {
  const std::string s = text ? text : "";
  const std::size_t colon = s.find(':');
  return colon == std::string::npos ? s : s.substr(colon + 1);
}

}  // namespace

int GetOvhv(int code, std::string& result, const char* a1, const char* a2, std::string a3) {
  if (a3.empty()) a3 = "32";
  const std::string key = currentCommandName();
  // The index is not checked; the cases below call it with fixed codes inside the table.
  const auto fn = [](int c) { return GetOvhvTable[static_cast<std::size_t>(c)]; };
  switch (code) {
    case 0: {
      CoreCall call(fn(0));
      return textAnswer(call.text(key), result);
    }
    case 2: {
      CoreCall call(fn(2));
      return textAnswer(call.text(key).text(a1), result);
    }
    case 3:
    case 12: {
      CoreCall call(fn(code));
      // Codes 3 and 12 call the same function but take the name from different arguments: 3 sends
      // a2 as it is, 12 sends a1 without the part up to its first colon. Success of the call alone
      // counts, the answer is not read.
      if (code == 3)
        call.text(a2);
      else
        call.text(afterFirstColon(a1));
      if (!call.invoke()) return 0;
      result = "1";
      return 1;
    }
    case 4: {
      CoreCall call(fn(4));
      return textAnswer(call.text(a1), result);
    }
    case 5: {
      CoreCall call(fn(5));
      return shortAnswer(call.text(key).text(a1), result);
    }
    case 6: {
      // a3 travels as text and is sent as a short, so the default "32" arrives as the number 32.
      CoreCall call(fn(6));
      return shortAnswer(call.text(key).text(a1).shortValue(std::atoi(a3.c_str())), result);
    }
    case 7:
      acedAlert("OVAX_START is not supported!");
      return 0;
    case 8: {
      CoreCall call(fn(8));
      // The section precedes the text key in the core's argument list, although the key is a1 and
      // the section a2 here.
      return textAnswer(call.text(key).text(a2 ? a2 : "OVAX_PZV").text(a1), result);
    }
    case 9: {
      CoreCall call(fn(9));
      return call.text(key).text("OVAX_PZV").text(a1).invoke() ? 1 : 0;
    }
    case 14: {
      CoreCall call(fn(14));
      return textAnswer(call.text(a1), result);
    }
    case 15: {
      CoreCall call(fn(15));
      // result is read here and not written; the default put into a3 above also applies, so an
      // empty a3 is sent as "32".
      return call.text(result).text(a1).text(a2).text(a3).invoke() ? 1 : 0;
    }
    case 16: {
      CoreCall call(fn(16));
      return textAnswer(call.text(key), result);
    }
    case 17: {
      CoreCall call(fn(17));
      return textAnswer(call.text(key).text(a1), result);
    }
    case 20: {
      CoreCall call(fn(20));
      return textAnswer(call.text(key), result);
    }
    case 21: {
      CoreCall call(fn(21));
      return shortAnswer(call.text(key).text(a1).shortValue(1), result);
    }
    case 22: {
      result.clear();
      CoreCall call(fn(22));
      if (!call.text(key).text(a1).shortValue(0).invoke()) return 0;
      // The wanted text is the second element of the answer. When it is absent the call still
      // returns 1 with an empty result, so callers have to test the text as well.
      if (call.answer()) CoreCall::stringAt(call.answer()->rbnext, result);
      return 1;
    }
    case 23: {
      CoreCall call(fn(23));
      if (!call.text(a1).invoke()) return 0;
      const resbuf* rb = call.answer();
      // The return value says whether the question could be asked, result says the answer: "1" for
      // a short 2, "0" for everything else, including an empty answer.
      result = rb && rb->restype == RTSHORT && rb->resval.rint == 2 ? "1" : "0";
      return 1;
    }
    case 24: {
      // Uses the function of code 17 with a fixed name in place of the current command name.
      CoreCall call(fn(17));
      return textAnswer(call.text("ovax_NoModule").text(a1), result);
    }
    case 25:
      result = readLibraryPath();
      return result.empty() ? 0 : 1;
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "Ungueltiger Aufruf von GetOvhv, Befehl: %d", code);
      acedAlert(text);
      return 0;
    }
  }
}

std::string cityPlanText(const char* key, const char* section, const char* fallback) {
  std::string text;
  // An empty text counts as missing. fallback must not be null, because it is converted to a
  // std::string.
  if (GetOvhv(8, text, key, section, "") && !text.empty()) return text;
  return fallback;
}

std::string readLibraryPath() {
  std::string root;
  if (!GetOvhv(14, root, "OVHV_ROOT", nullptr, "") || root.empty()) {
    acedAlert((std::string("OVHV_ROOT") + " :" +
               cityPlanText("ovax_pathinfo_failed", kCommonSection,
                            "Pfad kann in der ovhv.cfg nicht gefunden werden!"))
                  .c_str());
    return {};
  }
  if (!checkDirectory(root)) return {};
  // The file name is joined directly to root below, so the separator has to be there first.
  appendUnlessEndsWith(root, '\\');
  std::string cfgPath = root + "ovhv_sys.cfg";
  if (!locateFile(cfgPath, true)) return {};
  const IniFile cfg(cfgPath, false, false, '=');
  std::string library;
  if (!cfg.ok() || !cfg.GetValue("BIBLIOTHEK", "PATH", library)) return {};
  // A relative library folder lies below the folder of the configuration file.
  if (!library.empty() && library[0] != '/' && library[0] != '\\' && library.find(':') == std::string::npos) {
    library = folderPart(cfg.path()) + library;
  }
  if (!checkDirectory(library)) return {};
  return library;
}

}  // namespace ov::cityplan
