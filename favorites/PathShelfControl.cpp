/*
 * Makes the favourites form usable as a COM control, by late-bound calls through Invoke and by the
 * typed accessors of IPathShelf. Both ways pack values into VARIANTs and meet in guarded, which
 * turns exceptions into HRESULTs around member, the one place that touches the form's properties.
 * The member table decides names, types and permitted access for the dispatch calls and the type
 * information alike. In the other direction the form's handlers call fire, which passes each event
 * to the sinks connected at the event point. The control owns the form, and the font object and
 * the sinks must be let go before the form is freed.
 */
#include "favorites/PathShelfControl.h"

#include <atomic>
#include <cstring>
#include <type_traits>

#include "favorites/FavorForm.h"
#include "favorites/PathShelfAbout.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/TypeInfo.h"

namespace {

using namespace pathshelf;

// Bits, so that one row can permit several kinds of access: kGet | kPut is 3, and a test with &
// picks out either one.
enum Access : unsigned { kGet = 1, kPut = 2, kCall = 4 };

// One row drives name lookup, the type information and the access check. A new member needs a row
// here and a case in member() for each access it permits; without the case the call ends in "does
// not take this access".
struct Member {
  DISPID id;
  const char* name;
  unsigned access;
  VARTYPE type;  // of the property, or of the method's one argument (VT_EMPTY: none)
};

// The type column is binding: a put value is converted to it before member() reads it, so it must
// fit what the member's case expects. Ids must be unique, since findMember stops at the first
// match.
const Member kMembers[] = {
    {kVisible, "Visible", kGet | kPut, VT_BOOL},
    {kAutoScroll, "AutoScroll", kGet | kPut, VT_BOOL},
    {kAutoSize, "AutoSize", kGet | kPut, VT_BOOL},
    {kAxBorderStyle, "AxBorderStyle", kGet | kPut, VT_I4},
    {kCaption, "Caption", kGet | kPut, VT_BSTR},
    {kColor, "Color", kGet | kPut, VT_I4},
    {kFont, "Font", kGet | kPut, VT_DISPATCH},
    {kKeyPreview, "KeyPreview", kGet | kPut, VT_BOOL},
    {kPixelsPerInch, "PixelsPerInch", kGet | kPut, VT_I4},
    {kPrintScale, "PrintScale", kGet | kPut, VT_I4},
    {kScaled, "Scaled", kGet | kPut, VT_BOOL},
    {kActive, "Active", kGet, VT_BOOL},
    {kDropTarget, "DropTarget", kGet | kPut, VT_BOOL},
    {kHelpFile, "HelpFile", kGet | kPut, VT_BSTR},
    {kDoubleBuffered, "DoubleBuffered", kGet | kPut, VT_BOOL},
    {kVisibleDockClientCount, "VisibleDockClientCount", kGet, VT_I4},
    {kEnabled, "Enabled", kGet | kPut, VT_BOOL},
    {kCursor, "Cursor", kGet | kPut, VT_I2},
    {kAboutBox, "AboutBox", kCall, VT_EMPTY},
    {kSaveFile, "SaveFile", kGet | kPut, VT_BSTR},
    {kInit, "Init", kCall, VT_EMPTY},
    {kMsgFile, "MsgFile", kPut, VT_BSTR},
    {kMsgFileSection, "MsgFileSection", kPut, VT_BSTR},
    {kActFilePath, "ActFilePath", kGet | kPut, VT_BSTR},
    {kSaveFavorits, "SaveFavorits", kCall, VT_EMPTY},
    {kIniFile, "IniFile", kPut, VT_BSTR},
    {kIniFileSection, "IniFileSection", kPut, VT_BSTR},
    {kShowHint, "ShowHint", kGet | kPut, VT_BOOL},
    {kExternAddFavorit, "ExternAddFavorit", kCall, VT_BSTR},
    {kCurFavor, "CurFavor", kGet | kPut, VT_I4},
};

// IPathShelf as its type information describes it: every accessor and
// method of the member table.
ov::DispatchInterface describeInterface() {
  // Built from the same table that Invoke checks against, so the description cannot drift from
  // what is permitted.
  ov::DispatchInterface d{IID_IPathShelf, "IPathShelf", kIPathShelfHelpText, true, 1, 0, {}};
  // One row can give several functions. CurFavor (get and put, VT_I4) gives two, Font gives three
  // because an object property is also assigned by reference, and IniFile gives a put only.
  for (const Member& m : kMembers) {
    if (m.access & kGet) d.functions.push_back({m.id, m.name, INVOKE_PROPERTYGET, m.type, {}, {}});
    if (m.access & kPut) d.functions.push_back({m.id, m.name, INVOKE_PROPERTYPUT, VT_VOID, {m.type}, {}});
    if ((m.access & kPut) && m.type == VT_DISPATCH)
      d.functions.push_back({m.id, m.name, INVOKE_PROPERTYPUTREF, VT_VOID, {m.type}, {}});
    if ((m.access & kCall) && m.type == VT_EMPTY)
      d.functions.push_back({m.id, m.name, INVOKE_FUNC, VT_VOID, {}, {}});
    // A method's argument needs a name in the description; the table holds none, so every method
    // with an argument shares "Path".
    if ((m.access & kCall) && m.type != VT_EMPTY)
      d.functions.push_back({m.id, m.name, INVOKE_FUNC, VT_VOID, {m.type}, {"Path"}});
  }
  return d;
}

// Returns null for an unknown id. The pointer leads into the constant table and stays valid for
// good.
const Member* findMember(DISPID id) {
  for (const Member& m : kMembers)
    if (m.id == id) return &m;
  return nullptr;
}

// A failure of a member with the result it answers.
struct MemberFailure {
  HRESULT code;
  std::string text;
};

// Counts the controls between constructor and destructor; atomic, so that creation, destruction
// and liveObjects may run on different threads.
std::atomic<int> liveCount{0};

// The value as the member's type; throws on a value that does not convert.
VARIANT converted(const VARIANT* in, VARTYPE type) {
  // The result is a copy of its own: a converted string is newly allocated and an object gets
  // another reference, so the caller must VariantClear it. The input stays untouched and still
  // belongs to whoever passed it.
  VARIANT value;
  VariantInit(&value);
  if (!in) throw MemberFailure{DISP_E_BADPARAMCOUNT, "a value is missing"};
  // Convertible values pass, not just exact types: the text "12" becomes 12 for a VT_I4 member,
  // while "abc" fails and its HRESULT goes back to the container.
  const HRESULT hr = VariantChangeType(&value, const_cast<VARIANT*>(in), 0, type);
  if (FAILED(hr)) throw MemberFailure{hr, "the value has the wrong type"};
  return value;
}

std::string textOf(const VARIANT& v) {
  // A null BSTR is a valid empty string in COM. The length is taken from the BSTR and not from a
  // terminator, so embedded zero characters survive.
  return v.bstrVal ? std::string(v.bstrVal, SysStringLen(v.bstrVal)) : "";
}

void setText(VARIANT* out, const std::string& text) {
  // Allocates a new string that the receiver of the VARIANT must free; Invoke does so itself when
  // the caller wants no result.
  out->vt = VT_BSTR;
  out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void setNumber(VARIANT* out, VARTYPE type, long value) {
  out->vt = type;
  if (type == VT_BOOL)
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  else if (type == VT_I2)
    out->iVal = static_cast<SHORT>(value);
  else
    out->lVal = static_cast<LONG>(value);
}

// A value of an enumeration of the type library running from 0 to last.
int enumerated(long value, int last, const char* property) {
  // The range is checked before the cast to int, so a value outside it never reaches the form.
  // With last 2, the values 0 to 2 pass, and -1 or 3 throw.
  if (value < 0 || value > last)
    throw MemberFailure{E_INVALIDARG, std::string(property) + " takes 0 to " + std::to_string(last)};
  return static_cast<int>(value);
}

long numberOf(const VARIANT& v) {
  // Expects a VARIANT already converted to a numeric member type, for the default branch reads
  // lVal without looking at the type. VARIANT_TRUE (-1) comes out as 1.
  switch (v.vt) {
    case VT_BOOL:
      return v.boolVal ? 1 : 0;
    case VT_I2:
      return v.iVal;
    default:
      return v.lVal;
  }
}

}  // namespace

int TPathShelfX::liveObjects() { return liveCount.load(); }

// The form has no owner, so the destructor must free it.
TPathShelfX::TPathShelfX() : form_(new TOVAX_FavorForm(nullptr)) {
  ++liveCount;
  // The event point forwards to the control through this pointer, so it is set before anything can
  // ask for the point.
  events_.outer = this;
  // The handlers are in place before Show, because showing the form can already activate and paint
  // it. They capture this, which is why the form must not outlive the control.
  form_->FireEvent = [this](int id) { fire(id); };
  form_->OnKeyPress = [this](TObject*, char& key) { fireKeyPress(key); };
  // Activation goes to the form, which may read its files again; it is not passed on as an event
  // here.
  form_->OnActivate = [this](TObject*) { form_->ActivateControl(); };
  form_->OnDeactivate = [this](TObject*) { fire(kOnDeactivate); };
  form_->OnClick = [this](TObject*) { fire(kOnClick); };
  form_->OnDblClick = [this](TObject*) { fire(kOnDblClick); };
  form_->OnPaint = [this](TObject*) { fire(kOnPaint); };
  form_->Show();
  fire(kOnCreate);
}

TPathShelfX::~TPathShelfX() {
  // Fired first, while the sinks are still connected and the form still exists.
  fire(kOnDestroy);
  if (font_) {
    // A container may hold the font object longer than the control lives. Detach comes before
    // Release because the font's callbacks use this control and its form.
    font_->Detach();
    font_->Release();
  }
  for (auto& [cookie, sink] : events_.sinks) sink->Release();
  // The list is emptied before the form is freed: an event raised while the form goes down then
  // finds no sink instead of a released pointer.
  events_.sinks.clear();
  Free(form_);
  --liveCount;
}

void TPathShelfX::fire(DISPID id) {
  // For events without arguments.
  DISPPARAMS none;
  fire(id, none);
}

void TPathShelfX::fire(DISPID id, DISPPARAMS& params) {
  // A sink may unadvise while it is called: call a copy of the list.
  std::vector<IDispatch*> sinks;
  for (auto& [cookie, sink] : events_.sinks) {
    // The extra reference keeps a sink alive until its own call is over, even if an earlier sink
    // disconnects it. A sink disconnected in the middle of an event still receives that event.
    sink->AddRef();
    sinks.push_back(sink);
  }
  for (IDispatch* sink : sinks) {
    // The sink's HRESULT is ignored, so one that fails does not keep the event from the others.
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    sink->Release();
  }
}

void TPathShelfX::fireKeyPress(char& key) {
  // The key goes by reference: each sink sees what the one before left, and
  // the form goes on with what the last one left (0 swallows the key).
  SHORT code = static_cast<unsigned char>(key);
  // Through unsigned char, so a character above 127 arrives as a positive code: 0xE4 is 228 and
  // not -28 where char is signed.
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BYREF | VT_I2;
  // Points at a local variable, so a sink may write through it only during the call.
  argument.piVal = &code;
  DISPPARAMS params{&argument, nullptr, 1, 0};
  fire(kOnKeyPress, params);
  key = static_cast<char>(code);
}

IFontDisp* TPathShelfX::fontObject() {
  if (!font_) {
    // Created on first request and then kept, so every caller gets the same object. It stores no
    // font of its own here: reading asks the form, and writing goes straight back to it.
    font_ = new ov::OleFont([this] { return FontDescriptionOf(form_->Font()); },
                            [this](const ov::FontDescription& d) {
                              // Starts from the form's present font, so that whatever the
                              // description does not cover keeps its value.
                              TFont font = form_->Font();
                              ApplyFontDescription(font, d);
                              form_->SetFont(font);
                            });
  }
  return font_;
}

// ---- IUnknown, IDispatch, connection points ----------------------------------------

HRESULT TPathShelfX::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The control has more than one COM base, so the cast names the one to use. IUnknown must give
  // the same pointer on every query, since COM compares objects by it.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IPathShelf)
    *object = static_cast<IPathShelf*>(this);
  else if (iid == IID_IConnectionPointContainer)
    *object = static_cast<IConnectionPointContainer*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG TPathShelfX::AddRef() { return ++references_; }

ULONG TPathShelfX::Release() {
  // The count is copied first, because references_ is gone once the object is deleted.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT TPathShelfX::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT TPathShelfX::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  // There is one description, at index 0, matching the count reported above.
  if (index != 0) return DISP_E_BADINDEX;
  *info = ov::CreateDispatchTypeInfo(describeInterface());
  return S_OK;
}

HRESULT TPathShelfX::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  // All ids are preset, so the caller finds DISPID_UNKNOWN for each name that is not resolved.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Only the first name can be a member; the rest would be argument names. SameText ignores case,
  // so "savefile" finds SaveFile.
  for (const Member& m : kMembers)
    if (names[0] && SameText(names[0], m.name)) ids[0] = m.id;
  // With the names ExternAddFavorit and Path, ids[0] holds the method's id and ids[1] stays
  // unknown, and the call as a whole reports the unknown name.
  if (ids[0] == DISPID_UNKNOWN || count > 1) hr = DISP_E_UNKNOWNNAME;  // the members take no named arguments
  return hr;
}

HRESULT TPathShelfX::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT* argError) {
  const Member* m = findMember(id);
  if (!m) return DISP_E_MEMBERNOTFOUND;
  const UINT args = params ? params->cArgs : 0;
  // Arguments lie in reverse order in rgvarg, so the first one is at the end. Without arguments in
  // stays null, which converted reports as DISP_E_BADPARAMCOUNT when a value is needed.
  const VARIANT* in = args > 0 ? &params->rgvarg[args - 1] : nullptr;
  // In a property put the new value is at index 0. With one argument both rules pick the same
  // element; with two, a method takes rgvarg[1] and a put takes rgvarg[0].
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && args > 0) in = &params->rgvarg[0];
  VARIANT out;
  VariantInit(&out);
  const HRESULT hr = guarded(id, flags, in, &out);
  // Only errors raised by the form come with a text for the container. A refused call answers its
  // own code, and the caller's EXCEPINFO stays as it was.
  if (hr == DISP_E_EXCEPTION && exception) {
    *exception = EXCEPINFO{};
    exception->bstrSource = SysAllocString("PathShelf");
    exception->bstrDescription = SysAllocString(lastError_.c_str());
    exception->scode = E_FAIL;
  }
  // The index of the offending argument in rgvarg; a member takes one value at most.
  if (hr == DISP_E_TYPEMISMATCH && argError) *argError = 0;
  // The result passes to the caller together with its string or reference. Without a taker it is
  // cleared here, or a returned text or font would leak.
  if (SUCCEEDED(hr) && result)
    *result = out;
  else
    VariantClear(&out);
  return hr;
}

HRESULT TPathShelfX::EnumConnectionPoints(IEnumConnectionPoints** points) {
  // Enumeration is not offered: a container has to ask FindConnectionPoint for the event interface
  // by its id.
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT TPathShelfX::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != DIID_IPathShelfEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_;
  // The point is a part of the control and not an object of its own, so the reference handed out
  // is counted on the control and keeps both alive.
  AddRef();
  return S_OK;
}

HRESULT TPathShelfX::EventPoint::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The point answers for itself only; the control is reached through GetConnectionPointContainer.
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT TPathShelfX::EventPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_IPathShelfEvents;
  return S_OK;
}

HRESULT TPathShelfX::EventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = outer;
  outer->AddRef();
  return S_OK;
}

HRESULT TPathShelfX::EventPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  void* dispatch = nullptr;
  // A sink may know the event interface by its id or offer plain IDispatch; either will do, since
  // events are sent through IDispatch::Invoke. The successful query already added the reference
  // that the list keeps until Unadvise or the destructor.
  if (FAILED(sink->QueryInterface(DIID_IPathShelfEvents, &dispatch)) &&
      FAILED(sink->QueryInterface(IID_IDispatch, &dispatch)))
    return CONNECT_E_CANNOTCONNECT;
  *cookie = nextCookie++;
  sinks[*cookie] = static_cast<IDispatch*>(dispatch);
  return S_OK;
}

HRESULT TPathShelfX::EventPoint::Unadvise(DWORD cookie) {
  const auto it = sinks.find(cookie);
  if (it == sinks.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = it->second;
  // Removed before the release: Release may destroy the sink and run its code, which must not find
  // the entry still in the list.
  sinks.erase(it);
  sink->Release();
  return S_OK;
}

HRESULT TPathShelfX::EventPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

// ---- the members -----------------------------------------------------------------

HRESULT TPathShelfX::guarded(DISPID id, WORD flags, const VARIANT* in, VARIANT* out) {
  // No C++ exception of these two kinds may cross the COM boundary, so every call to member() goes
  // through here. lastError_ keeps the text of the latest failure for Invoke, and a successful
  // call leaves it unchanged.
  try {
    member(id, flags, in, out);
    return S_OK;
  } catch (const MemberFailure& f) {
    lastError_ = f.text;
    return f.code;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return DISP_E_EXCEPTION;
  }
}

void TPathShelfX::member(DISPID id, WORD flags, const VARIANT* in, VARIANT* out) {
  // Looked up again although Invoke has done so, because the typed accessors come here without
  // passing Invoke.
  const Member* m = findMember(id);
  if (!m) throw MemberFailure{DISP_E_MEMBERNOTFOUND, "no such member"};
  // The flags may combine a method call with a property get, as some callers cannot tell the two
  // apart. For SaveFile with both flags this branch is skipped, as its row lacks kCall, and the
  // get below answers.
  if ((flags & DISPATCH_METHOD) && (m->access & kCall)) {
    switch (id) {
      case kAboutBox:
        return TPathShelfXAbout::ShowAbout();
      case kInit:
        return form_->Init();
      case kSaveFavorits:
        return form_->SaveFavorits();
      case kExternAddFavorit: {
        VARIANT path = converted(in, VT_BSTR);
        // The text is copied and the VARIANT cleared before the form is called, since
        // ExternAddFavorit throws for a path it cannot store and the converted string would then
        // leak.
        const std::string text = textOf(path);
        VariantClear(&path);
        return form_->ExternAddFavorit(text);
      }
      default:
        break;
    }
  }
  if ((flags & DISPATCH_PROPERTYGET) && (m->access & kGet)) {
    switch (id) {
      case kVisible:
        return setNumber(out, VT_BOOL, form_->Visible());
      case kCaption:
        return setText(out, form_->Caption());
      case kColor:
        return setNumber(out, VT_I4, form_->Color());
      case kAutoScroll:
        return setNumber(out, VT_BOOL, form_->AutoScroll);
      case kAutoSize:
        return setNumber(out, VT_BOOL, form_->AutoSize());
      case kAxBorderStyle:
        return setNumber(out, VT_I4, form_->AxBorderStyle);
      case kFont:
        out->vt = VT_DISPATCH;
        out->pdispVal = fontObject();
        // The control keeps its own reference in font_; this one belongs to the caller.
        out->pdispVal->AddRef();
        return;
      case kKeyPreview:
        return setNumber(out, VT_BOOL, form_->KeyPreview);
      case kPixelsPerInch:
        return setNumber(out, VT_I4, form_->PixelsPerInch);
      case kPrintScale:
        return setNumber(out, VT_I4, form_->PrintScale);
      case kScaled:
        return setNumber(out, VT_BOOL, form_->Scaled);
      case kActive:
        return setNumber(out, VT_BOOL, form_->Active());
      case kDropTarget:
        return setNumber(out, VT_BOOL, form_->DropTarget);
      case kHelpFile:
        return setText(out, form_->HelpFile);
      case kDoubleBuffered:
        return setNumber(out, VT_BOOL, form_->DoubleBuffered);
      case kVisibleDockClientCount:
        return setNumber(out, VT_I4, 0);
      case kCursor:
        return setNumber(out, VT_I2, form_->Cursor);
      case kEnabled:
        return setNumber(out, VT_BOOL, form_->Enabled());
      case kSaveFile:
        return setText(out, form_->SaveFile);
      case kActFilePath:
        return setText(out, form_->ActFilePath);
      case kShowHint:
        return setNumber(out, VT_BOOL, form_->ShowHintFlag);
      case kCurFavor:
        return setNumber(out, VT_I4, form_->CurFavor());
      default:
        break;
    }
  }
  // Handled ahead of the other puts, which know only texts and numbers. Assigning by value and by
  // reference have the same effect.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && id == kFont) {
    // The form takes the font's properties; it keeps no reference to the
    // object, which stays the caller's.
    VARIANT value = converted(in, VT_DISPATCH);
    ov::FontDescription description;
    const bool read = ReadFontObject(value.pdispVal, description);
    // Cleared before the checks below, so that their exceptions leave no reference behind.
    VariantClear(&value);
    if (!read) throw MemberFailure{DISP_E_TYPEMISMATCH, "the value is no font"};
    if (!ov::isUsableFont(description))
      throw MemberFailure{E_INVALIDARG, "the font has no name or no size the form can show"};
    TFont font = form_->Font();
    // Works on a copy of the form's font and sets it as a whole, the same way as a change made
    // through the font object.
    ApplyFontDescription(font, description);
    return form_->SetFont(font);
  }
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && (m->access & kPut)) {
    VARIANT value = converted(in, m->type);
    // Either the text or the number is filled, according to the member's type. Both are taken out
    // before the switch so the VARIANT can be cleared before a setter or a range check throws.
    const std::string text = m->type == VT_BSTR ? textOf(value) : std::string();
    const long number = m->type == VT_BSTR ? 0 : numberOf(value);
    VariantClear(&value);
    switch (id) {
      case kVisible:
        return form_->SetVisible(number != 0);
      case kAutoScroll:
        form_->AutoScroll = number != 0;
        return;
      case kAutoSize:
        return form_->SetAutoSize(number != 0);
      case kAxBorderStyle:
        // Checked because the caller's number would otherwise become an enumeration value that
        // does not exist.
        form_->AxBorderStyle = enumerated(number, afbRaised, "AxBorderStyle");
        return;
      case kCaption:
        return form_->SetCaption(text);
      case kColor:
        return form_->SetColor(static_cast<TColor>(number));
      case kKeyPreview:
        form_->KeyPreview = number != 0;
        return;
      case kPixelsPerInch:
        form_->PixelsPerInch = static_cast<int>(number);
        return;
      case kPrintScale:
        form_->PrintScale = enumerated(number, poPrintToFit, "PrintScale");
        return;
      case kScaled:
        form_->Scaled = number != 0;
        return;
      case kDropTarget:
        form_->DropTarget = number != 0;
        return;
      case kHelpFile:
        form_->HelpFile = text;
        return;
      case kDoubleBuffered:
        form_->DoubleBuffered = number != 0;
        return;
      case kEnabled:
        return form_->SetEnabled(number != 0);
      case kCursor:
        form_->Cursor = static_cast<TCursor>(number);
        return;
      case kSaveFile:
        // Only stores the name. The favourites are loaded by Init, so the container sets its file
        // properties first and calls Init afterwards.
        form_->SaveFile = text;
        return;
      case kMsgFile:
        form_->MsgFile = text;
        return;
      case kMsgFileSection:
        form_->MsgFileSection = text;
        return;
      case kActFilePath:
        form_->ActFilePath = text;
        return;
      case kIniFile:
        form_->IniFile = text;
        return;
      case kIniFileSection:
        form_->IniFileSection = text;
        return;
      case kShowHint:
        form_->ShowHintFlag = number != 0;
        return;
      case kCurFavor:
        // More than an assignment: the form applies its selection rules to the node, which can
        // report a folder and fire events before this call returns.
        return form_->SetCurFavor(static_cast<int>(number));
      default:
        break;
    }
  }
  // Reached when the table does not permit the requested access, such as reading IniFile, which is
  // put only, or writing Active, which is get only.
  throw MemberFailure{DISP_E_MEMBERNOTFOUND,
                      std::string("the member ") + m->name + " does not take this access"};
}

template <class T>
HRESULT TPathShelfX::getAs(DISPID id, T* value) {
  // A null target is refused before the member is read, so no string or reference is produced that
  // nobody could free.
  if (!value) return E_POINTER;
  VARIANT out;
  VariantInit(&out);
  const HRESULT hr = guarded(id, DISPATCH_PROPERTYGET, nullptr, &out);
  // DISP_E_EXCEPTION belongs to Invoke, where an EXCEPINFO carries the text; a typed call has none
  // and answers E_FAIL. On any failure *value is left as it was.
  if (FAILED(hr)) return hr == DISP_E_EXCEPTION ? E_FAIL : hr;
  // A string or font passes to the caller with its ownership, so out must not be cleared here.
  if constexpr (std::is_same_v<T, BSTR>)
    *value = out.bstrVal;
  else if constexpr (std::is_same_v<T, IFontDisp*>)
    *value = out.pdispVal;
  else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
    *value = numberOf(out) ? VARIANT_TRUE : VARIANT_FALSE;
  else
    *value = static_cast<T>(numberOf(out));
  return S_OK;
}

template <class T>
HRESULT TPathShelfX::putAs(DISPID id, T value) {
  // Only borrows the caller's string or object: member() works on a converted copy, and clearing
  // in here would free what the caller still owns.
  VARIANT in;
  VariantInit(&in);
  if constexpr (std::is_same_v<T, BSTR>) {
    in.vt = VT_BSTR;
    in.bstrVal = value;
  } else if constexpr (std::is_same_v<T, IFontDisp*>) {
    in.vt = VT_DISPATCH;
    in.pdispVal = value;
  } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
    in.vt = VT_BOOL;
    in.boolVal = value;
  } else {
    in.vt = VT_I4;
    in.lVal = static_cast<LONG>(value);
  }
  // No result VARIANT is needed, because the put branches of member() never write to out.
  const HRESULT hr = guarded(id, DISPATCH_PROPERTYPUT, &in, nullptr);
  return hr == DISP_E_EXCEPTION ? E_FAIL : hr;
}

// The typed accessors carry no logic. Each names its id, the parameter type selects the packing in
// getAs or putAs, and the member table and member() do the rest, so a rule added there holds for
// both ways of calling.
HRESULT TPathShelfX::get_Visible(VARIANT_BOOL* v) { return getAs(kVisible, v); }
HRESULT TPathShelfX::put_Visible(VARIANT_BOOL v) { return putAs(kVisible, v); }
HRESULT TPathShelfX::get_AutoScroll(VARIANT_BOOL* v) { return getAs(kAutoScroll, v); }
HRESULT TPathShelfX::put_AutoScroll(VARIANT_BOOL v) { return putAs(kAutoScroll, v); }
HRESULT TPathShelfX::get_AutoSize(VARIANT_BOOL* v) { return getAs(kAutoSize, v); }
HRESULT TPathShelfX::put_AutoSize(VARIANT_BOOL v) { return putAs(kAutoSize, v); }
HRESULT TPathShelfX::get_AxBorderStyle(TxActiveFormBorderStyle* v) { return getAs(kAxBorderStyle, v); }
HRESULT TPathShelfX::put_AxBorderStyle(TxActiveFormBorderStyle v) { return putAs(kAxBorderStyle, v); }
HRESULT TPathShelfX::get_Caption(BSTR* v) { return getAs(kCaption, v); }
HRESULT TPathShelfX::put_Caption(BSTR v) { return putAs(kCaption, v); }
HRESULT TPathShelfX::get_Color(LONG* v) { return getAs(kColor, v); }
HRESULT TPathShelfX::put_Color(LONG v) { return putAs(kColor, v); }
HRESULT TPathShelfX::get_Font(IFontDisp** v) { return getAs(kFont, v); }
HRESULT TPathShelfX::put_Font(IFontDisp* v) { return putAs(kFont, v); }
// The same route as put_Font, since the form copies the font's properties either way and keeps no
// reference.
HRESULT TPathShelfX::putref_Font(IFontDisp* v) { return putAs(kFont, v); }
HRESULT TPathShelfX::get_KeyPreview(VARIANT_BOOL* v) { return getAs(kKeyPreview, v); }
HRESULT TPathShelfX::put_KeyPreview(VARIANT_BOOL v) { return putAs(kKeyPreview, v); }
HRESULT TPathShelfX::get_PixelsPerInch(int* v) { return getAs(kPixelsPerInch, v); }
HRESULT TPathShelfX::put_PixelsPerInch(int v) { return putAs(kPixelsPerInch, v); }
HRESULT TPathShelfX::get_PrintScale(TxPrintScale* v) { return getAs(kPrintScale, v); }
HRESULT TPathShelfX::put_PrintScale(TxPrintScale v) { return putAs(kPrintScale, v); }
HRESULT TPathShelfX::get_Scaled(VARIANT_BOOL* v) { return getAs(kScaled, v); }
HRESULT TPathShelfX::put_Scaled(VARIANT_BOOL v) { return putAs(kScaled, v); }
HRESULT TPathShelfX::get_Active(VARIANT_BOOL* v) { return getAs(kActive, v); }
HRESULT TPathShelfX::get_DropTarget(VARIANT_BOOL* v) { return getAs(kDropTarget, v); }
HRESULT TPathShelfX::put_DropTarget(VARIANT_BOOL v) { return putAs(kDropTarget, v); }
HRESULT TPathShelfX::get_HelpFile(BSTR* v) { return getAs(kHelpFile, v); }
HRESULT TPathShelfX::put_HelpFile(BSTR v) { return putAs(kHelpFile, v); }
HRESULT TPathShelfX::get_DoubleBuffered(VARIANT_BOOL* v) { return getAs(kDoubleBuffered, v); }
HRESULT TPathShelfX::put_DoubleBuffered(VARIANT_BOOL v) { return putAs(kDoubleBuffered, v); }
HRESULT TPathShelfX::get_VisibleDockClientCount(int* v) { return getAs(kVisibleDockClientCount, v); }
HRESULT TPathShelfX::get_Enabled(VARIANT_BOOL* v) { return getAs(kEnabled, v); }
HRESULT TPathShelfX::put_Enabled(VARIANT_BOOL v) { return putAs(kEnabled, v); }
HRESULT TPathShelfX::get_Cursor(short* v) { return getAs(kCursor, v); }
HRESULT TPathShelfX::put_Cursor(short v) { return putAs(kCursor, v); }
HRESULT TPathShelfX::AboutBox() {
  // S_OK is 0, so any other code counts as failure. The methods answer E_FAIL for all of them,
  // whereas the property accessors pass on the code of a refused call.
  return guarded(kAboutBox, DISPATCH_METHOD, nullptr, nullptr) ? E_FAIL : S_OK;
}
HRESULT TPathShelfX::get_SaveFile(BSTR* v) { return getAs(kSaveFile, v); }
HRESULT TPathShelfX::put_SaveFile(BSTR v) { return putAs(kSaveFile, v); }
HRESULT TPathShelfX::Init() { return guarded(kInit, DISPATCH_METHOD, nullptr, nullptr) ? E_FAIL : S_OK; }
HRESULT TPathShelfX::put_MsgFile(BSTR v) { return putAs(kMsgFile, v); }
HRESULT TPathShelfX::put_MsgFileSection(BSTR v) { return putAs(kMsgFileSection, v); }
HRESULT TPathShelfX::get_ActFilePath(BSTR* v) { return getAs(kActFilePath, v); }
HRESULT TPathShelfX::put_ActFilePath(BSTR v) { return putAs(kActFilePath, v); }
HRESULT TPathShelfX::SaveFavorits() {
  return guarded(kSaveFavorits, DISPATCH_METHOD, nullptr, nullptr) ? E_FAIL : S_OK;
}
HRESULT TPathShelfX::put_IniFile(BSTR v) { return putAs(kIniFile, v); }
HRESULT TPathShelfX::put_IniFileSection(BSTR v) { return putAs(kIniFileSection, v); }
HRESULT TPathShelfX::get_ShowHint(VARIANT_BOOL* v) { return getAs(kShowHint, v); }
HRESULT TPathShelfX::put_ShowHint(VARIANT_BOOL v) { return putAs(kShowHint, v); }
HRESULT TPathShelfX::ExternAddFavorit(BSTR path) {
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_BSTR;
  // Borrowed from the caller and therefore not cleared. A null path counts as an empty text.
  in.bstrVal = path;
  return guarded(kExternAddFavorit, DISPATCH_METHOD, &in, nullptr) ? E_FAIL : S_OK;
}
HRESULT TPathShelfX::get_CurFavor(int* v) { return getAs(kCurFavor, v); }
HRESULT TPathShelfX::put_CurFavor(int v) { return putAs(kCurFavor, v); }
