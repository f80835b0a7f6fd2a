/*
 * Saves selected system variables on construction, sets working values, and puts the old ones back
 * in close, which the destructor calls too. Each flag decides alone whether its variable is
 * touched, and saved_ holds the originals by name, so restore passes over what was never saved.
 * The UNDO group, where asked for, opens after CMDECHO is set but before the other variables
 * change, and ends after they are back.
 */
#include "cityplan/SysVarGuard.h"

#include <cstring>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/HostCommands.h"

namespace ov::cityplan {

namespace {

ResBufPtr getVar(const char* name) {
  ResBufPtr value(acutNewRb(RTNONE));
  if (acedGetVar(name, value.get()) != RTNORM) return nullptr;
  return value;
}

int getShort(const char* name) {
  const ResBufPtr value = getVar(name);
  return value && value->restype == RTSHORT ? value->resval.rint : 0;
}

void setShort(const char* name, int value) {
  resbuf rb{nullptr, RTSHORT, {}};
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

void setReal(const char* name, double value) {
  resbuf rb{nullptr, RTREAL, {}};
  rb.resval.rreal = value;
  acedSetVar(name, &rb);
}

bool undoEnabled() { return (getShort("UNDOCTL") & 1) != 0; }

// The order in which the saved variables go back.
constexpr const char* kRestoreOrder[] = {
    "PLINETYPE", "PLINEWID", "ATTREQ",    "PLINEGEN",  "BLIPMODE", "HIGHLIGHT", "UCSICON",
    "AUNITS",    "LUNITS",   "ORTHOMODE", "OSMODE",    "SNAPMODE", "THICKNESS", "ELEVATION",
    "ANGDIR",    "HPBOUND",  "EXPERT",    "CELTSCALE", "SNAPSTYL", "SNAPANG",
};

}  // namespace

CityPlanSysVarGuard::CityPlanSysVarGuard(std::uint32_t flags) : flags_(flags) {
  if (flags_ & kNoLispResult) acedRetVoid();
  // CMDECHO goes first so that, with its flag set, the UNDO command below runs without echo.
  saveAndSet(kCmdEcho, "CMDECHO", 0);
  if ((flags_ & kUndoGroup) && undoEnabled()) {
    // Remembers success only, so close never ends a group this guard did not open.
    undoGroup_ = acedCommand(RTSTR, "_.UNDO", RTSTR, "_GROUP", RTNONE) == RTNORM;
  }
  saveAndSet(kPlineType, "PLINETYPE", 0);
  saveAndSet(kAttReq, "ATTREQ", 0);
  saveAndSet(kBlipMode, "BLIPMODE", 0);
  saveAndSet(kHighlight, "HIGHLIGHT", 0);
  saveAndSet(kUcsIcon, "UCSICON", 0);
  saveAndSet(kAUnits, "AUNITS", 0);
  saveAndSet(kOrthoMode, "ORTHOMODE", 0);
  saveAndSet(kOsMode, "OSMODE", 0);
  saveAndSet(kSnapMode, "SNAPMODE", 0);
  saveAndSet(kAngDir, "ANGDIR", 0);
  save(kPlineGen, "PLINEGEN");
  saveAndSet(kHpBound, "HPBOUND", 1);
  save(kLUnits, "LUNITS");
  save(kSnapStyl, "SNAPSTYL");
  saveAndSet(kExpert, "EXPERT", 2);
  saveAndSetReal(kSnapAng, "SNAPANG", 0.0);
  saveAndSetReal(kThickness, "THICKNESS", 0.0);
  saveAndSetReal(kPlineWid, "PLINEWID", 0.0);
  saveAndSetReal(kElevation, "ELEVATION", 0.0);
  saveAndSetReal(kCeltScale, "CELTSCALE", 1.0);
  save(kLayer, "CLAYER");
  save(kTextStyle, "TEXTSTYLE");
  save(kHpName, "HPNAME");
  if (getShort("HANDLES") == 0) {
    // Echo is switched off just for this command and put back, whether or not kCmdEcho is set.
    const ResBufPtr echo = getVar("CMDECHO");
    setShort("CMDECHO", 0);
    acedCommand(RTSTR, "_.HANDLES", RTSTR, "_ON", RTNONE);
    if (echo) acedSetVar("CMDECHO", echo.get());
  }
}

void CityPlanSysVarGuard::save(std::uint32_t flag, const char* name) {
  if (!(flags_ & flag)) return;
  if (ResBufPtr value = getVar(name)) saved_.push_back({name, std::move(value)});
}

void CityPlanSysVarGuard::saveAndSet(std::uint32_t flag, const char* name, int value) {
  // The test is needed here as well as in save, or the value would be set with no flag and no
  // saved original.
  if (!(flags_ & flag)) return;
  save(flag, name);
  setShort(name, value);
}

void CityPlanSysVarGuard::saveAndSetReal(std::uint32_t flag, const char* name, double value) {
  if (!(flags_ & flag)) return;
  save(flag, name);
  setReal(name, value);
}

const resbuf* CityPlanSysVarGuard::saved(const char* name) const {
  for (const Saved& s : saved_) {
    if (std::strcmp(s.name, name) == 0) return s.value.get();
  }
  return nullptr;
}

void CityPlanSysVarGuard::restore(const char* name) {
  if (const resbuf* value = saved(name)) acedSetVar(name, value);
}

void CityPlanSysVarGuard::close() {
  if (!open_) return;
  // Cleared first, so an explicit close and the destructor's later call restore just once.
  open_ = false;
  const ResBufPtr echo = getVar("CMDECHO");
  setShort("CMDECHO", 0);
  for (const char* name : kRestoreOrder) restore(name);
  if (const resbuf* layer = saved("CLAYER"); layer && layer->restype == RTSTR && layer->resval.rstring) {
    // _THAW and then _MAKE make the old layer current even if it was frozen or removed in between;
    // the empty string ends the LAYER command.
    acedCommand(RTSTR, "_.LAYER", RTSTR, "_THAW", RTSTR, layer->resval.rstring, RTSTR, "_MAKE", RTSTR,
                layer->resval.rstring, RTSTR, "", RTNONE);
  }
  restore("TEXTSTYLE");
  restore("HPNAME");
  if (undoGroup_) acedCommand(RTSTR, "_.UNDO", RTSTR, "_END", RTNONE);
  // Puts back the echo found on entry to close; the value saved by the constructor, if there is
  // one, follows and wins.
  if (echo) acedSetVar("CMDECHO", echo.get());
  restore("CMDECHO");
}

}  // namespace ov::cityplan
