// A module on the framework, loaded into the host by the tests: it starts
// and stops the way every framework module does (module path, message
// texts, document reactors) and offers LISP functions that exercise the
// settings store, the contexts, the message texts and boxes and help.
//
//   (fwt-context)                   id of the current document context, or nil
//   (fwt-write section)             writes one value of every type, then closes
//   (fwt-read section key default)  the value as the settings store reads it
//   (fwt-set section key value)     writes a text to the INI file and drawing
//   (fwt-text key)                  a message text
//   (fwt-box kind text)             an info, warning, error or question box
//   (fwt-help section key)          shows a help topic
#include <string>

#include "framework/Context.h"
#include "framework/DocContext.h"
#include "framework/HelpFile.h"
#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"
#include "framework/OvInvoce.h"
#include "framework/Reactors.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"

namespace {

constexpr const char* kModuleKey = "OVAX_FWTEST";
constexpr const char* kIniFile = "FwTest.ini";

cContext g_context;
cDocCntxList g_documents;
cModuleReactors g_reactors;

struct LispFunction {
  const char* name;
  int (*run)();
};

// Reads the call's text arguments in order; false when one is missing.
bool textArgs(std::initializer_list<std::string*> out) {
  const resbuf* rb = acedGetArgs();
  for (std::string* text : out) {
    if (!rb || rb->restype != RTSTR) return false;
    *text = rb->resval.rstring;
    rb = rb->rbnext;
  }
  return rb == nullptr;
}

// Opens the current drawing's context on a section of the module's INI file.
cDocCntx* openSettings(const std::string& section) {
  cDocCntx* context = g_documents.Current();
  if (!context) return nullptr;
  std::string ini;
  cOvInvoce().GetUserIniFile(kModuleKey, kIniFile, ini);
  context->Open(ini, "OVAX_", kIniFile, section, true, true);
  return context;
}

int fnContext() {
  if (!g_documents.Current()) return acedRetNil();
  return acedRetInt(g_documents.Current()->Id());
}

int fnWrite() {
  std::string section;
  if (!textArgs({&section})) return RTERROR;
  cDocCntx* settings = openSettings(section);
  if (!settings) return acedRetNil();
  settings->WriteString("Text", "Grün", true);
  settings->WriteInt("Int", -5, true);
  settings->WriteBool("Bool", true, true);
  settings->WriteInt2("Int2", 2, true);
  settings->WriteUInt("UInt", 4000000000u, true);
  settings->WriteDouble("Double", 1.25, true);
  settings->WriteLong("Long", 70000, true);
  settings->Close();
  return acedRetT();
}

int fnRead() {
  std::string section, key, def;
  if (!textArgs({&section, &key, &def})) return RTERROR;
  cDocCntx* settings = openSettings(section);
  if (!settings) return acedRetNil();
  std::string value;
  settings->GetString(key, def, value);
  settings->Close();
  return acedRetStr(value.c_str());
}

int fnSet() {
  std::string section, key, value;
  if (!textArgs({&section, &key, &value})) return RTERROR;
  cDocCntx* settings = openSettings(section);
  if (!settings) return acedRetNil();
  settings->WriteString(key, value, true);
  settings->Close();
  return acedRetT();
}

int fnText() {
  std::string key;
  if (!textArgs({&key})) return RTERROR;
  return acedRetStr(msgTexts().Text(key).c_str());
}

int fnBox() {
  std::string kind, text;
  if (!textArgs({&kind, &text})) return RTERROR;
  int answer = 0;
  if (kind == "info")
    answer = msgBoxInfo(text);
  else if (kind == "warning")
    answer = msgBoxWarning(text);
  else if (kind == "error")
    answer = msgBoxError(text);
  else
    answer = msgBoxQuestion(text);
  return acedRetInt(answer);
}

int fnHelp() {
  std::string section, key;
  if (!textArgs({&section, &key})) return RTERROR;
  cHelpFile(g_context.ModuleTitle()).ShowTopic(section, key);
  return acedRetT();
}

const LispFunction kFunctions[] = {
    {"fwt-context", fnContext}, {"fwt-write", fnWrite}, {"fwt-read", fnRead}, {"fwt-set", fnSet},
    {"fwt-text", fnText},       {"fwt-box", fnBox},     {"fwt-help", fnHelp},
};

AcRx::AppRetCode start(void* appId) {
  acrxUnlockApplication(appId);
  acrxRegisterAppMDIAware(appId);
  g_context.InitModulePath();
  msgTexts().SetDefault(msgkey::TiMsgBoxInfo, "OV·FwTest - Hinweis");
  msgTexts().SetDefault(msgkey::TiMsgBoxWarn, "OV·FwTest - Warnung");
  msgTexts().SetDefault(msgkey::TiMsgBoxError, "OV·FwTest - Fehler");
  msgTexts().SetDefault(msgkey::TiMsgBoxQuestion, "OV·FwTest - Rückfrage");
  msgTexts().SetDefault("TxGreeting", "Hallo");
  msgTexts().Load(g_context.ModuleFolder() + g_context.ModuleTitle() + ".msg", g_context.ModuleTitle());
  return g_reactors.Start(g_documents) ? AcRx::kRetOK : AcRx::kRetError;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      return start(appId);
    case AcRx::kLoadDwgMsg:
      for (std::size_t i = 0; i < std::size(kFunctions); ++i)
        acedDefun(kFunctions[i].name, static_cast<int>(i));
      break;
    case AcRx::kUnloadDwgMsg:
      for (std::size_t i = 0; i < std::size(kFunctions); ++i)
        acedUndef(kFunctions[i].name, static_cast<int>(i));
      break;
    case AcRx::kInvkSubrMsg: {
      const int code = acedGetFunCode();
      if (code < 0 || code >= static_cast<int>(std::size(kFunctions))) return AcRx::kRetError;
      return kFunctions[code].run() == RTERROR ? AcRx::kRetError : AcRx::kRetOK;
    }
    case AcRx::kUnloadAppMsg:
      g_reactors.Stop();
      g_documents.Clear();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
