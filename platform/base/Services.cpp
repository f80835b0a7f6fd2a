/*
 * Provides the defaults behind the injectable clock, random numbers, GUIDs and folders. The
 * constructor calls reset(), so the instance from services() works without setup; each setter then
 * replaces one default until the next reset(). Local time is computed from now() and the UTC
 * offset, so pinning both makes it repeatable. The random state and the GUID source are separate:
 * seeding one does not fix the other.
 */
#include "platform/base/Services.h"

#include <cstdlib>
#include <ctime>
#include <random>

namespace ov {

namespace {

// splitmix64: small, fast, and good enough for test data and GUIDs.
std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// An empty name becomes "/".
std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The size check keeps the root: "/tmp//" becomes "/tmp", but "/" stays "/".
std::string withoutSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

void Services::reset() {
  clock_ = [] { return std::chrono::system_clock::now(); };
  std::random_device rd;
  randomState_ = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  guid_ = [] {
    static std::random_device rd;
    // Four bytes of each draw: a draw costs far more than splitting it.
    Guid g;
    // The low byte goes first: a draw of 0x11223344 is stored as 44 33 22 11.
    for (std::size_t i = 0; i < g.size(); i += 4) {
      const std::uint32_t bits = static_cast<std::uint32_t>(rd());
      for (std::size_t k = 0; k < 4; ++k) g[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    // formatGuid prints byte 7 before byte 6, so the 4 set here leads the third group.
    g[7] = static_cast<std::uint8_t>((g[7] & 0x0F) | 0x40);  // version 4
    g[8] = static_cast<std::uint8_t>((g[8] & 0x3F) | 0x80);  // variant
    return g;
  };
  // Clearing the flag is enough, since utcOffset_ is read only while it is set.
  hasUtcOffset_ = false;
  const char* tmp = std::getenv("TMPDIR");
  tempDir_ = withSlash(tmp && *tmp ? tmp : "/tmp");
  const char* ovHome = std::getenv("OV_HOME");
  const char* home = std::getenv("HOME");
  if (ovHome && *ovHome)
    homeDir_ = withoutSlash(ovHome);
  else
    homeDir_ = std::string(home && *home ? home : "/tmp") + "/.ovhortavo";
}

void Services::setFixedTime(std::chrono::system_clock::time_point t) {
  clock_ = [t] { return t; };
}

void Services::setTempDir(std::string dir) { tempDir_ = withSlash(std::move(dir)); }
void Services::setHomeDir(std::string dir) { homeDir_ = withoutSlash(std::move(dir)); }

int Services::utcOffsetMinutes() const {
  if (hasUtcOffset_) return utcOffset_;
  // The zone is asked at the injected time, so a pinned summer date gets its summer offset.
  const std::time_t t = std::chrono::system_clock::to_time_t(now());
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

LocalTime Services::localTime() const {
  // The offset is added first and the sum read as UTC, so the process's zone is not applied again:
  // 23:30 UTC with 120 minutes gives 01:30 on the next day.
  const auto t = now() + std::chrono::minutes(utcOffsetMinutes());
  const auto secs = std::chrono::time_point_cast<std::chrono::seconds>(t);
  const std::time_t tt = std::chrono::system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - secs).count();
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,           tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     static_cast<int>(ms), tm.tm_wday};
}

std::uint32_t Services::random() { return static_cast<std::uint32_t>(splitmix(randomState_) >> 32); }

void Services::seedRandom(std::uint32_t seed) { randomState_ = seed; }

Services& services() {
  static Services instance;
  return instance;
}

std::string formatGuid(const Guid& g) {
  // Written digit by digit into place: a drawing's writer makes two names
  // of a GUID per spot height, and the general formatting cost more than
  // the rest of making the name.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Byte positions in print order, -1 standing for a dash: bytes 33 22 11 00 come out as 00112233.
  static constexpr int kOrder[] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11, 12, 13, 14, 15};
  // 32 digits, 4 dashes and 2 braces; there is no terminator, so the length is passed on below.
  char text[38];
  std::size_t n = 0;
  text[n++] = '{';
  for (const int at : kOrder) {
    if (at < 0) {
      text[n++] = '-';
      continue;
    }
    text[n++] = kDigits[g[static_cast<std::size_t>(at)] >> 4];
    text[n++] = kDigits[g[static_cast<std::size_t>(at)] & 0x0F];
  }
  text[n++] = '}';
  return std::string(text, n);
}

}  // namespace ov
