// Movable global memory blocks, the form in which the clipboard hands data
// over: allocate, lock to get the bytes, unlock, and free (or hand the block
// to the clipboard, which then owns it).
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

using HGLOBAL = HANDLE;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// nullptr when size is 0 or the memory cannot be had. The bytes are zeroed.
HGLOBAL GlobalAlloc(UINT flags, std::size_t size);
// nullptr for a handle that is not a live block.
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// nullptr on success; the handle itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL block);

namespace ov {
// True for a handle GlobalAlloc gave out and nobody freed yet.
bool isGlobalBlock(HGLOBAL block);
}  // namespace ov
