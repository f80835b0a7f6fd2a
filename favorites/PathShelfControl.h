// TPathShelfX: the favourites control's COM object. It owns the control's
// form (TOVAX_FavorForm), answers IPathShelf both through its table of
// methods and through IDispatch (by dispatch id and by name), and hands the
// form's events to the sinks advised at its connection point for
// IPathShelfEvents. An exception inside a member becomes a failure result
// (DISP_E_EXCEPTION with its text through Invoke, E_FAIL otherwise).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "favorites/PathShelfTypes.h"
#include "platform/win/ConnectionPoint.h"
#include "platform/win/OleFont.h"

class TOVAX_FavorForm;

class TPathShelfX final : public IPathShelf, public IConnectionPointContainer {
 public:
  // Creates the form and shows it; the object starts with one reference.
  TPathShelfX();
  TPathShelfX(const TPathShelfX&) = delete;
  TPathShelfX& operator=(const TPathShelfX&) = delete;

  // Objects alive in the process (for DllCanUnloadNow).
  static int liveObjects();
  TOVAX_FavorForm& form() { return *form_; }

  // IUnknown
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // IDispatch
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;
  // IConnectionPointContainer
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IPathShelf
  HRESULT get_Visible(VARIANT_BOOL* value) override;
  HRESULT put_Visible(VARIANT_BOOL value) override;
  HRESULT get_AutoScroll(VARIANT_BOOL* value) override;
  HRESULT put_AutoScroll(VARIANT_BOOL value) override;
  HRESULT get_AutoSize(VARIANT_BOOL* value) override;
  HRESULT put_AutoSize(VARIANT_BOOL value) override;
  HRESULT get_AxBorderStyle(TxActiveFormBorderStyle* value) override;
  HRESULT put_AxBorderStyle(TxActiveFormBorderStyle value) override;
  HRESULT get_Caption(BSTR* value) override;
  HRESULT put_Caption(BSTR value) override;
  HRESULT get_Color(LONG* value) override;
  HRESULT put_Color(LONG value) override;
  HRESULT get_Font(IFontDisp** value) override;
  HRESULT put_Font(IFontDisp* value) override;
  HRESULT putref_Font(IFontDisp* value) override;
  HRESULT get_KeyPreview(VARIANT_BOOL* value) override;
  HRESULT put_KeyPreview(VARIANT_BOOL value) override;
  HRESULT get_PixelsPerInch(int* value) override;
  HRESULT put_PixelsPerInch(int value) override;
  HRESULT get_PrintScale(TxPrintScale* value) override;
  HRESULT put_PrintScale(TxPrintScale value) override;
  HRESULT get_Scaled(VARIANT_BOOL* value) override;
  HRESULT put_Scaled(VARIANT_BOOL value) override;
  HRESULT get_Active(VARIANT_BOOL* value) override;
  HRESULT get_DropTarget(VARIANT_BOOL* value) override;
  HRESULT put_DropTarget(VARIANT_BOOL value) override;
  HRESULT get_HelpFile(BSTR* value) override;
  HRESULT put_HelpFile(BSTR value) override;
  HRESULT get_DoubleBuffered(VARIANT_BOOL* value) override;
  HRESULT put_DoubleBuffered(VARIANT_BOOL value) override;
  HRESULT get_VisibleDockClientCount(int* value) override;
  HRESULT get_Enabled(VARIANT_BOOL* value) override;
  HRESULT put_Enabled(VARIANT_BOOL value) override;
  HRESULT get_Cursor(short* value) override;
  HRESULT put_Cursor(short value) override;
  HRESULT AboutBox() override;
  HRESULT get_SaveFile(BSTR* value) override;
  HRESULT put_SaveFile(BSTR value) override;
  HRESULT Init() override;
  HRESULT put_MsgFile(BSTR value) override;
  HRESULT put_MsgFileSection(BSTR value) override;
  HRESULT get_ActFilePath(BSTR* value) override;
  HRESULT put_ActFilePath(BSTR value) override;
  HRESULT SaveFavorits() override;
  HRESULT put_IniFile(BSTR value) override;
  HRESULT put_IniFileSection(BSTR value) override;
  HRESULT get_ShowHint(VARIANT_BOOL* value) override;
  HRESULT put_ShowHint(VARIANT_BOOL value) override;
  HRESULT ExternAddFavorit(BSTR path) override;
  HRESULT get_CurFavor(int* value) override;
  HRESULT put_CurFavor(int value) override;

 private:
  ~TPathShelfX();
  // The one connection point, for IPathShelfEvents.
  struct EventPoint : IConnectionPoint {
    TPathShelfX* outer = nullptr;
    std::map<DWORD, IDispatch*> sinks;
    DWORD nextCookie = 1;
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return outer->AddRef(); }
    ULONG Release() override { return outer->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;
  };

  // Every member: a get, a put or a call, by dispatch id; the value crosses
  // as a VARIANT, converted to the member's type. Throws on failure.
  void member(DISPID id, WORD flags, const VARIANT* in, VARIANT* out);
  // The same, with an exception turned into a failure result.
  HRESULT guarded(DISPID id, WORD flags, const VARIANT* in, VARIANT* out);
  template <class T>
  HRESULT getAs(DISPID id, T* value);
  template <class T>
  HRESULT putAs(DISPID id, T value);
  void fire(DISPID id);
  void fire(DISPID id, DISPPARAMS& params);
  // OnKeyPress, the key by reference: the sinks may change it.
  void fireKeyPress(char& key);
  // The font object standing for the form's font, made on first use.
  IFontDisp* fontObject();

  ULONG references_ = 1;
  TOVAX_FavorForm* form_;
  EventPoint events_;
  ov::OleFont* font_ = nullptr;
  std::string lastError_;
};
