// One call of a LISP function through the host's invoke interface: the
// argument list (function name first, then texts, shorts, reals and longs),
// the call, and reading the answer element by element.
//
// The host's LISP has one integer type and hands integers back as a short
// or a long by size, so an integer element reads as either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cad/ads/ResBuf.h"

namespace ov::fw {

class LispCall {
 public:
  explicit LispCall(std::string_view function);
  LispCall(const LispCall&) = delete;
  LispCall& operator=(const LispCall&) = delete;

  LispCall& text(std::string_view value);
  LispCall& shortValue(int value);
  LispCall& real(double value);
  LispCall& longValue(std::int32_t value);
  LispCall& selectionSet(const ads_name name);

  // Calls the function; the host's result code (RTNORM when it ran). The
  // argument list is released, the answer kept for reading.
  int invoke();
  int status() const { return status_; }

  // True when the call ran and answered anything (nil included).
  bool answered() const { return status_ == RTNORM && answer_ != nullptr; }
  const resbuf* answer() const { return answer_.get(); }

  // Reading in order: each takes the next element when it has the kind
  // asked for and answers true; otherwise nothing is taken and it answers false.
  bool nextText(std::string& out);
  bool nextShort(short& out);
  bool nextInt(std::int32_t& out);
  bool nextReal(double& out);
  // The symbol T.
  bool nextT();
  bool atEnd() const { return next_ == nullptr; }

 private:
  ResBufPtr args_;
  resbuf* tail_ = nullptr;
  ResBufPtr answer_;
  const resbuf* next_ = nullptr;
  int status_ = RTERROR;
};

}  // namespace ov::fw
