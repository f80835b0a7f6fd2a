// Font objects of OLE automation: an IDispatch answering the standard font
// properties by their dispatch ids and names, as containers and controls hand
// fonts to each other. A font object may stand for an owner's font (a
// control's): reading and writing its properties then reads and writes that
// font at once.
#pragma once

#include <functional>
#include <string>

#include "platform/win/OleVariant.h"

using IFontDisp = IDispatch;

constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

namespace ov {

struct FontDescription {
  std::string name = "MS Sans Serif";
  LONGLONG size = 80000;  // points, in ten-thousandths (a CURRENCY value)
  SHORT weight = 400;     // 400 normal, 700 bold; Bold reads weight >= 600
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  SHORT charset = 1;
  bool operator==(const FontDescription&) const = default;
};

// A font a window can show: a name that is not blank and a size of at least
// half a point (what rounds to one whole point). A font object refuses a
// change that would leave it otherwise.
bool isUsableFont(const FontDescription& font);

class OleFont final : public IDispatch {
 public:
  using Load = std::function<FontDescription()>;
  using Store = std::function<void(const FontDescription&)>;
  // A font of its own (one reference).
  explicit OleFont(FontDescription font);
  // A font standing for an owner's (one reference): load reads the owner's
  // font, store writes it.
  OleFont(Load load, Store store);
  OleFont(const OleFont&) = delete;
  OleFont& operator=(const OleFont&) = delete;

  // The owner goes: the object keeps the font it has now as its own.
  void Detach();
  FontDescription Description() const;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 private:
  ~OleFont() = default;
  void setDescription(const FontDescription& font);

  ULONG references_ = 1;
  FontDescription own_;
  Load load_;
  Store store_;
};

// The standard properties of any font object, read through its IDispatch;
// false when one of them cannot be read.
bool ReadFontObject(IDispatch* font, FontDescription& description);

}  // namespace ov
