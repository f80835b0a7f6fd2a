// Time as the operating system reports it, taken from ov::services() so tests
// can pin it. Sleep does not wait: it is recorded and moves the tick count on,
// so code that sleeps and then looks at the tick count sees the time pass.
#pragma once

#include "platform/win/WinTypes.h"

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;      // 1-12
  WORD wDayOfWeek = 0;  // 0 = Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};
using LPSYSTEMTIME = SYSTEMTIME*;

void GetLocalTime(LPSYSTEMTIME time);
// Coordinated universal time.
void GetSystemTime(LPSYSTEMTIME time);
// Milliseconds of the services' clock (wrapping at 2^32) plus all Sleep calls.
DWORD GetTickCount();
// The run-time library's short date of the local time, "MM/DD/YY" (8
// characters and a NUL) into a buffer of at least 9 bytes; the buffer.
char* _strdate(char* buffer);
// Recorded in the transcript ("Sleep 100"); returns at once.
void Sleep(DWORD milliseconds);
