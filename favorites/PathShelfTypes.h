// The favourites control's type library as code: the GUIDs, the dual
// interface IPathShelf with its members in table order, the dispatch ids of
// its members and of the event interface IPathShelfEvents, and the
// enumerations. A container includes this header as it would import the
// type library.
#pragma once

#include "platform/win/Guid.h"
#include "platform/win/OleFont.h"
#include "platform/win/OleVariant.h"

// {010F6876-AA1A-4678-9669-5B29721FBFDF}
constexpr GUID LIBID_PathShelf{0x010F6876, 0xAA1A, 0x4678, {0x96, 0x69, 0x5B, 0x29, 0x72, 0x1F, 0xBF, 0xDF}};
// {E85DBABF-AF17-4B9F-81EA-F74616BBA9F3}
constexpr GUID IID_IPathShelf{0xE85DBABF, 0xAF17, 0x4B9F, {0x81, 0xEA, 0xF7, 0x46, 0x16, 0xBB, 0xA9, 0xF3}};
// {E483F903-4947-4C90-98FB-7CF5B32C10CF}
constexpr GUID DIID_IPathShelfEvents{
    0xE483F903, 0x4947, 0x4C90, {0x98, 0xFB, 0x7C, 0xF5, 0xB3, 0x2C, 0x10, 0xCF}};
// {64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}
constexpr GUID CLSID_PathShelf{0x64BAC698, 0xCAD7, 0x47B2, {0x8C, 0xA6, 0x0D, 0xEB, 0xF4, 0x73, 0xEE, 0x4C}};

// Written as the control's ProgID and also used as the name of a root key, which the
// unregistration deletes with everything below it.
constexpr const char* kPathShelfProgId = "PathShelf.PathShelf";
// Becomes the default value of the CLSID key, the ProgID key and the type library's version key.
constexpr const char* kPathShelfHelpText = "PathShelf (OVHV-Komponente)";
constexpr const char* kIPathShelfHelpText = "Dispatch-Schnittstelle für PathShelfX-Element";
constexpr const char* kIPathShelfEventsHelpText = "Ereignis-Schnittstelle für PathShelfX-Element";
// Two bits, 0x10000 for the simple frame and 0x2000 for the label. The registration writes the sum
// in decimal below MiscStatus\1.
constexpr DWORD kPathShelfMiscStatus = 0x12000;  // simple frame, acts like a label
// Resource number that the registration appends to the module path after a comma.
constexpr int kPathShelfToolboxBitmap = 1;

// The values here and in the next two enumerations are explicit because they belong to the
// interface: clients pass plain integers, so renumbering would change what existing callers mean.
enum TxActiveFormBorderStyle { afbNone = 0, afbSingle = 1, afbSunken = 2, afbRaised = 3 };
enum TxPrintScale { poNone = 0, poProportional = 1, poPrintToFit = 2 };
enum TxMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

namespace pathshelf {

// Dispatch ids of IPathShelf.
enum DispId : DISPID {
  // A property has one id for both reading and writing; the flags given to Invoke tell the two
  // apart. The entries follow the table order of IPathShelf, but the numbers do not, so a new
  // member needs a number not used anywhere in the list.
  kVisible = 1,
  kAutoScroll = 2,
  kAutoSize = 3,
  kAxBorderStyle = 4,
  // Negative ids are the stock ones OLE defines for common control members, by which a container
  // can find the caption, colour, font, enabled state and about box without knowing this
  // interface.
  kCaption = -518,
  kColor = -501,
  kFont = -512,
  kKeyPreview = 5,
  kPixelsPerInch = 6,
  kPrintScale = 7,
  kScaled = 8,
  kActive = 9,
  kDropTarget = 10,
  kHelpFile = 11,
  kDoubleBuffered = 12,
  kVisibleDockClientCount = 13,
  kEnabled = -514,
  kCursor = 14,
  kAboutBox = -552,
  kSaveFile = 16,
  kInit = 22,
  kMsgFile = 48,
  kMsgFileSection = 49,
  kActFilePath = 50,
  // Out of numeric sequence, as are several neighbours: 17 and 24 to 47 are free, while 15 and 16
  // are taken.
  kSaveFavorits = 15,
  kIniFile = 18,
  kIniFileSection = 19,
  kShowHint = 20,
  kExternAddFavorit = 21,
  kCurFavor = 23,
};

// Dispatch ids of IPathShelfEvents.
enum EventId : DISPID {
  // Events have their own number space: 1 means OnActivate here but Visible in DispId, so an id is
  // meaningful only together with its interface.
  kOnActivate = 1,
  kOnClick = 2,
  kOnCreate = 3,
  kOnEdited = 4,
  kOnDblClick = 5,
  kOnDestroy = 6,
  kOnDeactivate = 7,
  kOnChange = 8,
  kOnEditing = 9,
  // The numbers have gaps: 10 and 12 to 15 belong to no event, and eventName returns nullptr for
  // them.
  kOnKeyPress = 11,
  kOnPaint = 16,
};

// The event's name, or nullptr for an unknown id.
inline const char* eventName(DISPID id) {
  // The names are string literals, so the caller must not free them. It must test for nullptr
  // before using the result as text, for example with id 10.
  switch (id) {
    case kOnActivate:
      return "OnActivate";
    case kOnClick:
      return "OnClick";
    case kOnCreate:
      return "OnCreate";
    case kOnEdited:
      return "OnEdited";
    case kOnDblClick:
      return "OnDblClick";
    case kOnDestroy:
      return "OnDestroy";
    case kOnDeactivate:
      return "OnDeactivate";
    case kOnChange:
      return "OnChange";
    case kOnEditing:
      return "OnEditing";
    case kOnKeyPress:
      return "OnKeyPress";
    case kOnPaint:
      return "OnPaint";
    default:
      return nullptr;
  }
}

}  // namespace pathshelf

// The dual interface: the IDispatch methods, then the members in this order.
struct IPathShelf : IDispatch {
  // Clients bound to the table call by position. The seven methods of IUnknown and IDispatch take
  // slots 0 to 6, so this one is slot 7; inserting, removing or moving a member shifts those after
  // it and breaks such clients. By the automation convention VARIANT_TRUE is -1, not 1.
  virtual HRESULT get_Visible(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Visible(VARIANT_BOOL value) = 0;
  virtual HRESULT get_AutoScroll(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_AutoScroll(VARIANT_BOOL value) = 0;
  virtual HRESULT get_AutoSize(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_AutoSize(VARIANT_BOOL value) = 0;
  virtual HRESULT get_AxBorderStyle(TxActiveFormBorderStyle* value) = 0;
  virtual HRESULT put_AxBorderStyle(TxActiveFormBorderStyle value) = 0;
  // By the COM rules a string returned through a BSTR pointer belongs to the caller, who frees it,
  // while a string passed in stays the caller's.
  virtual HRESULT get_Caption(BSTR* value) = 0;
  virtual HRESULT put_Caption(BSTR value) = 0;
  virtual HRESULT get_Color(LONG* value) = 0;
  virtual HRESULT put_Color(LONG value) = 0;
  // The form's font as a font object; putting a font object copies its
  // properties to the form's font.
  virtual HRESULT get_Font(IFontDisp** value) = 0;
  virtual HRESULT put_Font(IFontDisp* value) = 0;
  // Automation distinguishes assigning a value from assigning an object reference, so the font has
  // an entry for each; both go by the id kFont.
  virtual HRESULT putref_Font(IFontDisp* value) = 0;
  virtual HRESULT get_KeyPreview(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_KeyPreview(VARIANT_BOOL value) = 0;
  virtual HRESULT get_PixelsPerInch(int* value) = 0;
  virtual HRESULT put_PixelsPerInch(int value) = 0;
  virtual HRESULT get_PrintScale(TxPrintScale* value) = 0;
  virtual HRESULT put_PrintScale(TxPrintScale value) = 0;
  virtual HRESULT get_Scaled(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Scaled(VARIANT_BOOL value) = 0;
  // Read-only: the table has no put for it, and the same holds for VisibleDockClientCount.
  virtual HRESULT get_Active(VARIANT_BOOL* value) = 0;
  virtual HRESULT get_DropTarget(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DropTarget(VARIANT_BOOL value) = 0;
  virtual HRESULT get_HelpFile(BSTR* value) = 0;
  virtual HRESULT put_HelpFile(BSTR value) = 0;
  virtual HRESULT get_DoubleBuffered(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DoubleBuffered(VARIANT_BOOL value) = 0;
  virtual HRESULT get_VisibleDockClientCount(int* value) = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Cursor(short* value) = 0;
  virtual HRESULT put_Cursor(short value) = 0;
  virtual HRESULT AboutBox() = 0;
  virtual HRESULT get_SaveFile(BSTR* value) = 0;
  virtual HRESULT put_SaveFile(BSTR value) = 0;
  virtual HRESULT Init() = 0;
  // Write-only, like MsgFileSection, IniFile and IniFileSection: a client can set these but has no
  // get to read them back.
  virtual HRESULT put_MsgFile(BSTR value) = 0;
  virtual HRESULT put_MsgFileSection(BSTR value) = 0;
  virtual HRESULT get_ActFilePath(BSTR* value) = 0;
  virtual HRESULT put_ActFilePath(BSTR value) = 0;
  virtual HRESULT SaveFavorits() = 0;
  virtual HRESULT put_IniFile(BSTR value) = 0;
  virtual HRESULT put_IniFileSection(BSTR value) = 0;
  virtual HRESULT get_ShowHint(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ShowHint(VARIANT_BOOL value) = 0;
  virtual HRESULT ExternAddFavorit(BSTR path) = 0;
  virtual HRESULT get_CurFavor(int* value) = 0;
  virtual HRESULT put_CurFavor(int value) = 0;

 protected:
  // Protected, so deleting through an interface pointer does not compile; lifetime goes through
  // Release. A virtual destructor would also add entries to the method table.
  ~IPathShelf() = default;
};
