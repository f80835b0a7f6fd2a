#include "framework/SysVarSave.h"

#include "platform/cad/ads/SysVars.h"

namespace {

// The variable's value in a buffer that frees what it holds; null when the
// variable cannot be read (result gets the host's code).
ov::ResBufPtr readVar(const char* name, int* result = nullptr) {
  ov::ResBufPtr rb(acutNewRb(RTNONE));
  const int rc = acedGetVar(name, rb.get());
  if (result) *result = rc;
  if (rc != RTNORM) return nullptr;
  return rb;
}

}  // namespace

bool getVarString(const char* name, std::string& text) {
  text.clear();
  const ov::ResBufPtr rb = readVar(name);
  if (!rb || rb->restype != RTSTR) return false;
  text = rb->resval.rstring ? rb->resval.rstring : "";
  return true;
}

short getVarShort(const char* name) {
  int result = RTNORM;
  const ov::ResBufPtr rb = readVar(name, &result);
  if (!rb) return static_cast<short>(result);
  if (rb->restype == RTSHORT) return rb->resval.rint;
  if (rb->restype == RTLONG) return static_cast<short>(rb->resval.rlong);
  return static_cast<short>(RTERROR);
}

double getVarReal(const char* name) {
  const ov::ResBufPtr rb = readVar(name);
  if (!rb || (rb->restype != RTREAL && rb->restype != RTANG)) return 0;
  return rb->resval.rreal;
}

bool getVarPoint2d(const char* name, double& x, double& y) {
  x = y = 0;
  const ov::ResBufPtr rb = readVar(name);
  if (!rb || rb->restype != RTPOINT) return false;
  x = rb->resval.rpoint[0];
  y = rb->resval.rpoint[1];
  return true;
}

int setVarShort(const char* name, short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  return acedSetVar(name, &rb);
}

cSysVarSave::cSysVarSave(const char* name, short value) : name_(name ? name : "") {
  save(RTSHORT);
  if (saved_) SetShort(value);
}

cSysVarSave::cSysVarSave(const char* name, double value) : name_(name ? name : "") {
  save(RTREAL);
  if (saved_) SetReal(value);
}

cSysVarSave::cSysVarSave(const char* name, const char* value) : name_(name ? name : "") {
  save(RTSTR);
  if (saved_) SetString(value);
}

cSysVarSave::~cSysVarSave() {
  if (saved_) acedSetVar(name_.c_str(), saved_.get());
}

void cSysVarSave::save(int type) {
  ov::ResBufPtr rb(acutNewRb(type));
  readResult_ = acedGetVar(name_.c_str(), rb.get());
  if (readResult_ == RTNORM) saved_ = std::move(rb);
}

int cSysVarSave::SetShort(short value) {
  if (!saved_) return RTERROR;
  return setVarShort(name_.c_str(), value);
}

int cSysVarSave::SetReal(double value) {
  if (!saved_) return RTERROR;
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  return acedSetVar(name_.c_str(), &rb);
}

int cSysVarSave::SetString(const char* value) {
  if (!saved_) return RTERROR;
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>(value ? value : "");
  return acedSetVar(name_.c_str(), &rb);
}
