#include "framework/LispCall.h"

#include <climits>

#include "platform/cad/app/Lisp.h"

namespace ov::fw {

LispCall::LispCall(std::string_view function) { text(function); }

LispCall& LispCall::text(std::string_view value) {
  resbuf* rb = acutNewRb(RTSTR);
  rbSetString(rb, std::string(value));
  if (tail_) {
    tail_->rbnext = rb;
  } else {
    args_.reset(rb);
  }
  tail_ = rb;
  return *this;
}

LispCall& LispCall::shortValue(int value) {
  resbuf* rb = acutNewRb(RTSHORT);
  rb->resval.rint = static_cast<short>(value);
  tail_->rbnext = rb;
  tail_ = rb;
  return *this;
}

LispCall& LispCall::real(double value) {
  resbuf* rb = acutNewRb(RTREAL);
  rb->resval.rreal = value;
  tail_->rbnext = rb;
  tail_ = rb;
  return *this;
}

LispCall& LispCall::longValue(std::int32_t value) {
  resbuf* rb = acutNewRb(RTLONG);
  rb->resval.rlong = value;
  tail_->rbnext = rb;
  tail_ = rb;
  return *this;
}

LispCall& LispCall::selectionSet(const ads_name name) {
  resbuf* rb = acutNewRb(RTPICKS);
  rb->resval.rlname[0] = name[0];
  rb->resval.rlname[1] = name[1];
  tail_->rbnext = rb;
  tail_ = rb;
  return *this;
}

int LispCall::invoke() {
  resbuf* result = nullptr;
  status_ = acedInvoke(args_.get(), &result);
  args_.reset();
  tail_ = nullptr;
  answer_.reset(result);
  next_ = result;
  return status_;
}

bool LispCall::nextText(std::string& out) {
  if (!next_ || next_->restype != RTSTR) return false;
  out = next_->resval.rstring ? next_->resval.rstring : "";
  next_ = next_->rbnext;
  return true;
}

bool LispCall::nextInt(std::int32_t& out) {
  if (!next_) return false;
  if (next_->restype == RTSHORT) {
    out = next_->resval.rint;
  } else if (next_->restype == RTLONG) {
    out = next_->resval.rlong;
  } else {
    return false;
  }
  next_ = next_->rbnext;
  return true;
}

bool LispCall::nextShort(short& out) {
  if (!next_) return false;
  if (next_->restype == RTLONG && (next_->resval.rlong < SHRT_MIN || next_->resval.rlong > SHRT_MAX))
    return false;
  std::int32_t value = 0;
  if (!nextInt(value)) return false;
  out = static_cast<short>(value);
  return true;
}

bool LispCall::nextReal(double& out) {
  if (!next_ || next_->restype != RTREAL) return false;
  out = next_->resval.rreal;
  next_ = next_->rbnext;
  return true;
}

bool LispCall::nextT() {
  if (!next_ || next_->restype != RTT) return false;
  next_ = next_->rbnext;
  return true;
}

}  // namespace ov::fw
