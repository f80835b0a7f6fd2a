/*
 * Plays the graphics program inside the process, for clients that drive it through COM. Clients
 * fill descriptors and references with four-character codes and play events with them; the
 * dispatch model and the control model both end in the same play and get of one shared instance.
 * These record the call, act on documents held in memory and throw a Failure, which each model
 * turns into its own kind of error. An application object has to be created first, since that
 * starts the program's window and its simulated thread. The document opened last is the current
 * one.
 */
#include "platform/peers/photoshop/SimulatedPhotoshop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"

namespace ov::photoshop {

// The reverse of code: 0x4F706E20 gives "Opn ", with the space kept. Shifting the unsigned value
// keeps a set top bit from spreading.
std::string codeText(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

namespace {

constexpr HRESULT kDisconnected = static_cast<HRESULT>(0x80010108u);  // RPC_E_DISCONNECTED
constexpr DWORD kProgramThread = 0x5053;
constexpr const char* kSource = "Adobe Photoshop";
// The simulated objects answer this to find each other behind the
// interfaces the client hands back.
constexpr IID IID_SimulatedObject{
    0x0D5E6A11, 0x2F3B, 0x4C55, {0x9A, 0x61, 0x50, 0x53, 0x49, 0x4D, 0x00, 0x01}};

// Takes the length from the string's own count, so embedded zeros survive. A null string reads as
// empty.
std::string fromBstr(BSTR text) { return text ? std::string(text, SysStringLen(text)) : std::string(); }
// The new string belongs to whoever receives it and has to be freed with SysFreeString.
BSTR toBstr(const std::string& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Fifteen digits keep the recorded text short and steady: 72.0 prints as 72 and 0.1 as 0.1,
// without trailing rounding noise.
std::string number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// A class that inherits IUnknown through several interfaces needs a single pair of overriders for
// all of them. Both forward to the one count in Counted.
#define OV_COUNTED_IUNKNOWN                    \
  ULONG AddRef() override { return addRef(); } \
  ULONG Release() override { return release(); }

// Arguments of IDispatch::Invoke come last to first.
const VARIANT* argument(const DISPPARAMS* params, UINT index) {
  // With three arguments, index 0 reads rgvarg[2]. The range test must precede the subtraction,
  // which is unsigned.
  if (!params || index >= params->cArgs) return nullptr;
  return &params->rgvarg[params->cArgs - 1 - index];
}
// Accepts a 32-bit integer and converts nothing else. On failure the output keeps its old value.
bool intArgument(const DISPPARAMS* params, UINT index, LONG& out) {
  const VARIANT* v = argument(params, index);
  if (!v || v->vt != VT_I4) return false;
  out = v->lVal;
  return true;
}

// The real error code travels in the exception record, while the return value just says that there
// is one. A caller that passed no record learns only that the call failed.
HRESULT fail(EXCEPINFO* exception, const SimulatedPhotoshop::Failure& failure) {
  if (exception) {
    *exception = EXCEPINFO{};
    exception->bstrSource = toBstr(kSource);
    exception->bstrDescription = toBstr(failure.description);
    exception->scode = failure.code;
  }
  return DISP_E_EXCEPTION;
}

// Calls through a vtable have no exception record, so the text is left as the thread's error
// object and the code is returned directly. SetErrorInfo holds its own reference, so the one from
// creation is released here.
HRESULT failControl(const SimulatedPhotoshop::Failure& failure) {
  IErrorInfo* info = ov::makeErrorInfo(kSource, failure.description);
  SetErrorInfo(0, info);
  info->Release();
  return failure.code;
}

}  // namespace

// The bases of the objects the header declares stay outside the anonymous
// namespace: a class with a name outside this file may not derive from one
// inside it.
// Reference counting shared by the objects; the object deletes itself.
class Counted {
 public:
  // Must be virtual: release deletes through this base, and the derived object has to be destroyed
  // as a whole.
  virtual ~Counted() = default;
  ULONG addRef() { return ++references_; }
  // The count is copied to a local because the member no longer exists after the delete.
  ULONG release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  // A new object already belongs to its creator, so it can be handed out without another addRef.
  ULONG references_ = 1;
};

// The IDispatch members the simulated objects answer alike.
struct DispatchBase : IDispatch {
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // There is no type information and no name lookup, so a client has to call with dispatch ids it
  // already knows.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }

 protected:
  ~DispatchBase() = default;
};

// --- References --------------------------------------------------------------

class SimulatedPhotoshop::Reference final : public Counted, public DispatchBase, public IActionReference {
 public:
  enum class Kind { Property, Enumerated, Identifier };
  // What a and b hold depends on the kind: a property has its key in a, an enumerated part has
  // type and value, and an identifier has its number in a.
  struct Part {
    Kind kind;
    std::int32_t classCode, a, b;
  };
  // Kept in the order in which the client added them. Setting and duplicating look at the first
  // part alone, while a query looks at how many there are too.
  std::vector<Part> parts;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Hands out the address of the object itself, not of one of its interfaces. The two interfaces
    // of an object lie at different addresses, and this gives the same result from either. The
    // pointer is borrowed: it must not be released, and whoever keeps it has to call addRef.
    if (iid == IID_SimulatedObject) {
      *object = this;
      return S_OK;  // no reference: the caller holds one
    }
    // IUnknown is answered through the dispatch base whichever interface was asked, because COM
    // clients compare that pointer to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_DispatchReference)
      *object = static_cast<IDispatch*>(this);
    else if (iid == IID_ActionReference)
      *object = static_cast<IActionReference*>(this);
    else
      return E_NOINTERFACE;
    addRef();
    return S_OK;
  }
  OV_COUNTED_IUNKNOWN

  HRESULT PutProperty(LONG classCode, LONG key) override {
    parts.push_back({Kind::Property, classCode, key, 0});
    return S_OK;
  }
  HRESULT PutEnumerated(LONG classCode, LONG type, LONG value) override {
    parts.push_back({Kind::Enumerated, classCode, type, value});
    return S_OK;
  }
  HRESULT PutIdentifier(LONG classCode, LONG value) override {
    parts.push_back({Kind::Identifier, classCode, value, 0});
    return S_OK;
  }

  // Arguments come in the order of the matching vtable method. A missing argument or one of
  // another type makes the test fail, and the call ends as an unknown member.
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    LONG a = 0, b = 0, c = 0;
    if (member == code("MA49") && intArgument(params, 0, a) && intArgument(params, 1, b))
      return PutProperty(a, b);
    if (member == code("MA44") && intArgument(params, 0, a) && intArgument(params, 1, b) &&
        intArgument(params, 2, c))
      return PutEnumerated(a, b, c);
    if (member == code("MA45") && intArgument(params, 0, a) && intArgument(params, 1, b))
      return PutIdentifier(a, b);
    return DISP_E_MEMBERNOTFOUND;
  }

  // The form that goes into the transcript: a property part of class Chnl with key fsel prints as
  // "[property Chnl fsel]".
  std::string text() const {
    std::string out = "[";
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Part& p = parts[i];
      if (i) out += "; ";
      switch (p.kind) {
        case Kind::Property:
          out += "property " + codeText(p.classCode) + " " + codeText(p.a);
          break;
        case Kind::Enumerated:
          out += "enum " + codeText(p.classCode) + " " + codeText(p.a) + " " + codeText(p.b);
          break;
        case Kind::Identifier:
          out += "id " + codeText(p.classCode) + " " + std::to_string(p.a);
          break;
      }
    }
    return out + "]";
  }
};

// --- Descriptors -------------------------------------------------------------

class SimulatedPhotoshop::Descriptor final : public Counted, public DispatchBase, public IActionDescriptor {
 public:
  enum class Kind { Integer, Double, UnitDouble, Text, Path, Boolean, Enumerated, Class, Object, Reference };
  // One value under a key. The kind decides which of the other fields count; reading a field
  // without checking the kind gives its default.
  struct Item {
    std::int32_t key;
    Kind kind;
    std::int32_t a = 0, b = 0;  // unit, class, enumeration type and value
    double number = 0.0;
    std::string text;
    // An item has no destructor, so moving items inside the vector leaves the counts alone. The
    // references are given back by dropItem, which must run before an item is removed.
    Descriptor* object = nullptr;  // one reference each
    SimulatedPhotoshop::Reference* reference = nullptr;
  };
  // Holds at most one item for a key, in the order of the last put.
  std::vector<Item> items;

  // Needed because the items hold plain pointers; the vector alone would not release nested
  // descriptors and references.
  ~Descriptor() override { Clear(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The same borrowed, uncounted pointer as for references.
    if (iid == IID_SimulatedObject) {
      *object = this;
      return S_OK;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_DispatchDescriptor)
      *object = static_cast<IDispatch*>(this);
    else if (iid == IID_ActionDescriptor)
      *object = static_cast<IActionDescriptor*>(this);
    else
      return E_NOINTERFACE;
    addRef();
    return S_OK;
  }
  OV_COUNTED_IUNKNOWN

  const Item* find(std::int32_t key) const {
    // The result points into the vector and is good only until the next put or Clear.
    for (const Item& i : items)
      if (i.key == key) return &i;
    return nullptr;
  }
  // Replaces whatever the key held, even a value of another kind, and releases what the old item
  // referred to. The new item goes to the end, so setting a key again changes its place in the
  // printed text. The returned reference lasts until the next change.
  Item& put(std::int32_t key, Kind kind) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](Item& i) {
                                 if (i.key != key) return false;
                                 dropItem(i);
                                 return true;
                               }),
                items.end());
    Item item;
    item.key = key;
    item.kind = kind;
    items.push_back(std::move(item));
    return items.back();
  }
  // The pointers are cleared after the release so that dropping the same item twice releases
  // nothing twice.
  static void dropItem(Item& i) {
    if (i.object) i.object->release();
    if (i.reference) i.reference->release();
    i.object = nullptr;
    i.reference = nullptr;
  }

  HRESULT Clear() override {
    for (Item& i : items) dropItem(i);
    items.clear();
    return S_OK;
  }
  HRESULT HasKey(LONG key, LONG* has) override {
    if (!has) return E_POINTER;
    *has = find(key) ? 1 : 0;
    return S_OK;
  }
  // A missing key and a key of another kind are both answered with E_INVALIDARG; a double or a
  // boolean is not converted.
  HRESULT GetInteger(LONG key, LONG* value) override {
    const Item* i = find(key);
    if (!value) return E_POINTER;
    if (!i || i->kind != Kind::Integer) return E_INVALIDARG;
    *value = i->a;
    return S_OK;
  }
  // Each call allocates a new string, which the caller has to free.
  HRESULT GetString(LONG key, BSTR* value) override {
    const Item* i = find(key);
    if (!value) return E_POINTER;
    if (!i || i->kind != Kind::Text) return E_INVALIDARG;
    *value = toBstr(i->text);
    return S_OK;
  }
  HRESULT PutInteger(LONG key, LONG value) override {
    put(key, Kind::Integer).a = value;
    return S_OK;
  }
  HRESULT PutDouble(LONG key, double value) override {
    put(key, Kind::Double).number = value;
    return S_OK;
  }
  HRESULT PutUnitDouble(LONG key, LONG unit, double value) override {
    Item& i = put(key, Kind::UnitDouble);
    i.a = unit;
    i.number = value;
    return S_OK;
  }
  HRESULT PutString(LONG key, BSTR value) override {
    put(key, Kind::Text).text = fromBstr(value);
    return S_OK;
  }
  HRESULT PutPath(LONG key, BSTR path) override {
    put(key, Kind::Path).text = fromBstr(path);
    return S_OK;
  }
  HRESULT PutBoolean(LONG key, LONG value) override {
    // Reduced to 0 or 1, because clients may pass any non-zero number for true.
    put(key, Kind::Boolean).a = value ? 1 : 0;
    return S_OK;
  }
  HRESULT PutEnumerated(LONG key, LONG type, LONG value) override {
    Item& i = put(key, Kind::Enumerated);
    i.a = type;
    i.b = value;
    return S_OK;
  }
  HRESULT PutClass(LONG key, LONG classCode) override {
    put(key, Kind::Class).a = classCode;
    return S_OK;
  }
  HRESULT PutObject(LONG key, LONG classCode, IActionDescriptor* value) override {
    return putObject(key, classCode, value, "");
  }
  // The nested descriptor is shared, not copied: changes made through the returned pointer show up
  // in this one. The caller has to release it.
  HRESULT GetObject(LONG key, LONG* classCode, IActionDescriptor** value) override {
    const Item* i = find(key);
    if (!classCode || !value) return E_POINTER;
    if (!i || i->kind != Kind::Object) return E_INVALIDARG;
    *classCode = i->a;
    i->object->addRef();
    *value = i->object;
    return S_OK;
  }
  // Stored like any other object; the prefix matters for the printed text alone.
  HRESULT PutGlobalObject(LONG key, LONG classCode, IActionDescriptor* value) override {
    return putObject(key, classCode, value, "global ");
  }
  HRESULT PutReference(LONG key, IActionReference* value) override { return putReference(key, value); }

  // Takes IUnknown so that both models can use it, one passing an IActionDescriptor and the other
  // an IDispatch. An object that does not answer the private id is refused before the old value of
  // the key is touched.
  HRESULT putObject(LONG key, LONG classCode, IUnknown* value, const char* how) {
    Descriptor* nested = nullptr;
    if (!value || FAILED(value->QueryInterface(IID_SimulatedObject, reinterpret_cast<void**>(&nested))))
      return E_INVALIDARG;
    Item& i = put(key, Kind::Object);
    i.a = classCode;
    i.text = how;
    nested->addRef();
    i.object = nested;
    return S_OK;
  }
  HRESULT putReference(LONG key, IUnknown* value) {
    SimulatedPhotoshop::Reference* ref = nullptr;
    if (!value || FAILED(value->QueryInterface(IID_SimulatedObject, reinterpret_cast<void**>(&ref))))
      return E_INVALIDARG;
    // Taken before put, which may release this very object if the key already holds it.
    ref->addRef();
    put(key, Kind::Reference).reference = ref;
    return S_OK;
  }

  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    LONG key = 0, a = 0, b = 0;
    // Without arguments the index wraps to the largest number, which argument refuses, so the
    // result is null.
    const VARIANT* last = params ? argument(params, params->cArgs - 1) : nullptr;
    const bool keyed = intArgument(params, 0, key);
    // Yields null for a null string as well, so such a call is answered as an unknown member.
    auto lastText = [&] { return last && last->vt == VT_BSTR ? last->bstrVal : nullptr; };
    // Clearing is the one call without a key, so it has to be handled before the key is demanded.
    if (member == code("MA01")) return Clear();
    if (!keyed) return DISP_E_TYPEMISMATCH;
    if (member == code("MA20")) {
      LONG has = 0;
      HasKey(key, &has);
      if (result) result->vt = VT_BOOL, result->boolVal = has ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    if (member == code("MA09")) {
      LONG value = 0;
      const HRESULT hr = GetInteger(key, &value);
      // The result is filled only on success; the client may also have asked for no result at all.
      if (SUCCEEDED(hr) && result) result->vt = VT_I4, result->lVal = value;
      return hr;
    }
    if (member == code("MA16")) {
      BSTR value = nullptr;
      const HRESULT hr = GetString(key, &value);
      if (SUCCEEDED(hr) && result) result->vt = VT_BSTR, result->bstrVal = value;
      return hr;
    }
    // The puts start here. Each checks the types of its further arguments, and a mismatch falls
    // through to the last line: an integer passed to the double put is not converted but ends as
    // DISP_E_MEMBERNOTFOUND.
    if (member == code("MA26") && intArgument(params, 1, a)) return PutInteger(key, a);
    if (member == code("MA24") && last && last->vt == VT_R8) return PutDouble(key, last->dblVal);
    // The unit is the second argument and the value the last one, so both helpers are used side by
    // side.
    if (member == code("MA32") && intArgument(params, 1, a) && last && last->vt == VT_R8)
      return PutUnitDouble(key, a, last->dblVal);
    if (member == code("MA31") && lastText()) return PutString(key, lastText());
    if (member == code("MA29") && lastText()) return PutPath(key, lastText());
    if (member == code("MA22") && last && last->vt == VT_BOOL) return PutBoolean(key, last->boolVal != 0);
    if (member == code("MA25") && intArgument(params, 1, a) && intArgument(params, 2, b))
      return PutEnumerated(key, a, b);
    if (member == code("MA23") && intArgument(params, 1, a)) return PutClass(key, a);
    if (member == code("MA28") && intArgument(params, 1, a) && last && last->vt == VT_DISPATCH)
      return putObject(key, a, last->pdispVal, "");
    if (member == code("MA30") && last && last->vt == VT_DISPATCH) return putReference(key, last->pdispVal);
    return DISP_E_MEMBERNOTFOUND;
  }

  // Prints the items in their stored order and calls itself for nested objects. An integer 40
  // under Fzns gives "{ Fzns: 40 }".
  std::string text() const {
    if (items.empty()) return "{ }";
    std::string out = "{ ";
    for (std::size_t n = 0; n < items.size(); ++n) {
      const Item& i = items[n];
      if (n) out += "; ";
      out += codeText(i.key) + ": ";
      switch (i.kind) {
        case Kind::Integer:
          out += std::to_string(i.a);
          break;
        case Kind::Double:
          out += number(i.number);
          break;
        case Kind::UnitDouble:
          out += codeText(i.a) + " " + number(i.number);
          break;
        case Kind::Text:
          out += "\"" + i.text + "\"";
          break;
        case Kind::Path:
          out += "path \"" + i.text + "\"";
          break;
        case Kind::Boolean:
          out += i.a ? "true" : "false";
          break;
        case Kind::Enumerated:
          out += "enum " + codeText(i.a) + " " + codeText(i.b);
          break;
        case Kind::Class:
          out += "class " + codeText(i.a);
          break;
        case Kind::Object:
          // The text of an object item is its prefix, either empty or "global ", and comes before
          // the word.
          out += i.text + "object " + codeText(i.a) + " " + i.object->text();
          break;
        case Kind::Reference:
          out += "reference " + i.reference->text();
          break;
      }
    }
    return out + " }";
  }

  // A key that holds another kind counts as missing. The literal must have all four characters,
  // including the spaces at the end, or it does not compile.
  const Item* item(const char (&key)[5], Kind kind) const {
    const Item* i = find(code(key));
    return i && i->kind == kind ? i : nullptr;
  }
};

namespace {

using Descriptor = SimulatedPhotoshop::Descriptor;
using Reference = SimulatedPhotoshop::Reference;
using Failure = SimulatedPhotoshop::Failure;
using Kind = Descriptor::Kind;

// Gets from an interface pointer back to the object behind it, or null for a null pointer or a
// foreign object. Nothing is counted, so the result must not be released. T has to be the class
// that the caller expects behind the interface, because descriptors and references answer the same
// id.
template <typename T>
T* simulated(IUnknown* object) {
  T* found = nullptr;
  if (object) object->QueryInterface(IID_SimulatedObject, reinterpret_cast<void**>(&found));
  return found;
}

// --- Dispatch model: the application ----------------------------------------

class DispatchApplication final : public Counted, public DispatchBase {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_DispatchApplication) return E_NOINTERFACE;
    addRef();
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  OV_COUNTED_IUNKNOWN

  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT*) override {
    SimulatedPhotoshop& program = SimulatedPhotoshop::instance();
    // No C++ exception may leave a COM method, so a Failure thrown by the program is turned into
    // an exception record here.
    try {
      if (member == code("quit")) {
        program.quit();
        return S_OK;
      }
      if (member == code("Play")) {
        LONG event = 0;
        if (!intArgument(params, 0, event)) return DISP_E_TYPEMISMATCH;
        // A missing second argument, or one that is no dispatch object, plays the event without a
        // descriptor. That is not an error: save, for one, then uses the document's own path.
        const VARIANT* d = argument(params, 1);
        const Descriptor* descriptor =
            d && d->vt == VT_DISPATCH ? simulated<Descriptor>(d->pdispVal) : nullptr;
        return answer(program.play(event, descriptor), result);
      }
      if (member == code("AGet")) {
        const VARIANT* r = argument(params, 0);
        const Reference* reference = r && r->vt == VT_DISPATCH ? simulated<Reference>(r->pdispVal) : nullptr;
        if (!reference) return DISP_E_TYPEMISMATCH;
        return answer(program.get(*reference), result);
      }
    } catch (const Failure& failure) {
      return fail(exception, failure);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Passes the creator's reference on to the client through the result. If the client wants no
  // result, the descriptor is released here, or it would stay alive for good. An event without an
  // answer leaves the result empty.
  static HRESULT answer(Descriptor* descriptor, VARIANT* result) {
    if (result) {
      VariantInit(result);
      if (descriptor) {
        result->vt = VT_DISPATCH;
        result->pdispVal = static_cast<IDispatch*>(descriptor);
        return S_OK;
      }
    }
    if (descriptor) descriptor->release();
    return S_OK;
  }
};

// --- Control model ----------------------------------------------------------

class ActionControl final : public Counted, public IActionControl {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_ActionControl) return E_NOINTERFACE;
    addRef();
    *object = static_cast<IActionControl*>(this);
    return S_OK;
  }
  OV_COUNTED_IUNKNOWN

  HRESULT Play(LONG event, IActionDescriptor* descriptor, LONG, IActionDescriptor** result) override {
    // This model insists on a place for the answer, although the answer itself may be null.
    if (!result) return E_POINTER;
    *result = nullptr;
    try {
      *result = SimulatedPhotoshop::instance().play(event, simulated<Descriptor>(descriptor));
    } catch (const Failure& failure) {
      return failControl(failure);
    }
    return S_OK;
  }
  HRESULT GetActionProperty(IActionReference* reference, IActionDescriptor** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    // Covers both a null reference and one that was not made by these classes.
    const Reference* r = simulated<Reference>(reference);
    if (!r) return E_INVALIDARG;
    try {
      *result = SimulatedPhotoshop::instance().get(*r);
    } catch (const Failure& failure) {
      return failControl(failure);
    }
    return S_OK;
  }
};

class ControlApplication final : public Counted, public IControlApplication {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_ControlApplication) return E_NOINTERFACE;
    addRef();
    *object = static_cast<IControlApplication*>(this);
    return S_OK;
  }
  OV_COUNTED_IUNKNOWN

  HRESULT MakeDescriptor(IActionDescriptor** descriptor) override {
    if (!descriptor) return E_POINTER;
    *descriptor = new Descriptor;
    return S_OK;
  }
  HRESULT MakeReference(IActionReference** reference) override {
    if (!reference) return E_POINTER;
    *reference = new Reference;
    return S_OK;
  }
  HRESULT MakeControlObject(IActionControl** control) override {
    if (!control) return E_POINTER;
    // Descriptors and references can be made at any time, but a control object needs the running
    // program. An application object can outlive it, since the user may have quit in between.
    if (!SimulatedPhotoshop::instance().running())
      return failControl({kDisconnected, "The program is not running."});
    *control = new ActionControl;
    return S_OK;
  }
  HRESULT Quit() override {
    SimulatedPhotoshop::instance().quit();
    return S_OK;
  }
};

enum class ObjectKind { DispatchApplication, Descriptor, Reference, ControlApplication };

class ClassFactory final : public Counted, public IClassFactory {
 public:
  explicit ClassFactory(ObjectKind kind) : kind_(kind) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    addRef();
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  OV_COUNTED_IUNKNOWN

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The objects cannot become part of another object, as they forward no calls to an outer one.
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* made = nullptr;
    // Only the two application objects start the program. A descriptor or a reference is plain
    // data and leaves it as it is.
    switch (kind_) {
      case ObjectKind::DispatchApplication:
        SimulatedPhotoshop::instance().start();
        made = static_cast<IDispatch*>(new DispatchApplication);
        break;
      case ObjectKind::ControlApplication:
        SimulatedPhotoshop::instance().start();
        made = static_cast<IControlApplication*>(new ControlApplication);
        break;
      case ObjectKind::Descriptor:
        made = static_cast<IDispatch*>(new Descriptor);
        break;
      case ObjectKind::Reference:
        made = static_cast<IDispatch*>(new Reference);
        break;
    }
    // The query adds the client's reference and the release gives back the one from creation. If
    // the interface is not supported, that release destroys the new object.
    const HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  ObjectKind kind_;
};

struct ClassEntry {
  const CLSID* clsid;
  ObjectKind kind;
  int model;
};
// Shared by registerModels and classObject. The model of an entry is a bit, and only
// registerModels looks at it.
constexpr ClassEntry kClasses[] = {
    {&CLSID_DispatchApplication, ObjectKind::DispatchApplication, kDispatchModel},
    {&CLSID_DispatchDescriptor, ObjectKind::Descriptor, kDispatchModel},
    {&CLSID_DispatchReference, ObjectKind::Reference, kDispatchModel},
    {&CLSID_ControlApplication, ObjectKind::ControlApplication, kControlModel},
};

// Closing ends the whole program. The message does not go on to the default procedure, because
// quit destroys the window itself.
LRESULT programWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The user closed the program's window.
    SimulatedPhotoshop::instance().quit();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Fills short text with spaces and cuts long text, so that "Mk" typed in an environment variable
// means the same as code("Mk  ").
std::int32_t codeFromText(std::string text) {
  text.resize(4, ' ');
  std::uint32_t value = 0;
  for (char c : text) value = (value << 8) | static_cast<unsigned char>(c);
  return static_cast<std::int32_t>(value);
}

}  // namespace

// --- The program ---------------------------------------------------------------

SimulatedPhotoshop& SimulatedPhotoshop::instance() {
  // Built at the first use and kept until the process ends, so the environment is read once.
  static SimulatedPhotoshop program;
  return program;
}

SimulatedPhotoshop::SimulatedPhotoshop() { readEnvironment(); }

// A value of "Opn:80004005" makes the next open fail with that hexadecimal code; without a colon
// the failure is E_FAIL. The message variable has the form event, colon, text. It is split at the
// first colon, so the text may contain more of them, and a value without one is ignored.
void SimulatedPhotoshop::readEnvironment() {
  if (const char* fail = std::getenv("OV_PHOTOSHOP_FAIL")) {
    const std::string text = fail;
    const auto colon = text.find(':');
    const HRESULT hr = colon == std::string::npos
                           ? E_FAIL
                           : static_cast<HRESULT>(std::strtoul(text.c_str() + colon + 1, nullptr, 16));
    failNext(codeFromText(text.substr(0, colon)), hr, "The command failed.");
  }
  if (const char* message = std::getenv("OV_PHOTOSHOP_MESSAGE")) {
    const std::string text = message;
    const auto colon = text.find(':');
    if (colon != std::string::npos)
      setResultMessage(codeFromText(text.substr(0, colon)), text.substr(colon + 1));
  }
}

// Earlier registrations are withdrawn first, so the argument is the complete new set and not an
// addition; 0 leaves nothing registered.
void SimulatedPhotoshop::registerModels(int models) {
  for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
  cookies_.clear();
  for (const ClassEntry& entry : kClasses) {
    if (!(models & entry.model)) continue;
    auto* factory = new ClassFactory(entry.kind);
    DWORD cookie = 0;
    if (SUCCEEDED(CoRegisterClassObject(*entry.clsid, static_cast<IClassFactory*>(factory),
                                        CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
      cookies_.push_back(cookie);
    // A successful registration holds its own reference to the factory. After a failed one, this
    // release destroys it.
    factory->Release();
  }
}

// The way in when the code is loaded as a library. It offers the classes of both models, whatever
// registerModels was told.
HRESULT SimulatedPhotoshop::classObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const ClassEntry& entry : kClasses) {
    if (*entry.clsid != clsid) continue;
    auto* factory = new ClassFactory(entry.kind);
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Holds for one call of the event and is then used up. A second request for the same event
// replaces the first. The code AGet stands for property queries.
void SimulatedPhotoshop::failNext(std::int32_t event, HRESULT code, std::string description) {
  failures_[event] = {code, std::move(description)};
}

// Unlike a failure, a message stays in force for each later answer to the event until it is set to
// an empty text.
void SimulatedPhotoshop::setResultMessage(std::int32_t event, std::string text) {
  if (text.empty())
    messages_.erase(event);
  else
    messages_[event] = std::move(text);
}

// Ends the program and forgets prepared failures, messages and recorded events, including those
// taken from the environment, which is not read again. Class registrations stay in place.
void SimulatedPhotoshop::reset() {
  quit();
  failures_.clear();
  messages_.clear();
  events_.clear();
  nextDocumentId_ = 1001;
  foreground_ = 0x000000;
  background_ = 0xFFFFFF;
}

void SimulatedPhotoshop::start() {
  // The window doubles as the sign that the program runs, so creating a second application object
  // joins the running one.
  if (window_) return;
  WNDCLASS wc;
  wc.lpfnWndProc = programWindowProc;
  wc.lpszClassName = "Photoshop";
  RegisterClass(&wc);  // once per process; a second registration fails harmlessly
  window_ = CreateWindowEx(0, "Photoshop", "Adobe Photoshop", WS_OVERLAPPEDWINDOW, 0, 0, 1024, 768, nullptr,
                           0, nullptr, nullptr);
  // The window is assigned to a thread of its own, so that thread hooks meant for the program
  // apply to its messages.
  ov::setWindowThread(window_, kProgramThread);
  otherThread_ = ov::addOtherThread([this] { userStep(); });
}

// May be called when nothing runs. Open documents are dropped without being saved.
void SimulatedPhotoshop::quit() {
  documents_.clear();
  if (otherThread_) ov::removeOtherThread(otherThread_);
  otherThread_ = 0;
  const HWND window = window_;
  // Cleared before the window is destroyed, so that anything that runs during the destruction
  // finds the program already ended.
  window_ = nullptr;
  if (window && IsWindow(window)) DestroyWindow(window);
}

// The program's thread: it takes its window's messages (hooks of its thread
// see them), then its user acts on the open document.
void SimulatedPhotoshop::userStep() {
  // The window is looked at again before every message, because dispatching one may run quit and
  // clear it.
  auto takeOwnMessages = [this] {
    MSG m;
    while (window_ && PeekMessage(&m, window_, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  };
  takeOwnMessages();
  // The messages just taken may have ended the program, so this is tested after them. Without an
  // open document the user has nothing to do.
  if (!window_ || documents_.empty()) return;
  const std::string doing = ov::driver().outsideAnswer(
      "Photoshop", "the user works on \"" + documents_.back().path + "\": close, quit, or go on");
  if (doing == "close") {
    // Posted and then taken from the queue instead of calling quit, so that a message hook gets to
    // see the WM_CLOSE and can change it. The answer "quit" goes past the queue.
    PostMessage(window_, WM_CLOSE, 0, 0);
    takeOwnMessages();
  } else if (doing == "quit") {
    quit();
  }
}

// Points into the vector, so opening or closing a document makes the pointer invalid.
Document* SimulatedPhotoshop::current() { return documents_.empty() ? nullptr : &documents_.back(); }

// For the commands that need a document. It throws, so what follows may use the reference without
// a test.
Document& SimulatedPhotoshop::needCurrent() {
  if (!current()) throw Failure{E_FAIL, "No document is open."};
  return *current();
}

// The new descriptor comes with one reference, which belongs to the caller of play or to the
// wrapper around it.
Descriptor* SimulatedPhotoshop::answer(std::int32_t event) {
  auto* result = new Descriptor;
  const auto message = messages_.find(event);
  if (message != messages_.end()) result->put(code("Msge"), Kind::Text).text = message->second;
  return result;
}

// The order matters: the call is recorded before anything can fail, so refused calls show up too.
// Then come the test for a running program, the prepared failure and at last the command. Null
// means that the event has no answer.
Descriptor* SimulatedPhotoshop::play(std::int32_t event, const Descriptor* d) {
  const std::string line = "Photoshop: Play " + codeText(event) + " " + (d ? d->text() : "none");
  events_.push_back(line);
  ov::transcript().record(TranscriptKind::Call, line);
  if (!window_) throw Failure{kDisconnected, "The program is not running."};
  const auto failure = failures_.find(event);
  if (failure != failures_.end()) {
    // Copied because erasing the entry destroys the original, and erased before the throw so that
    // the next call goes through.
    const Failure f = failure->second;
    failures_.erase(failure);
    throw f;
  }
  // An empty descriptor stands in for a missing one, so the commands can look up keys without
  // testing for null.
  static const Descriptor none;
  const Descriptor& given = d ? *d : none;
  bool answers = true;
  switch (event) {
    case code("Opn "):
      open(given);
      break;
    // Gets the original pointer, because a missing descriptor has a meaning of its own here: save
    // in place.
    case code("save"):
      save(d);
      break;
    case code("Mk  "):
      makeLayer(given);
      break;
    // Whether there is an answer depends on the property, so set decides it.
    case code("setd"):
      set(given, answers);
      break;
    case code("Dlt "):
      deleteSelection(), answers = false;
      break;
    case code("ClrR"):
      selectColourRange(given), answers = false;
      break;
    case code("Dplc"):
      duplicateLayer(given), answers = false;
      break;
    case code("Cls "):
      close(), answers = false;
      break;
    default:
      throw Failure{E_FAIL, "The command " + codeText(event) + " is not available."};
  }
  return answers ? answer(event) : nullptr;
}

// Recognises two questions by the shape of the reference: the id of the current document and the
// background layer. Failures prepared for AGet are used up here as in play.
Descriptor* SimulatedPhotoshop::get(const Reference& reference) {
  const std::string line = "Photoshop: AGet " + reference.text();
  events_.push_back(line);
  ov::transcript().record(TranscriptKind::Call, line);
  if (!window_) throw Failure{kDisconnected, "The program is not running."};
  const auto failure = failures_.find(code("AGet"));
  if (failure != failures_.end()) {
    const Failure f = failure->second;
    failures_.erase(failure);
    throw f;
  }
  const auto& p = reference.parts;
  using RK = Reference::Kind;
  if (p.size() == 2 && p[0].kind == RK::Property && p[0].a == code("DocI")) {
    auto* result = new Descriptor;
    result->PutInteger(code("DocI"), needCurrent().id);
    return result;
  }
  // Serves to ask whether there is a background layer: the answer is index 0 for the bottom layer,
  // and an error if that layer is not the background.
  if (p.size() == 2 && p[0].kind == RK::Property && p[0].a == code("LyrI") && p[1].kind == RK::Property &&
      p[1].a == code("Bckg")) {
    const Document& doc = needCurrent();
    if (doc.layers.empty() || !doc.layers.front().background)
      throw Failure{E_FAIL, "The background layer is not available."};
    auto* result = new Descriptor;
    result->PutInteger(code("LyrI"), 0);
    return result;
  }
  throw Failure{E_FAIL, "The object is not available."};
}

// PostScript is read only when the client asks for it with the EPSG options. Otherwise the layered
// format is tried first, since its reader returns nothing for other files, and then the raster
// kinds.
void SimulatedPhotoshop::open(const Descriptor& d) {
  const Descriptor::Item* path = d.item("null", Kind::Path);
  if (!path) throw Failure{E_INVALIDARG, "No file to open."};
  std::optional<Layer> layer;
  const Descriptor::Item* as = d.item("As  ", Kind::Object);
  if (as && as->a == code("EPSG")) {
    const Descriptor::Item* resolution = as->object->item("Rslt", Kind::UnitDouble);
    // Without a resolution one unit of the file becomes one pixel.
    layer = readPostScriptFile(path->text, resolution ? resolution->number : 72.0);
    // Drawn PostScript becomes an ordinary layer that keeps its transparency, whereas a raster
    // file becomes the background.
    if (layer) layer->name = "Layer 1";
  } else {
    int width = 0, height = 0;
    if (std::optional<std::vector<Layer>> layers = readPsdFile(path->text, width, height)) {
      Document doc;
      doc.id = nextDocumentId_++;
      doc.path = path->text;
      doc.width = width;
      doc.height = height;
      doc.layers = std::move(*layers);
      // The top layer becomes current. A file without layers gives -1, so code that uses this
      // index has to test for an empty list first.
      doc.currentLayer = static_cast<int>(doc.layers.size()) - 1;
      documents_.push_back(std::move(doc));
      return;
    }
    layer = readRasterFile(path->text);
    if (layer) layer->name = "Background", layer->background = true;
  }
  // Thrown before a document is made, so a failed open uses up no id and leaves the current
  // document as it was.
  if (!layer)
    throw Failure{E_FAIL, "Could not open \"" + path->text + "\": the file is missing or of no known kind."};
  Document doc;
  doc.id = nextDocumentId_++;
  doc.path = path->text;
  doc.width = layer->width;
  doc.height = layer->height;
  doc.layers.push_back(std::move(*layer));
  documents_.push_back(std::move(doc));
}

// With a descriptor, both the path and the format must be given. Without one, the document goes
// back to its own path in the format that its extension names.
void SimulatedPhotoshop::save(const Descriptor* d) {
  Document& doc = needCurrent();
  std::string path = doc.path;
  std::int32_t as = 0;
  bool copy = false;
  if (d) {
    const Descriptor::Item* in = d->item("In  ", Kind::Path);
    // Looked up without a kind, because the format may come as a class or as an object with
    // options; both keep the code in the same field.
    const Descriptor::Item* format = d->find(code("As  "));
    if (!in || !format) throw Failure{E_INVALIDARG, "Where and how to save is missing."};
    path = in->text;
    as = format->a;
    const Descriptor::Item* cpy = d->item("Cpy ", Kind::Boolean);
    copy = cpy && cpy->a;
  } else {
    const auto dot = path.find_last_of('.');
    // The text after the last dot, put in lower case below, so "plan.PNG" is saved as PNG. An
    // extension that is not listed is written as TIFF.
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    as = ext == "psd"   ? code("Pht3")
         : ext == "bmp" ? code("BMPF")
         : ext == "jpg" ? code("JPEG")
         : ext == "png" ? code("PNGF")
         : ext == "tga" ? code("TrgF")
                        : code("TIFF");
  }
  bool written = false;
  // Only this format keeps the layers apart. All others get the flattened picture, and a code not
  // listed below means TIFF.
  if (as == code("Pht3")) {
    written = writePsd(doc.layers, doc.width, doc.height, path);
  } else {
    const FlatFormat format = as == code("BMPF")   ? FlatFormat::Bmp
                              : as == code("JPEG") ? FlatFormat::Jpeg
                              : as == code("PNGF") ? FlatFormat::Png
                              : as == code("TrgF") ? FlatFormat::Targa
                                                   : FlatFormat::Tiff;
    written = writeFlat(format, flattenToRgb(doc.layers, doc.width, doc.height), doc.width, doc.height, path);
  }
  if (!written) throw Failure{E_FAIL, "Could not save \"" + path + "\"."};
  // Changed only after the file was written, so a failed save leaves the document tied to its old
  // path. A copy never changes it.
  if (!copy) doc.path = path;
}

// Either turns the bottom layer into the background or adds a transparent layer the size of the
// document on top. In both cases the layer concerned becomes current.
void SimulatedPhotoshop::makeLayer(const Descriptor& d) {
  Document& doc = needCurrent();
  const Descriptor::Item* made = d.item("Nw  ", Kind::Object);
  if (!made) throw Failure{E_INVALIDARG, "What to make is missing."};
  const Descriptor::Item* name = made->object->item("Nm  ", Kind::Text);
  if (made->a == code("BckL")) {
    // The bottom layer becomes the background: what it leaves transparent
    // takes the background colour.
    if (doc.layers.empty() || doc.layers.front().background)
      throw Failure{E_FAIL, "The document has a background layer."};
    Layer& bottom = doc.layers.front();
    bottom.name = "Background";
    bottom.background = true;
    for (std::size_t p = 0; p + 3 < bottom.rgba.size(); p += 4) {
      const unsigned alpha = bottom.rgba[p + 3];
      for (int k = 0; k < 3; ++k) {
        const unsigned paper = (background_ >> (16 - 8 * k)) & 0xFF;
        // Mixes the pixel with the background colour by its alpha and rounds to the nearest value.
        // Black with alpha 64 on white gives (0 + 255 * 191 + 127) / 255 = 191.
        bottom.rgba[p + k] = std::uint8_t((bottom.rgba[p + k] * alpha + paper * (255 - alpha) + 127) / 255);
      }
      bottom.rgba[p + 3] = 255;
    }
    doc.currentLayer = 0;
  } else {
    doc.layers.emplace_back(name ? name->text : "Layer", doc.width, doc.height, 0);
    doc.currentLayer = static_cast<int>(doc.layers.size()) - 1;
  }
}

// The first part of the reference names the property and the value is under the key T. Of the
// properties known here, only the selection gives the client an answer.
void SimulatedPhotoshop::set(const Descriptor& d, bool& answers) {
  const Descriptor::Item* target = d.item("null", Kind::Reference);
  const Descriptor::Item* to = d.find(code("T   "));
  if (!target || target->reference->parts.empty() || !to)
    throw Failure{E_INVALIDARG, "What to set is missing."};
  const Reference::Part& part = target->reference->parts.front();
  answers = false;
  if (part.classCode == code("Chnl") && part.a == code("fsel")) {
    Document& doc = needCurrent();
    answers = true;
    // The value Al selects every pixel, and any other value clears the selection. The mask has one
    // byte a pixel, row by row, and an empty mask means that nothing is selected.
    if (to->kind == Kind::Enumerated && to->b == code("Al  "))
      doc.selection.assign(std::size_t(doc.width) * doc.height, 1);
    else
      doc.selection.clear();
  } else if (part.classCode == code("Clr ") && to->kind == Kind::Object) {
    const Descriptor& rgb = *to->object;
    // A missing channel, or one that is not a double, counts as 0. Values are rounded and held
    // between 0 and 255, so 300.2 becomes 255.
    auto channel = [&](const char(&key)[5]) {
      const Descriptor::Item* i = rgb.item(key, Kind::Double);
      return std::uint32_t(std::clamp(i ? std::lround(i->number) : 0L, 0L, 255L));
    };
    const std::uint32_t colour = (channel("Rd  ") << 16) | (channel("Grn ") << 8) | channel("Bl  ");
    (part.a == code("BckC") ? background_ : foreground_) = colour;
  } else if (part.classCode == code("Prpr") && part.a == code("IsDr")) {
    needCurrent();  // marked as saved: closing asks nothing
  } else {
    throw Failure{E_FAIL, "The property cannot be set."};
  }
}

// On the background layer the selected pixels take the background colour, since it has to stay
// opaque. On other layers they become transparent and their colour bytes remain.
void SimulatedPhotoshop::deleteSelection() {
  Document& doc = needCurrent();
  // Without a selection nothing is deleted; it does not mean the whole layer.
  if (doc.selection.empty() || doc.layers.empty()) return;
  Layer& layer = doc.layers[std::size_t(doc.currentLayer)];
  for (int y = 0; y < std::min(doc.height, layer.height); ++y)
    for (int x = 0; x < std::min(doc.width, layer.width); ++x) {
      if (!doc.selection[std::size_t(y) * doc.width + x]) continue;
      std::uint8_t* p = layer.at(x, y);
      if (layer.background)
        p[0] = std::uint8_t(background_ >> 16), p[1] = std::uint8_t(background_ >> 8),
        p[2] = std::uint8_t(background_);
      else
        p[3] = 0;
    }
}

// Pixels of the current layer no channel of which lies further from white
// than the fuzziness.
void SimulatedPhotoshop::selectColourRange(const Descriptor& d) {
  Document& doc = needCurrent();
  const Descriptor::Item* fuzziness = d.item("Fzns", Kind::Integer);
  // With a fuzziness of 40 the darkest channel must be at least 215: (230, 220, 215) is taken and
  // (230, 220, 214) is not. Without the key only pure white is.
  const int most = fuzziness ? fuzziness->a : 0;
  // The mask gets its full size even if no pixel matches. It is then not empty but all zeros, and
  // deleting with it changes nothing.
  doc.selection.assign(std::size_t(doc.width) * doc.height, 0);
  if (doc.layers.empty()) return;
  const Layer& layer = doc.layers[std::size_t(doc.currentLayer)];
  for (int y = 0; y < std::min(doc.height, layer.height); ++y)
    for (int x = 0; x < std::min(doc.width, layer.width); ++x) {
      const std::uint8_t* p = layer.at(x, y);
      // Fully transparent pixels are left out, whatever colour they hold.
      if (p[3] && 255 - std::min({p[0], p[1], p[2]}) <= most)
        doc.selection[std::size_t(y) * doc.width + x] = 1;
    }
}

// Copies the current layer of the current document to the top of the document with the given id.
// Which document is current does not change, so the source stays in front.
void SimulatedPhotoshop::duplicateLayer(const Descriptor& d) {
  Document& source = needCurrent();
  const Descriptor::Item* name = d.item("Nm  ", Kind::Text);
  const Descriptor::Item* to = d.item("T   ", Kind::Reference);
  if (!to || to->reference->parts.empty() || source.layers.empty())
    throw Failure{E_INVALIDARG, "Where to copy the layer is missing."};
  const int targetId = to->reference->parts.front().a;
  auto target = std::find_if(documents_.begin(), documents_.end(),
                             [&](const Document& doc) { return doc.id == targetId; });
  if (target == documents_.end())
    throw Failure{E_FAIL, "No document has the id " + std::to_string(targetId) + "."};
  const Layer& from = source.layers[std::size_t(source.currentLayer)];
  // The copy has the size of the target document. What the source does not cover stays
  // transparent, and what reaches beyond it is cut off.
  Layer copy(name ? name->text : from.name, target->width, target->height, 0);
  for (int y = 0; y < std::min(from.height, target->height); ++y)
    for (int x = 0; x < std::min(from.width, target->width); ++x)
      std::memcpy(copy.at(x, y), from.at(x, y), 4);
  // Source and target may be the same document. Adding the layer can move the others in memory, so
  // the pixels have to be copied before this.
  target->layers.push_back(std::move(copy));
  target->currentLayer = static_cast<int>(target->layers.size()) - 1;
}

// Drops the current document without saving it, and the one opened before it becomes current. The
// test comes first because removing from an empty list is not allowed.
void SimulatedPhotoshop::close() {
  needCurrent();
  documents_.pop_back();
}

}  // namespace ov::photoshop
