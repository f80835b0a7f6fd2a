#include "platform/win/Time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/base/Services.h"
#include "platform/base/Transcript.h"

namespace {

std::uint64_t sleptMilliseconds = 0;

}  // namespace

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  const ov::LocalTime t = ov::services().localTime();
  time->wYear = static_cast<WORD>(t.year);
  time->wMonth = static_cast<WORD>(t.month);
  time->wDayOfWeek = static_cast<WORD>(t.dayOfWeek);
  time->wDay = static_cast<WORD>(t.day);
  time->wHour = static_cast<WORD>(t.hour);
  time->wMinute = static_cast<WORD>(t.minute);
  time->wSecond = static_cast<WORD>(t.second);
  time->wMilliseconds = static_cast<WORD>(t.millisecond);
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (!time) return;
  const auto now = ov::services().now();
  const auto secs = std::chrono::time_point_cast<std::chrono::seconds>(now);
  const std::time_t tt = std::chrono::system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  time->wYear = static_cast<WORD>(tm.tm_year + 1900);
  time->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  time->wDay = static_cast<WORD>(tm.tm_mday);
  time->wHour = static_cast<WORD>(tm.tm_hour);
  time->wMinute = static_cast<WORD>(tm.tm_min);
  time->wSecond = static_cast<WORD>(tm.tm_sec);
  time->wMilliseconds =
      static_cast<WORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now - secs).count());
}

char* _strdate(char* buffer) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  std::snprintf(buffer, 9, "%02u/%02u/%02u", static_cast<unsigned>(t.wMonth) % 100u,
                static_cast<unsigned>(t.wDay) % 100u, static_cast<unsigned>(t.wYear) % 100u);
  return buffer;
}

DWORD GetTickCount() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(ov::services().now().time_since_epoch());
  return static_cast<DWORD>(static_cast<std::uint64_t>(ms.count()) + sleptMilliseconds);
}

void Sleep(DWORD milliseconds) {
  sleptMilliseconds += milliseconds;
  ov::transcript().record(ov::TranscriptKind::Call, "Sleep " + std::to_string(milliseconds));
}
