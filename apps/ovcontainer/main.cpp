// ovcontainer: a test container for the favourites control. It loads the
// control library, lets it register itself, creates "PathShelf.PathShelf"
// through the component registry, listens to its events and runs a script:
//   put NAME VALUE     sets a property (the value as text; the control converts it)
//   get NAME           prints NAME = value
//   call NAME [ARG]    calls a method
//   @...               acts on the control's form (@select FavorTreeView #2,
//                      @click FavorTreeView opens its pop-up menu) or answers
//                      what the last line opened (@box, @file, @answer, dialogs)
// NAME may reach into an object property: "get Font.Name", "put Font.Size 12".
// Every event is printed, OnChange with the control's ActFilePath, OnKeyPress
// with its key (a character, or #N for its code).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "favorites/PathShelfTypes.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/vcl/Form.h"
#include "platform/win/Com.h"
#include "platform/win/ComRegistry.h"
#include "platform/win/ConnectionPoint.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Module.h"
#include "platform/win/Path.h"

namespace {

const char* const kUsage =
    "usage: ovcontainer [--home DIR] [--control LIBRARY] --script FILE\n"
    "  --control   the control library (default PathShelf.ocx, found beside the program\n"
    "              and in the build's module folder)\n";

// The cast to unsigned lets a failure code, negative as an HRESULT, print as plain hex digits:
// E_INVALIDARG gives 0x80070057. That is 10 characters and a terminator, so 16 bytes are enough.
std::string hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// Drives the control by member name alone, through IDispatch. The pointer is borrowed without
// AddRef, so main must hold its own reference for as long as this object is used. A member that is
// missing or fails is printed, not thrown, so the script goes on to its next line.
class Container {
 public:
  explicit Container(IDispatch* control) : control_(control) {}

  // Prints the value of a property, or the failure.
  bool get(const std::string& name, std::string& value) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none;
    // On failure the reason has already been printed further down, and value stays as the caller
    // left it.
    const HRESULT hr = invoke(name, DISPATCH_PROPERTYGET, none, &result);
    if (FAILED(hr)) return false;
    // Converts in place, so numbers and booleans come out as text too, such as False for
    // Font.Bold. If that fails the variant keeps its old value, and VariantClear releases it
    // either way.
    const bool text = SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BSTR));
    if (text) value = result.bstrVal ? std::string(result.bstrVal, SysStringLen(result.bstrVal)) : "";
    VariantClear(&result);
    if (!text) std::cout << name << ": the value has no text form\n";
    return text;
  }

  void run(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    // Only the first two blanks split the line. "put Font.Size 12" gives put, Font.Size and 12,
    // while a second blank before the argument becomes the argument's first character.
    const std::size_t split = rest.find(' ');
    const std::string name = rest.substr(0, split);
    const std::string argument = split == std::string::npos ? "" : rest.substr(split + 1);
    DISPPARAMS none;
    if (verb == "get") {
      std::string value;
      if (get(name, value)) std::cout << name << " = " << value << "\n";
      return;
    }
    // An unknown verb throws and so ends the script with status 1, unlike a failed put or call,
    // which only prints.
    if (verb != "put" && verb != "call") throw std::runtime_error("unknown container line: " + line);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(argument.c_str());
    // Automation wants the new value of a property as a named argument with this id; a method call
    // passes its argument unnamed.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, verb == "put" ? &named : nullptr, 1, verb == "put" ? 1u : 0u};
    // A put sends its value even when it is empty, so "put Font.Name " sends an empty string. A
    // call with no argument text sends no argument at all.
    const bool withValue = verb == "put" || !argument.empty();
    const HRESULT hr = invoke(name, verb == "put" ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD,
                              withValue ? params : none, nullptr);
    VariantClear(&value);
    if (SUCCEEDED(hr)) std::cout << verb << " " << name << ": ok\n";
  }

 private:
  // NAME, or OBJECT.NAME for a member of the object a property holds.
  HRESULT invoke(const std::string& name, WORD flags, DISPPARAMS& params, VARIANT* result) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return invokeOn(control_, name, flags, params, result);
    const std::string property = name.substr(0, dot);
    VARIANT object;
    VariantInit(&object);
    DISPPARAMS none;
    HRESULT hr = invokeOn(control_, property, DISPATCH_PROPERTYGET, none, &object);
    if (FAILED(hr)) return hr;
    if (object.vt != VT_DISPATCH || !object.pdispVal) {
      VariantClear(&object);
      std::cout << property << ": holds no object\n";
      return E_INVALIDARG;
    }
    // The variant holds the reference to the inner object, so it is cleared only after the call.
    // The inner lookup gets just the part after the first dot, so its messages name Size, not
    // Font.Size.
    hr = invokeOn(object.pdispVal, name.substr(dot + 1), flags, params, result);
    VariantClear(&object);
    return hr;
  }

  HRESULT invokeOn(IDispatch* target, const std::string& name, WORD flags, DISPPARAMS& params,
                   VARIANT* result) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<char*>(name.c_str())};
    HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
      std::cout << name << ": no such member (" << hex(hr) << ")\n";
      return hr;
    }
    EXCEPINFO error{};
    hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &error, nullptr);
    if (hr == DISP_E_EXCEPTION) {
      std::cout << name << ": failed " << hex(hr) << " ("
                << (error.bstrDescription ? error.bstrDescription : "") << ")\n";
      SysFreeString(error.bstrSource);
      SysFreeString(error.bstrDescription);
    } else if (FAILED(hr)) {
      std::cout << name << ": failed " << hex(hr) << "\n";
    }
    return hr;
  }

  IDispatch* control_;
};

// The container's sink for IPathShelfEvents: prints every event.
class EventSink final : public IDispatch {
 public:
  // main sets this before Advise, so that the first OnChange can already read the path. While it
  // is null, OnChange prints without one.
  Container* container = nullptr;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_IPathShelfEvents) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  // The counts are fixed because the sink lives on main's stack and no Release may delete it. main
  // must therefore unadvise it before it goes out of scope.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    const char* name = pathshelf::eventName(id);
    std::cout << "event " << (name ? name : std::to_string(id).c_str());
    std::string path;
    if (id == pathshelf::kOnChange && container && container->get("ActFilePath", path))
      std::cout << " ActFilePath=" << path;
    if (id == pathshelf::kOnKeyPress && params && params->cArgs == 1 &&
        params->rgvarg[0].vt == (VT_BYREF | VT_I2)) {
      const SHORT key = *params->rgvarg[0].piVal;
      // Codes 33 to 126 print as characters, except '#', which marks a code: b gives key=b, '#'
      // gives key=#35 and Return gives key=#13.
      if (key > ' ' && key < 127 && key != '#')
        std::cout << " key=" << static_cast<char>(key);
      else
        std::cout << " key=#" << key;
    }
    std::cout << "\n";
    return S_OK;
  }
};

// A top-level @ action: it acts on the shown form that has the component.
class ControlForms final : public ov::ScriptableDialog {
 public:
  std::string dialogName() const override { return "the control"; }
  bool matchesName(const std::string&) const override { return false; }
  bool applyAction(const ov::DialogAction& action, std::string& error) override {
    done_ = true;
    if (action.kind == ov::DialogAction::Kind::Close) {
      // The control sits in the container's window; its dialogs have close boxes.
      error = "the control has no close box; @close closes a dialog the control opened";
      return false;
    }
    TCustomForm* form = Screen->FormWithComponent(action.control);
    if (!form) {
      error = "no shown form has a component " + action.control;
      return false;
    }
    return form->applyAction(action, error);
  }
  bool isEnded() const override { return done_; }
  void reset() { done_ = false; }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string script, control = "PathShelf.ocx";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so an argument that stands last without being a value is a usage
    // error, whether the option is known or not.
    if (i + 1 >= argc) {
      std::cerr << kUsage;
      return 2;
    }
    if (arg == "--home")
      ov::services().setHomeDir(argv[++i]);
    else if (arg == "--script")
      script = argv[++i];
    else if (arg == "--control")
      control = argv[++i];
    else {
      std::cerr << kUsage;
      return 2;
    }
  }
  const auto text = script.empty() ? std::nullopt : ov::readWholeFile(script);
  if (!text) {
    std::cerr << (script.empty() ? std::string(kUsage) : "cannot read the script " + script + "\n");
    return 2;
  }
  // The reference is taken before ownership moves to setDriver(). The object itself stays where it
  // is, so the loop below can go on using it.
  auto owned = std::make_unique<ov::ScriptedDriver>();
  ov::ScriptedDriver& driver = *owned;
  try {
    driver.addScript(*text);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  ov::setDriver(std::move(owned));
  // Set before the library is loaded, so nothing the control records is missed. The flush keeps
  // these lines in order with stderr when both go to one file.
  ov::transcript().setListener([](const ov::TranscriptEntry& e) {
    std::cout << ov::toString(e.kind) << ": " << e.text << "\n" << std::flush;
  });

  char self[MAX_PATH * 4] = {};
  GetModuleFileName(nullptr, self, sizeof self);
  ov::setModuleSearchPath({ov::splitPath(self).dir, OV_MODULE_DIR});
  const HMODULE library = LoadLibrary(control.c_str());
  using Entry = HRESULT (*)();
  const auto registerServer =
      library ? reinterpret_cast<Entry>(GetProcAddress(library, "DllRegisterServer")) : nullptr;
  // Registration has to come first: the ProgID lookup below finds the class through the entries it
  // writes.
  if (!registerServer || FAILED(registerServer())) {
    std::cerr << "cannot register the control library " << control << "\n";
    return 1;
  }
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(kPathShelfProgId, &clsid))) {
    std::cerr << "the ProgID " << kPathShelfProgId << " is not registered\n";
    return 1;
  }
  char clsidText[40] = {};
  StringFromGUID2(clsid, clsidText, sizeof clsidText);
  std::cout << "registered " << kPathShelfProgId << " " << clsidText << "\n";

  IDispatch* object = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&object));
  if (FAILED(hr)) {
    std::cerr << "cannot create " << kPathShelfProgId << ": " << hex(hr) << "\n";
    return 1;
  }
  Container container(object);
  EventSink sink;
  sink.container = &container;
  IConnectionPointContainer* points = nullptr;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
  // Events are optional: if either step fails, the script still runs but no event is printed.
  if (SUCCEEDED(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points))) &&
      SUCCEEDED(points->FindConnectionPoint(DIID_IPathShelfEvents, &point)))
    point->Advise(&sink, &cookie);

  int status = 0;
  ControlForms forms;
  try {
    while (driver.pending() > 0) {
      // Looks at the next item without taking it, since its kind decides who consumes it. Answers
      // to boxes and menus are used up inside run() or runDialog() while the control waits; one
      // that is still in front here has no open question and ends the script.
      const ov::ScriptItem* next = driver.front();
      if (next->kind == ov::ScriptItem::Kind::Input) {
        const ov::InputAnswer line = driver.input(ov::InputRequest{});
        if (!line.text.empty()) container.run(line.text);
      } else if (next->kind == ov::ScriptItem::Kind::Action || next->kind == ov::ScriptItem::Kind::Expect) {
        forms.reset();
        driver.runDialog(forms);
      } else {
        throw ov::NoAnswerError("nothing is waiting for " + next->describe());
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "script: " << e.what() << "\n";
    status = 1;
  }
  // This runs after a script error too. Unadvise comes first, so that the control lets go of the
  // sink on the stack; the control's own reference goes last, since container borrows it.
  if (point) {
    point->Unadvise(cookie);
    point->Release();
  }
  if (points) points->Release();
  object->Release();
  return status;
}
