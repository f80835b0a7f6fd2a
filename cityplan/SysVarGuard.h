// The guard every command of the module opens: it saves the system variables
// its flags select, sets the command's values, opens an UNDO group, and puts
// everything back when it closes, on every way out of the command (errors and
// exceptions included).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::cityplan {

class CityPlanSysVarGuard {
 public:
  enum Flags : std::uint32_t {
    kLayer = 0x01,
    kCmdEcho = 0x02,
    kBlipMode = 0x04,
    kHighlight = 0x08,
    kUcsIcon = 0x10,
    kAUnits = 0x20,
    kLUnits = 0x40,
    kOrthoMode = 0x80,
    kOsMode = 0x100,
    kSnapMode = 0x200,
    kThickness = 0x400,
    kElevation = 0x800,
    kAngDir = 0x1000,
    kUndoGroup = 0x8000,
    kNoLispResult = 0x10000,
    kExpert = 0x20000,
    kPlineWid = 0x40000,
    kPlineGen = 0x80000,
    kAttReq = 0x100000,
    kCeltScale = 0x200000,
    kTextStyle = 0x400000,
    kPlineType = 0x800000,
    kSnapStyl = 0x1000000,
    kHpBound = 0x2000000,
    kHpName = 0x4000000,
    kSnapAng = 0x8000000,
  };
  // The flag words in use: the display filters and the two main commands.
  static constexpr std::uint32_t kFilterCommands = 0x10000;
  static constexpr std::uint32_t kConversionCommands = 0xF9007;

  explicit CityPlanSysVarGuard(std::uint32_t flags);
  ~CityPlanSysVarGuard() { close(); }
  CityPlanSysVarGuard(const CityPlanSysVarGuard&) = delete;
  CityPlanSysVarGuard& operator=(const CityPlanSysVarGuard&) = delete;

  // Restores (once).
  void close();

 private:
  struct Saved {
    const char* name;
    ResBufPtr value;
  };
  void save(std::uint32_t flag, const char* name);
  void saveAndSet(std::uint32_t flag, const char* name, int value);
  void saveAndSetReal(std::uint32_t flag, const char* name, double value);
  void restore(const char* name);
  const resbuf* saved(const char* name) const;

  std::uint32_t flags_;
  std::vector<Saved> saved_;
  bool undoGroup_ = false;
  bool open_ = true;
};

}  // namespace ov::cityplan
