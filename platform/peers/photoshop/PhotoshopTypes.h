// What the graphics program publishes for automation: the class and
// interface ids of its two object models, the interfaces of the older one
// (the control model, called through its own vtables), and the four-character
// codes that name its events, keys, classes, enumerations, units and, in the
// dispatch model, the dispatch ids of its methods.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/Com.h"

namespace ov::photoshop {

// A four-character code: the first character in the most significant byte;
// shorter codes are filled up with spaces, which belong to the code.
constexpr std::int32_t code(const char (&text)[5]) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])));
}

// The code as its four characters.
std::string codeText(std::int32_t value);

// --- Dispatch model ----------------------------------------------------------
constexpr CLSID CLSID_DispatchApplication{
    0x16AA0B9E, 0x79AC, 0x43B5, {0x86, 0xCA, 0xAB, 0x96, 0x1F, 0xBE, 0xED, 0x5F}};
constexpr IID IID_DispatchApplication{
    0x5DE90358, 0x4D0B, 0x4FA1, {0xBA, 0x3E, 0xC9, 0x1B, 0xBA, 0x86, 0x3F, 0x32}};
constexpr CLSID CLSID_DispatchDescriptor{
    0x817C4CED, 0xC2E7, 0x4CE6, {0x83, 0x9B, 0x81, 0x29, 0x40, 0xE4, 0x12, 0xB4}};
constexpr IID IID_DispatchDescriptor{
    0x70A60330, 0xE866, 0x46AA, {0xA7, 0x15, 0xAB, 0xF4, 0x18, 0xC4, 0x14, 0x53}};
constexpr CLSID CLSID_DispatchReference{
    0xA7C190CF, 0x534E, 0x4D85, {0xA8, 0x44, 0x72, 0x67, 0x62, 0xF0, 0xFA, 0xFC}};
constexpr IID IID_DispatchReference{
    0xDFF407C7, 0x3BCC, 0x45AC, {0xB6, 0xCC, 0xEE, 0x6D, 0x52, 0x03, 0x2D, 0x85}};

// --- Control model -----------------------------------------------------------
constexpr CLSID CLSID_ControlApplication{
    0x6DECC242, 0x87EF, 0x11CF, {0x86, 0xB4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr IID IID_ControlApplication{
    0x9414F179, 0xC905, 0x11D1, {0x92, 0xCC, 0x00, 0x60, 0x08, 0x08, 0xFC, 0x44}};
constexpr IID IID_ActionControl{0x38FB4290, 0x9DF6, 0x11D1, {0xB0, 0x32, 0x00, 0xC0, 0x4F, 0xD7, 0xEC, 0x47}};
constexpr IID IID_ActionDescriptor{
    0x7CA9DE40, 0x9EB3, 0x11D1, {0xB0, 0x33, 0x00, 0xC0, 0x4F, 0xD7, 0xEC, 0x47}};
constexpr IID IID_ActionReference{
    0xB249C0B1, 0xA004, 0x11D1, {0xB0, 0x36, 0x00, 0xC0, 0x4F, 0xD7, 0xEC, 0x47}};

struct IActionReference : IUnknown {
  virtual HRESULT PutProperty(LONG classCode, LONG key) = 0;
  virtual HRESULT PutEnumerated(LONG classCode, LONG type, LONG value) = 0;
  virtual HRESULT PutIdentifier(LONG classCode, LONG number) = 0;

 protected:
  ~IActionReference() = default;
};

// The descriptor lists two object-put operations: PutObject with its getter,
// then PutGlobalObject. Answers come back through out-parameters.
struct IActionDescriptor : IUnknown {
  virtual HRESULT Clear() = 0;
  virtual HRESULT HasKey(LONG key, LONG* has) = 0;
  virtual HRESULT GetInteger(LONG key, LONG* value) = 0;
  virtual HRESULT GetString(LONG key, BSTR* value) = 0;
  virtual HRESULT PutInteger(LONG key, LONG value) = 0;
  virtual HRESULT PutDouble(LONG key, double value) = 0;
  virtual HRESULT PutUnitDouble(LONG key, LONG unit, double value) = 0;
  virtual HRESULT PutString(LONG key, BSTR value) = 0;
  virtual HRESULT PutPath(LONG key, BSTR path) = 0;
  virtual HRESULT PutBoolean(LONG key, LONG value) = 0;
  virtual HRESULT PutEnumerated(LONG key, LONG type, LONG value) = 0;
  virtual HRESULT PutClass(LONG key, LONG classCode) = 0;
  virtual HRESULT PutObject(LONG key, LONG classCode, IActionDescriptor* value) = 0;
  virtual HRESULT GetObject(LONG key, LONG* classCode, IActionDescriptor** value) = 0;
  virtual HRESULT PutGlobalObject(LONG key, LONG classCode, IActionDescriptor* value) = 0;
  virtual HRESULT PutReference(LONG key, IActionReference* value) = 0;

 protected:
  ~IActionDescriptor() = default;
};

struct IActionControl : IUnknown {
  // result is null when the event answers nothing.
  virtual HRESULT Play(LONG event, IActionDescriptor* descriptor, LONG dialogMode,
                       IActionDescriptor** result) = 0;
  virtual HRESULT GetActionProperty(IActionReference* reference, IActionDescriptor** result) = 0;

 protected:
  ~IActionControl() = default;
};

struct IControlApplication : IUnknown {
  virtual HRESULT MakeDescriptor(IActionDescriptor** descriptor) = 0;
  virtual HRESULT MakeReference(IActionReference** reference) = 0;
  virtual HRESULT MakeControlObject(IActionControl** control) = 0;
  virtual HRESULT Quit() = 0;

 protected:
  ~IControlApplication() = default;
};

}  // namespace ov::photoshop
