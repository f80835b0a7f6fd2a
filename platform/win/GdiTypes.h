// Handle kinds of the graphics device interface and of menus, icons and
// image lists: distinct pointer types, as on the real platform. HGDIOBJ takes
// any GDI object handle.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

using ULONG_PTR = std::uintptr_t;
using LPINT = int*;

struct HDC__;
using HDC = HDC__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HMENU__;
using HMENU = HMENU__*;
struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;
using HGDIOBJ = void*;
