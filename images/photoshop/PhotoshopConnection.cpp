/*
 * Drives Photoshop by playing events through one of two automation models; connect picks the model
 * that the other methods then follow. A method builds its arguments in Desc and Ref objects, which
 * hide the difference between the models, and hands them to play, or to readByReference for a
 * number. Failed calls leave as _com_error, while false covers an argument object that could not
 * be made or an answer other than the expected one. The result descriptor of an event stays in the
 * connection while its message is shown. connect has to succeed before an event is played, and
 * disconnect asks Photoshop to quit.
 */
#include "images/photoshop/PhotoshopConnection.h"

#include <utility>

#include "platform/mfc/MessageBox.h"

namespace ov::images {

using photoshop::code;
using photoshop::IActionDescriptor;
using photoshop::IActionReference;

namespace {

constexpr DWORD kEveryServerContext = 0x17;  // in-process server and handler, local and remote server
constexpr LONG kDialogMode = 2;

bool dispatchModel(const PhotoshopConnection& c) { return c.modelKind == kDispatchModel; }

template <typename T>
void releaseAndEmpty(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Creates an automation object of the class into target (empty when any
// step fails), as the program's own objects are made in its dispatch model.
template <typename T>
void createObject(REFCLSID clsid, REFIID iid, T*& target) {
  // The old object goes first, so a failure further down leaves target null instead of pointing at
  // something stale; connect and made() rely on that.
  releaseAndEmpty(target);
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, kEveryServerContext, IID_IUnknown,
                              reinterpret_cast<void**>(&unknown))))
    return;
  // OleRun brings a server object into its running state before the wanted interface is asked for.
  // QueryInterface adds a reference of its own for target, so the Release below gives back just
  // the one that CoCreateInstance returned.
  if (SUCCEEDED(OleRun(unknown))) {
    void* wanted = nullptr;
    if (SUCCEEDED(unknown->QueryInterface(iid, &wanted))) target = static_cast<T*>(wanted);
  }
  unknown->Release();
}

// Raises the error of a failed call on a control-model object.
void check(HRESULT hr, IUnknown* object, REFIID iid) {
  // Success codes other than S_OK pass, since FAILED looks at the sign alone. The object and
  // interface id let _com_issue_errorex pick up the error information the object left, which the
  // bare code would lose.
  if (FAILED(hr)) _com_issue_errorex(hr, object, iid);
}

// One argument of a dispatch call.
struct Argument {
  // Strings and objects are borrowed here: no reference is added and nothing is freed, so the
  // CallText, Desc or Ref behind an argument must outlive the call to invoke.
  VARIANT value;
  static Argument integer(LONG v) {
    Argument a;
    a.value.vt = VT_I4;
    a.value.lVal = v;
    return a;
  }
  static Argument real(double v) {
    Argument a;
    a.value.vt = VT_R8;
    a.value.dblVal = v;
    return a;
  }
  static Argument boolean(bool v) {
    Argument a;
    a.value.vt = VT_BOOL;
    a.value.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return a;
  }
  static Argument object(IDispatch* v) {
    Argument a;
    a.value.vt = VT_DISPATCH;
    a.value.pdispVal = v;
    return a;
  }
  static Argument missing() {
    Argument a;
    a.value.vt = VT_ERROR;
    // VT_ERROR with this code is how automation marks an optional argument as left out; play uses
    // it for an event without a descriptor.
    a.value.scode = DISP_E_PARAMNOTFOUND;
    return a;
  }
};

// Calls the method by its dispatch id; a failing Invoke raises its error
// (the program's own error and texts when it raised one).
VARIANT invoke(IDispatch* object, std::int32_t member, std::vector<Argument> arguments) {
  if (!object) _com_issue_error(E_POINTER);
  // IDispatch expects the last argument first. Play, called with event, descriptor and dialog
  // mode, therefore has the mode in rgvarg[0] and the event in rgvarg[2], while callers keep the
  // written order.
  std::vector<VARIANT> reversed;
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->value);
  DISPPARAMS params;
  params.rgvarg = reversed.data();
  params.cArgs = static_cast<UINT>(reversed.size());
  VARIANT result;
  EXCEPINFO exception;
  const HRESULT hr = object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                    &exception, nullptr);
  if (hr == DISP_E_EXCEPTION) {
    // Whoever calls Invoke owns the texts in EXCEPINFO, so source and description are copied and
    // then freed, and the unused help file name is freed too. A null text becomes an empty one. A
    // zero scode falls back to DISP_E_EXCEPTION.
    auto text = [](BSTR b) {
      std::string s = b ? std::string(b, SysStringLen(b)) : std::string();
      SysFreeString(b);
      return s;
    };
    const std::string source = text(exception.bstrSource), description = text(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    throw _com_error(exception.scode ? exception.scode : hr, source, description);
  }
  if (FAILED(hr)) _com_issue_error(hr);
  // A string or object inside the result now belongs to the caller: resultText frees its string,
  // play and readByReference release their object.
  return result;
}

// A text for a call: the program's own allocation, released after the call.
class CallText {
 public:
  explicit CallText(const std::string& text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!text_) _com_issue_error(E_OUTOFMEMORY);
  }
  ~CallText() { SysFreeString(text_); }
  CallText(const CallText&) = delete;
  CallText& operator=(const CallText&) = delete;
  BSTR get() const { return text_; }
  Argument argument() const {
    Argument a;
    a.value.vt = VT_BSTR;
    a.value.bstrVal = text_;
    return a;
  }

 private:
  BSTR text_;
};

// An action reference of the connection's model.
class Ref {
 public:
  // Dispatch model: a new object (empty when it cannot be made); control
  // model: the application's (a failure raises).
  explicit Ref(const PhotoshopConnection& c) {
    // After construction at most one of the two pointers is set, and the putting methods choose
    // their model by dispatch_ alone. With neither set they would go through a null control_, so
    // callers test made() before the first put.
    if (dispatchModel(c)) {
      createObject(photoshop::CLSID_DispatchReference, photoshop::IID_DispatchReference, dispatch_);
    } else {
      if (!c.controlApplication) _com_issue_error(E_POINTER);
      check(c.controlApplication->MakeReference(&control_), c.controlApplication,
            photoshop::IID_ControlApplication);
    }
  }
  ~Ref() {
    releaseAndEmpty(dispatch_);
    releaseAndEmpty(control_);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  bool made() const { return dispatch_ || control_; }

  // A reference is built from the inside out: the wanted property comes first and the element that
  // holds it after, as in targetDocument, so chained puts must keep their order.
  Ref& property(std::int32_t classCode, std::int32_t key) {
    if (dispatch_)
      invoke(dispatch_, code("MA49"), {Argument::integer(classCode), Argument::integer(key)});
    else
      check(control_->PutProperty(classCode, key), control_, photoshop::IID_ActionReference);
    return *this;
  }
  Ref& enumerated(std::int32_t classCode, std::int32_t type, std::int32_t value) {
    if (dispatch_)
      invoke(dispatch_, code("MA44"),
             {Argument::integer(classCode), Argument::integer(type), Argument::integer(value)});
    else
      check(control_->PutEnumerated(classCode, type, value), control_, photoshop::IID_ActionReference);
    return *this;
  }
  Ref& identifier(std::int32_t classCode, std::int32_t number) {
    if (dispatch_)
      invoke(dispatch_, code("MA45"), {Argument::integer(classCode), Argument::integer(number)});
    else
      check(control_->PutIdentifier(classCode, number), control_, photoshop::IID_ActionReference);
    return *this;
  }

  IDispatch* dispatch() const { return dispatch_; }
  IActionReference* control() const { return control_; }

 private:
  IDispatch* dispatch_ = nullptr;
  IActionReference* control_ = nullptr;
};

// An action descriptor of the connection's model.
class Desc {
 public:
  // forEvent: the descriptor played with the event, which the control model
  // clears right after making it.
  Desc(const PhotoshopConnection& c, bool forEvent) {
    // As in Ref, a failed creation shows as made() being false in the dispatch model and as a
    // raised error in the control model. forEvent has no effect in the dispatch model.
    if (dispatchModel(c)) {
      createObject(photoshop::CLSID_DispatchDescriptor, photoshop::IID_DispatchDescriptor, dispatch_);
    } else {
      if (!c.controlApplication) _com_issue_error(E_POINTER);
      check(c.controlApplication->MakeDescriptor(&control_), c.controlApplication,
            photoshop::IID_ControlApplication);
      if (forEvent) clear();
    }
  }
  ~Desc() {
    releaseAndEmpty(dispatch_);
    releaseAndEmpty(control_);
  }
  Desc(const Desc&) = delete;
  Desc& operator=(const Desc&) = delete;
  bool made() const { return dispatch_ || control_; }

  void clear() {
    if (dispatch_)
      invoke(dispatch_, code("MA01"), {});
    else
      check(control_->Clear(), control_, photoshop::IID_ActionDescriptor);
  }
  Desc& integer(std::int32_t key, std::int32_t value) {
    if (dispatch_)
      invoke(dispatch_, code("MA26"), {Argument::integer(key), Argument::integer(value)});
    else
      check(control_->PutInteger(key, value), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& real(std::int32_t key, double value) {
    if (dispatch_)
      invoke(dispatch_, code("MA24"), {Argument::integer(key), Argument::real(value)});
    else
      check(control_->PutDouble(key, value), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& unitReal(std::int32_t key, std::int32_t unit, double value) {
    if (dispatch_)
      invoke(dispatch_, code("MA32"),
             {Argument::integer(key), Argument::integer(unit), Argument::real(value)});
    else
      check(control_->PutUnitDouble(key, unit, value), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& text(std::int32_t key, const std::string& value) {
    // t has to live until the call below returns, because the argument carries the bare string
    // pointer; its destructor frees the text even when the call raises.
    const CallText t(value);
    if (dispatch_)
      invoke(dispatch_, code("MA31"), {Argument::integer(key), t.argument()});
    else
      check(control_->PutString(key, t.get()), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& path(std::int32_t key, const std::string& value) {
    const CallText t(value);
    if (dispatch_)
      invoke(dispatch_, code("MA29"), {Argument::integer(key), t.argument()});
    else
      check(control_->PutPath(key, t.get()), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& boolean(std::int32_t key, bool value) {
    if (dispatch_)
      invoke(dispatch_, code("MA22"), {Argument::integer(key), Argument::boolean(value)});
    else
      check(control_->PutBoolean(key, value ? 1 : 0), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& enumerated(std::int32_t key, std::int32_t type, std::int32_t value) {
    if (dispatch_)
      invoke(dispatch_, code("MA25"),
             {Argument::integer(key), Argument::integer(type), Argument::integer(value)});
    else
      check(control_->PutEnumerated(key, type, value), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& classOf(std::int32_t key, std::int32_t classCode) {
    if (dispatch_)
      invoke(dispatch_, code("MA23"), {Argument::integer(key), Argument::integer(classCode)});
    else
      check(control_->PutClass(key, classCode), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  // second: the control model's second object-put operation.
  Desc& object(std::int32_t key, std::int32_t classCode, const Desc& value, bool second = false) {
    // second matters to the control model alone. Callers fill value completely before they put it,
    // an order to keep, because a later change to value need not reach the outer descriptor.
    if (dispatch_)
      invoke(dispatch_, code("MA28"),
             {Argument::integer(key), Argument::integer(classCode), Argument::object(value.dispatch_)});
    else if (second)
      check(control_->PutGlobalObject(key, classCode, value.control_), control_,
            photoshop::IID_ActionDescriptor);
    else
      check(control_->PutObject(key, classCode, value.control_), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }
  Desc& reference(std::int32_t key, const Ref& value) {
    if (dispatch_)
      invoke(dispatch_, code("MA30"), {Argument::integer(key), Argument::object(value.dispatch())});
    else
      check(control_->PutReference(key, value.control()), control_, photoshop::IID_ActionDescriptor);
    return *this;
  }

  IDispatch* dispatch() const { return dispatch_; }
  IActionDescriptor* control() const { return control_; }

 private:
  IDispatch* dispatch_ = nullptr;
  IActionDescriptor* control_ = nullptr;
};

// Whether a result descriptor has the key, and its text there.
bool resultHasKey(const PhotoshopConnection& c, std::int32_t key) {
  if (dispatchModel(c)) {
    // No result counts as no key, which lets play ask for the message without first testing
    // whether a result came back.
    if (!c.dispatchResult) return false;
    const VARIANT has = invoke(c.dispatchResult, code("MA20"), {Argument::integer(key)});
    return has.vt == VT_BOOL && has.boolVal == VARIANT_TRUE;
  }
  if (!c.controlResult) return false;
  LONG has = 0;
  check(c.controlResult->HasKey(key, &has), c.controlResult, photoshop::IID_ActionDescriptor);
  return has != 0;
}

// Call it only after resultHasKey has said yes, as showResultMessage does, because a result must
// be there. An answer that is not a string gives an empty text, and freeing a null string is
// allowed.
std::string resultText(const PhotoshopConnection& c, std::int32_t key) {
  BSTR text = nullptr;
  if (dispatchModel(c)) {
    VARIANT v = invoke(c.dispatchResult, code("MA16"), {Argument::integer(key)});
    if (v.vt == VT_BSTR) text = v.bstrVal;
  } else {
    check(c.controlResult->GetString(key, &text), c.controlResult, photoshop::IID_ActionDescriptor);
  }
  std::string value = text ? std::string(text, SysStringLen(text)) : std::string();
  SysFreeString(text);
  return value;
}

// Plays the event with dialog mode 2, keeps its result for the message,
// shows the message, and releases the result; true when one came back.
bool play(PhotoshopConnection& c, std::int32_t event, const Desc* descriptor) {
  bool cameBack = false;
  if (dispatchModel(c)) {
    if (!c.dispatchApplication) _com_issue_error(E_POINTER);
    const Argument with = descriptor ? Argument::object(descriptor->dispatch()) : Argument::missing();
    const VARIANT result = invoke(c.dispatchApplication, code("Play"),
                                  {Argument::integer(event), with, Argument::integer(kDialogMode)});
    // The connection takes over the reference that came with the answer, without adding one. A
    // result left from earlier is released first, and if showing the message raises an error, the
    // new result stays stored until a later event or disconnect releases it.
    releaseAndEmpty(c.dispatchResult);
    if (result.vt == VT_DISPATCH && result.pdispVal) c.dispatchResult = result.pdispVal, cameBack = true;
    c.showResultMessage();
    releaseAndEmpty(c.dispatchResult);
  } else {
    if (!c.actionControl) _com_issue_error(E_POINTER);
    IActionDescriptor* result = nullptr;
    check(c.actionControl->Play(event, descriptor ? descriptor->control() : nullptr, kDialogMode, &result),
          c.actionControl, photoshop::IID_ActionControl);
    releaseAndEmpty(c.controlResult);
    c.controlResult = result;
    cameBack = result != nullptr;
    c.showResultMessage();
    releaseAndEmpty(c.controlResult);
  }
  // This says whether a descriptor was returned, not whether the event worked, as failed calls
  // raise. Callers read it in two ways: saving and opening want a descriptor, while
  // deleteSelection and setPaintColour count its absence as success.
  return cameBack;
}

// A read by reference: the integer at key of the descriptor the reference
// names. In the dispatch model an error of the get itself means no answer.
bool readByReference(PhotoshopConnection& c, const Ref& reference, std::int32_t key, int& value) {
  if (dispatchModel(c)) {
    VARIANT answer;
    try {
      // A missing application ends here too, since invoke raises E_POINTER inside the try. The
      // second call below is outside this catch, so a failure while reading the key reaches the
      // caller.
      answer = invoke(c.dispatchApplication, code("AGet"), {Argument::object(reference.dispatch())});
    } catch (const _com_error&) {
      return false;
    }
    if (answer.vt != VT_DISPATCH || !answer.pdispVal) return false;
    IDispatch* descriptor = answer.pdispVal;
    try {
      const VARIANT v = invoke(descriptor, code("MA09"), {Argument::integer(key)});
      value = v.lVal;
    } catch (...) {
      descriptor->Release();
      throw;
    }
    descriptor->Release();
    return true;
  }
  if (!c.actionControl) _com_issue_error(E_POINTER);
  IActionDescriptor* descriptor = nullptr;
  check(c.actionControl->GetActionProperty(reference.control(), &descriptor), c.actionControl,
        photoshop::IID_ActionControl);
  releaseAndEmpty(c.controlResult);
  c.showResultMessage();
  if (!descriptor) return false;
  LONG read = 0;
  const HRESULT hr = descriptor->GetInteger(key, &read);
  if (FAILED(hr)) {
    descriptor->Release();
    check(hr, descriptor, photoshop::IID_ActionDescriptor);
  }
  descriptor->Release();
  value = read;
  return true;
}

// The target document: [property Prpr key; enumerated Dcmn Ordn Trgt].
void targetDocument(Ref& reference, std::int32_t key) {
  reference.property(code("Prpr"), key).enumerated(code("Dcmn"), code("Ordn"), code("Trgt"));
}

// Saves the current document as a file of the format: `As  ` an object of
// the class with its options, `In  ` the path, `LwCs` true, and in the
// dispatch model `Cpy ` true when asked.
template <typename Options>
bool saveAs(PhotoshopConnection& c, const std::string& file, std::int32_t classCode, Options fill,
            bool secondPut, bool copy) {
  // The outer descriptor carries the event, the inner one the format's own options, written by
  // fill before the inner goes into the outer. A copy is asked for by BMP, JPEG, PNG and Targa but
  // not by TIFF, and the control model drops the request.
  Desc descriptor(c, true);
  Desc options(c, false);
  if (!descriptor.made() || !options.made()) return false;
  fill(options);
  descriptor.object(code("As  "), classCode, options, secondPut);
  descriptor.path(code("In  "), file).boolean(code("LwCs"), true);
  if (copy && dispatchModel(c)) descriptor.boolean(code("Cpy "), true);
  return play(c, code("save"), &descriptor);
}

}  // namespace

bool PhotoshopConnection::connect() {
  PhotoshopConnection& c = *this;
  releaseAndEmpty(c.dispatchApplication);
  // The dispatch model is tried first, and the control model only when no such object can be made.
  // modelKind is written once the model is ready, so a false result leaves it as it was.
  createObject(photoshop::CLSID_DispatchApplication, photoshop::IID_DispatchApplication,
               c.dispatchApplication);
  if (c.dispatchApplication) {
    c.modelKind = kDispatchModel;
    return true;
  }
  createObject(photoshop::CLSID_ControlApplication, photoshop::IID_ControlApplication, c.controlApplication);
  if (!c.controlApplication) return false;
  releaseAndEmpty(c.actionControl);
  check(c.controlApplication->MakeControlObject(&c.actionControl), c.controlApplication,
        photoshop::IID_ControlApplication);
  c.modelKind = kControlModel;
  return true;
}

void PhotoshopConnection::disconnect() {
  PhotoshopConnection& c = *this;
  // Each step on its own: an error empties that step's pointer unreleased.
  auto guarded = [](auto*& pointer, auto step) {
    try {
      step();
    } catch (const _com_error&) {
      pointer = nullptr;
    }
  };
  if (c.modelKind == kDispatchModel) {
    guarded(c.dispatchResult, [&] { releaseAndEmpty(c.dispatchResult); });
    guarded(c.dispatchApplication, [&] {
      if (!c.dispatchApplication) return;
      // Quit goes out while the reference is still held. Afterwards the pointers are null, so a
      // second disconnect finds nothing to do, and playing an event raises E_POINTER until connect
      // succeeds again.
      invoke(c.dispatchApplication, code("quit"), {});
      releaseAndEmpty(c.dispatchApplication);
    });
  } else {
    guarded(c.actionControl, [&] { releaseAndEmpty(c.actionControl); });
    guarded(c.controlResult, [&] { releaseAndEmpty(c.controlResult); });
    guarded(c.controlApplication, [&] {
      if (!c.controlApplication) return;
      check(c.controlApplication->Quit(), c.controlApplication, photoshop::IID_ControlApplication);
      releaseAndEmpty(c.controlApplication);
    });
  }
}

void PhotoshopConnection::abandon() {
  // Unlike disconnect, nothing is called on the objects: no quit and no Release, just forgotten
  // pointers. modelKind stays, so an event played later fails with E_POINTER.
  dispatchApplication = nullptr;
  dispatchResult = nullptr;
  controlApplication = nullptr;
  actionControl = nullptr;
  controlResult = nullptr;
}

void PhotoshopConnection::showResultMessage() {
  if (!resultHasKey(*this, code("Msge"))) return;
  AfxMessageBox(resultText(*this, code("Msge")).c_str(), MB_OK, 0);
}

bool PhotoshopConnection::saveActiveDocument() { return play(*this, code("save"), nullptr); }

bool PhotoshopConnection::openDocument(const std::string& path) {
  Desc descriptor(*this, true);
  if (!descriptor.made()) return false;
  // The constructor clears the descriptor in the control model only, so this makes it start empty
  // in the dispatch model as well.
  if (dispatchModel(*this)) descriptor.clear();
  descriptor.path(code("null"), path);
  return play(*this, code("Opn "), &descriptor);
}

bool PhotoshopConnection::openEpsDocument(const std::string& path, double pixelsPerInch) {
  Desc descriptor(*this, true);
  Desc options(*this, false);
  if (!descriptor.made() || !options.made()) return false;
  // The resolution is a value with a unit, so 300 goes in as 300 in #Rsl units, unconverted. The
  // options belong to the EPSG object, while the path stays in the outer descriptor.
  options.unitReal(code("Rslt"), code("#Rsl"), pixelsPerInch);
  descriptor.object(code("As  "), code("EPSG"), options).path(code("null"), path);
  return play(*this, code("Opn "), &descriptor);
}

bool PhotoshopConnection::saveAsPsd(const std::string& path) {
  Desc descriptor(*this, true);
  if (!descriptor.made()) return false;
  // The format is named as a bare class because no options go with it; saveAs puts an object with
  // options, hence the separate steps here.
  descriptor.classOf(code("As  "), code("Pht3")).path(code("In  "), path).boolean(code("LwCs"), true);
  return play(*this, code("save"), &descriptor);
}

bool PhotoshopConnection::saveAsTiff(const std::string& path) {
  return saveAs(
      *this, path, code("TIFF"), [](Desc& o) { o.enumerated(code("BytO"), code("Pltf"), code("IBMP")); },
      false, false);
}

bool PhotoshopConnection::saveAsBmp(const std::string& path) {
  return saveAs(
      *this, path, code("BMPF"),
      [](Desc& o) {
        o.enumerated(code("Pltf"), code("Pltf"), code("Win "))
            .enumerated(code("BtDp"), code("BtDp"), code("BD24"))
            .boolean(code("Cmpr"), false);
      },
      true, true);
}

bool PhotoshopConnection::saveAsJpeg(const std::string& path) {
  return saveAs(
      *this, path, code("JPEG"), [](Desc& o) { o.integer(code("Qlty"), 6); }, false, true);
}

bool PhotoshopConnection::saveAsPng(const std::string& path) {
  return saveAs(
      *this, path, code("PNGF"),
      [](Desc& o) {
        o.enumerated(code("PGIT"), code("PGIT"), code("PGIN"))
            .enumerated(code("PNGf"), code("PNGf"), code("PGNo"));
      },
      true, true);
}

bool PhotoshopConnection::saveAsTarga(const std::string& path) {
  // The bit depth goes in as the code BD24 read as a number.
  return saveAs(
      *this, path, code("TrgF"), [](Desc& o) { o.integer(code("BtDp"), code("BD24")); }, true, true);
}

bool PhotoshopConnection::closeDocumentUnsaved() {
  Desc descriptor(*this, true);
  Ref reference(*this);
  if (!descriptor.made() || !reference.made()) return false;
  reference.property(code("Prpr"), code("IsDr")).enumerated(code("Dcmn"), code("Ordn"), code("Trgt"));
  descriptor.reference(code("null"), reference).boolean(code("T   "), false);
  const bool answered = play(*this, code("setd"), &descriptor);
  // In the control model a descriptor from the first event ends the method before the close event
  // is played; the dispatch model goes on either way. For the close itself, no descriptor means
  // success.
  if (answered && !dispatchModel(*this)) return false;
  return !play(*this, code("Cls "), nullptr);
}

bool PhotoshopConnection::getActiveDocumentId(int& id) {
  Ref reference(*this);
  if (!reference.made()) return false;
  targetDocument(reference, code("DocI"));
  return readByReference(*this, reference, code("DocI"), id);
}

bool PhotoshopConnection::makeLayer(const std::string& name, std::int32_t colour, bool background) {
  Desc descriptor(*this, true);
  Desc layer(*this, false);
  if (!descriptor.made() || !layer.made()) return false;
  layer.text(code("Nm  "), name).enumerated(code("Clr "), code("Clr "), colour);
  // The layer's name and colour code go into an inner object, whose class alone decides between a
  // background and an ordinary layer; a returned descriptor counts as success.
  descriptor.object(code("Nw  "), background ? code("BckL") : code("Lyr "), layer);
  return play(*this, code("Mk  "), &descriptor);
}

bool PhotoshopConnection::duplicateLayerToDocument(const std::string& name, int documentId) {
  Desc descriptor(*this, true);
  Ref layer(*this);
  Ref document(*this);
  if (!descriptor.made() || !layer.made() || !document.made()) return false;
  // Two references are needed: null names the layer to copy, here the current target layer, and T
  // the document that receives it. That document is given by number, as getActiveDocumentId reads
  // it, because it need not be the active one.
  layer.enumerated(code("Lyr "), code("Ordn"), code("Trgt"));
  descriptor.reference(code("null"), layer).text(code("Nm  "), name);
  document.identifier(code("Dcmn"), documentId);
  descriptor.reference(code("T   "), document);
  return !play(*this, code("Dplc"), &descriptor);
}

bool PhotoshopConnection::getBackgroundLayerIndex(int& index) {
  Ref reference(*this);
  if (!reference.made()) return false;
  reference.property(code("Prpr"), code("LyrI")).property(code("Lyr "), code("Bckg"));
  return readByReference(*this, reference, code("LyrI"), index);
}

bool PhotoshopConnection::selectAll() {
  Desc descriptor(*this, true);
  Ref selection(*this);
  if (!descriptor.made() || !selection.made()) return false;
  // selectAll and deselectAll set the same fsel channel and differ in the value for T: Al here,
  // None there.
  selection.property(code("Chnl"), code("fsel"));
  descriptor.reference(code("null"), selection).enumerated(code("T   "), code("Ordn"), code("Al  "));
  return play(*this, code("setd"), &descriptor);
}

bool PhotoshopConnection::deleteSelection() { return !play(*this, code("Dlt "), nullptr); }

bool PhotoshopConnection::deselectAll() {
  Desc descriptor(*this, true);
  Ref selection(*this);
  if (!descriptor.made() || !selection.made()) return false;
  selection.property(code("Chnl"), code("fsel"));
  descriptor.reference(code("null"), selection).enumerated(code("T   "), code("Ordn"), code("None"));
  // Whether a descriptor comes back makes no difference here, so true means that no error was
  // raised. False is left for objects that could not be made.
  play(*this, code("setd"), &descriptor);
  return true;
}

bool PhotoshopConnection::selectWhiteColourRange() {
  Desc descriptor(*this, true);
  Desc lowest(*this, false);
  Desc highest(*this, false);
  if (!descriptor.made() || !lowest.made() || !highest.made()) return false;
  descriptor.integer(code("Fzns"), 40);
  // Lowest and highest are the same Lab colour, 100 with both colour axes at 0, which is white, so
  // the range itself has no width. Changing one without the other would open it to further
  // colours.
  lowest.real(code("Lmnc"), 100.0).real(code("A   "), 0.0).real(code("B   "), 0.0);
  descriptor.object(code("Mnm "), code("LbCl"), lowest);
  highest.real(code("Lmnc"), 100.0).real(code("A   "), 0.0).real(code("B   "), 0.0);
  descriptor.object(code("Mxm "), code("LbCl"), highest);
  return !play(*this, code("ClrR"), &descriptor);
}

bool PhotoshopConnection::setPaintColour(double red, double green, double blue, bool background) {
  Desc descriptor(*this, true);
  Ref colour(*this);
  Desc rgb(*this, false);
  if (!descriptor.made() || !colour.made() || !rgb.made()) return false;
  // background picks which of the two paint colours is set. The three components go in as given,
  // without scaling or a range check, so the caller must supply them in the scale Photoshop uses
  // for RGBC.
  colour.property(code("Clr "), background ? code("BckC") : code("FrgC"));
  descriptor.reference(code("null"), colour);
  rgb.real(code("Rd  "), red).real(code("Grn "), green).real(code("Bl  "), blue);
  descriptor.object(code("T   "), code("RGBC"), rgb);
  return !play(*this, code("setd"), &descriptor);
}

}  // namespace ov::images
