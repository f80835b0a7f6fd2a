// Classes registered in the registry: ProgIDs and class-id texts, and the
// class objects of in-process servers named there (a library exporting
// DllGetClassObject under CLSID\{...}\InprocServer32), which CoGetClassObject
// and CoCreateInstance use when no class object of the process serves a
// class.
#pragma once

#include "platform/win/Com.h"

constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (either case); CO_E_CLASSSTRING otherwise.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// The class id under HKEY_CLASSES_ROOT\<progId>\CLSID; CO_E_CLASSSTRING when missing.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

namespace ov {

// The class object of the in-process server registered for the class:
// REGDB_E_CLASSNOTREG when none is, CO_E_DLLNOTFOUND when its library does
// not load, CO_E_ERRORINDLL when it has no DllGetClassObject.
HRESULT getRegisteredClassObject(REFCLSID clsid, REFIID iid, void** object);

}  // namespace ov
