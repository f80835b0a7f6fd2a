// Injectable services: the clock, random numbers, GUIDs and the folders the
// platform uses. Every stand-in takes time, randomness and folders from here
// so tests can pin them and runs are repeatable.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace ov {

using Guid = std::array<std::uint8_t, 16>;

struct LocalTime {
  int year, month, day;  // month 1-12
  int hour, minute, second, millisecond;
  int dayOfWeek;  // 0 = Sunday
};

class Services {
 public:
  using ClockFn = std::function<std::chrono::system_clock::time_point()>;
  using GuidFn = std::function<Guid()>;

  // Current time (UTC) and the local time the platform reports.
  std::chrono::system_clock::time_point now() const { return clock_(); }
  LocalTime localTime() const;
  // Minutes east of UTC used for local time; by default the process's zone.
  int utcOffsetMinutes() const;

  // Uniform random numbers from the injectable generator.
  std::uint32_t random();
  void seedRandom(std::uint32_t seed);

  Guid newGuid() { return guid_(); }

  // The temp folder (with trailing '/') and the host's home folder (no trailing '/').
  const std::string& tempDir() const { return tempDir_; }
  const std::string& homeDir() const { return homeDir_; }

  void setClock(ClockFn clock) { clock_ = std::move(clock); }
  void setFixedTime(std::chrono::system_clock::time_point t);
  void setUtcOffsetMinutes(int minutes) {
    utcOffset_ = minutes;
    hasUtcOffset_ = true;
  }
  void setGuidSource(GuidFn fn) { guid_ = std::move(fn); }
  void setTempDir(std::string dir);
  void setHomeDir(std::string dir);

  // Back to the process defaults (system clock, random seeding, $TMPDIR,
  // $OV_HOME or ~/.ovhortavo).
  void reset();

  Services() { reset(); }

 private:
  ClockFn clock_;
  GuidFn guid_;
  std::uint64_t randomState_ = 0;
  int utcOffset_ = 0;
  bool hasUtcOffset_ = false;
  std::string tempDir_;
  std::string homeDir_;
};

Services& services();

// Formats a GUID as the platform does: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
// with the first three groups read little-endian from the bytes.
std::string formatGuid(const Guid& g);

}  // namespace ov
