/*
 * Exposes a font description as an automation object, and reads such a description back from
 * another object that answers the same properties. One table ties each dispatch id to its name and
 * value type, and lookups, puts and the reader work from it. A put converts the value to the
 * table's type, changes a copy of the whole description, checks it and then stores it, so a
 * refused value leaves the font as it was. The font lives in the object itself or behind the load
 * and store callbacks, until Detach copies it in.
 */
#include "platform/win/OleFont.h"

#include <cstring>

#include "platform/win/CodePage.h"

namespace ov {

namespace {

struct FontProperty {
  DISPID id;
  const char* name;
  VARTYPE type;
};

// Each type must match the VARIANT member that valueOf fills and assign reads for the same id,
// since those two choose the member by id alone.
const FontProperty kProperties[] = {
    {DISPID_FONT_NAME, "Name", VT_BSTR},       {DISPID_FONT_SIZE, "Size", VT_CY},
    {DISPID_FONT_BOLD, "Bold", VT_BOOL},       {DISPID_FONT_ITALIC, "Italic", VT_BOOL},
    {DISPID_FONT_UNDER, "Underline", VT_BOOL}, {DISPID_FONT_STRIKE, "Strikethrough", VT_BOOL},
    {DISPID_FONT_WEIGHT, "Weight", VT_I2},     {DISPID_FONT_CHARSET, "Charset", VT_I2},
};

const FontProperty* findProperty(DISPID id) {
  for (const FontProperty& p : kProperties)
    if (p.id == id) return &p;
  return nullptr;
}

constexpr SHORT kNormalWeight = 400;
constexpr SHORT kBoldWeight = 700;
// Reading Bold tests against this limit, while writing it stores 400 or 700. A weight of 600 thus
// reads as bold, and putting True back changes it to 700.
constexpr SHORT kFirstBoldWeight = 600;

// For the name the result owns a new string, so the caller must pass the variant on or clear it.
VARIANT valueOf(const FontDescription& font, DISPID id) {
  VARIANT v;
  VariantInit(&v);
  auto flag = [&](bool on) {
    v.vt = VT_BOOL;
    v.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  };
  switch (id) {
    case DISPID_FONT_NAME:
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocStringLen(font.name.data(), static_cast<UINT>(font.name.size()));
      break;
    case DISPID_FONT_SIZE:
      v.vt = VT_CY;
      v.cyVal.int64 = font.size;
      break;
    case DISPID_FONT_BOLD:
      flag(font.weight >= kFirstBoldWeight);
      break;
    case DISPID_FONT_ITALIC:
      flag(font.italic);
      break;
    case DISPID_FONT_UNDER:
      flag(font.underline);
      break;
    case DISPID_FONT_STRIKE:
      flag(font.strikethrough);
      break;
    case DISPID_FONT_WEIGHT:
      v.vt = VT_I2;
      v.iVal = font.weight;
      break;
    case DISPID_FONT_CHARSET:
      v.vt = VT_I2;
      v.iVal = font.charset;
      break;
    default:
      break;
  }
  return v;
}

// Sets one property from a value already of the property's type.
void assign(FontDescription& font, DISPID id, const VARIANT& v) {
  switch (id) {
    case DISPID_FONT_NAME:
      // The length comes from the BSTR, so an embedded NUL survives. A null BSTR gives an empty
      // name, which Invoke then refuses through isUsableFont.
      font.name = v.bstrVal ? std::string(v.bstrVal, SysStringLen(v.bstrVal)) : "";
      break;
    case DISPID_FONT_SIZE:
      font.size = v.cyVal.int64;
      break;
    case DISPID_FONT_BOLD:
      font.weight = v.boolVal ? kBoldWeight : kNormalWeight;
      break;
    case DISPID_FONT_ITALIC:
      font.italic = v.boolVal != 0;
      break;
    case DISPID_FONT_UNDER:
      font.underline = v.boolVal != 0;
      break;
    case DISPID_FONT_STRIKE:
      font.strikethrough = v.boolVal != 0;
      break;
    case DISPID_FONT_WEIGHT:
      font.weight = v.iVal;
      break;
    case DISPID_FONT_CHARSET:
      font.charset = v.iVal;
      break;
    default:
      break;
  }
}

}  // namespace

OleFont::OleFont(FontDescription font) : own_(std::move(font)) {}

OleFont::OleFont(Load load, Store store) : load_(std::move(load)), store_(std::move(store)) {}

void OleFont::Detach() {
  // The owner's font must be read before the callbacks are dropped. A second call finds no
  // callback and changes nothing.
  if (load_) own_ = load_();
  load_ = nullptr;
  store_ = nullptr;
}

FontDescription OleFont::Description() const { return load_ ? load_() : own_; }

void OleFont::setDescription(const FontDescription& font) {
  if (store_)
    store_(font);
  else
    own_ = font;
}

HRESULT OleFont::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  // The pointer handed out carries a reference of its own, which the receiver gives back with
  // Release.
  AddRef();
  return S_OK;
}

ULONG OleFont::Release() {
  // The count is kept in a local because the member no longer exists after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT OleFont::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT OleFont::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT OleFont::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Only the first name can be a property; further names would be arguments, which these
  // properties do not take. Asking for "Size" plus one more name fills ids[0] with 2, leaves
  // ids[1] unknown and still fails.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const FontProperty& p : kProperties)
    if (names[0] && utf8EqualNoCase(names[0], p.name)) ids[0] = p.id;
  return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT OleFont::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT* argError) {
  const FontProperty* p = findProperty(member);
  if (!p) return DISP_E_MEMBERNOTFOUND;
  const UINT args = params ? params->cArgs : 0;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (args != 1) return DISP_E_BADPARAMCOUNT;
    VARIANT value;
    VariantInit(&value);
    // Converting into a local variant leaves the caller's argument alone. The text "12,5" put to
    // Size arrives here as 125000.
    const HRESULT hr = VariantChangeType(&value, &params->rgvarg[0], 0, p->type);
    if (FAILED(hr)) {
      if (argError) *argError = 0;
      return DISP_E_TYPEMISMATCH;
    }
    // The store callback takes a whole font, so the change starts from the current one and not
    // from defaults.
    FontDescription font = Description();
    assign(font, member, value);
    VariantClear(&value);
    if (!isUsableFont(font)) {
      if (argError) *argError = 0;
      return E_INVALIDARG;
    }
    setDescription(font);
    return S_OK;
  }
  if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (args != 0) return DISP_E_BADPARAMCOUNT;
  VARIANT value = valueOf(Description(), member);
  // The plain struct copy hands the name string to the caller. Without a result to take it, the
  // string has to be freed here.
  if (result)
    *result = value;
  else
    VariantClear(&value);
  return S_OK;
}

bool isUsableFont(const FontDescription& font) {
  return font.size >= 5000 && font.name.find_first_not_of(" \t") != std::string::npos;
}

bool ReadFontObject(IDispatch* font, FontDescription& description) {
  if (!font) return false;
  FontDescription read;
  for (const FontProperty& p : kProperties) {
    if (p.id == DISPID_FONT_BOLD) continue;  // the weight says it
    DISPPARAMS none;
    VARIANT value, typed;
    VariantInit(&value);
    VariantInit(&typed);
    HRESULT hr = font->Invoke(p.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                              nullptr, nullptr);
    if (SUCCEEDED(hr)) hr = VariantChangeType(&typed, &value, 0, p.type);
    VariantClear(&value);
    if (FAILED(hr)) return false;
    assign(read, p.id, typed);
    VariantClear(&typed);
  }
  // Written last, so a property that cannot be read leaves the caller's description unchanged.
  description = read;
  return true;
}

}  // namespace ov
