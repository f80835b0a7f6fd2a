// Per-user data protection: CryptProtectData seals bytes so that only the
// same user can open them again with CryptUnprotectData. Here the user's
// key is a random 256-bit key in a file of the host's home folder readable
// by the user alone (created on first use); the blob is sealed with
// AES-256-GCM, so a changed byte or another user's key is refused.
#pragma once

#include "platform/win/WinTypes.h"

struct DATA_BLOB {
  DWORD cbData = 0;
  BYTE* pbData = nullptr;
};
using HLOCAL = void*;

constexpr DWORD CRYPTPROTECT_UI_FORBIDDEN = 0x1;

// Seals in into out (out->pbData freed with LocalFree). The description
// and the optional entropy are bound to the blob; the entropy must be given
// again to open it. FALSE with GetLastError on failure.
BOOL CryptProtectData(const DATA_BLOB* in, const char* description, const DATA_BLOB* entropy, void* reserved,
                      void* prompt, DWORD flags, DATA_BLOB* out);
// Opens a blob of CryptProtectData; the description when asked for
// (freed with LocalFree). FALSE (ERROR_INVALID_DATA) for a blob that is
// damaged, not sealed with this user's key or with other entropy.
BOOL CryptUnprotectData(const DATA_BLOB* in, char** description, const DATA_BLOB* entropy, void* reserved,
                        void* prompt, DWORD flags, DATA_BLOB* out);
// Frees memory the functions above handed out; nullptr on success.
HLOCAL LocalFree(HLOCAL memory);
