// The host calls' own helpers for texts crossing to the host: an argument
// or a chain in the host's form, and a chain the host answered in ANSI.
// Only the host call files include this.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

// Plain ASCII reads the same in both code pages; only other texts are
// converted (a TIN's million faces carry none).
inline bool is_ascii(const char* text) {
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) >= 0x80) return false;
  return true;
}

// A text argument that may be null in the host's form: a converted copy,
// or plain ASCII (most names) as it stands.
class WideArg {
 public:
  explicit WideArg(const char* ansi) : ansi_(ansi) {
    if (ansi && !is_ascii(ansi)) {
      text_ = ansi_to_wide(ansi);
      ansi_ = text_.c_str();
    }
  }
  const char* get() const { return ansi_; }

 private:
  const char* ansi_;
  std::string text_;
};

inline bool needs_conversion(const resbuf* rb) {
  return is_string_resbuf(rb) && rb->resval.rstring && !is_ascii(rb->resval.rstring);
}

// A chain as the host reads it, for one call: the caller's own chain when no
// text needs converting, otherwise a converted copy; the caller's chain stays
// as it is.
class WideList {
 public:
  explicit WideList(const resbuf* list) : list_(list) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (!needs_conversion(rb)) continue;
      copy_.reset(rbDuplicate(list));
      resbuf_list_to_wide(copy_.get());
      break;
    }
  }
  const resbuf* get() const { return copy_ ? copy_.get() : list_; }

 private:
  const resbuf* list_;
  ResBufPtr copy_;
};

inline WideList wide_copy(const resbuf* list) { return WideList(list); }

inline resbuf* answered_list(resbuf* list) {
  resbuf_list_to_ansi(list);
  return list;
}

// The same for extended data, whose texts stand only in groups 1000 to 1003
// (the application's name among them): the other groups of a chain read by
// the million, integers and reals, are passed over by their code alone.
inline resbuf* answered_xdata(resbuf* xdata) {
  for (resbuf* rb = xdata; rb; rb = rb->rbnext) {
    const int type = rb->restype;
    if (type > 1003 && type <= 1071) continue;
    if (type >= 1000) {
      // 1000 to 1003 always carry a text.
      const char* text = rb->resval.rstring;
      if (text && !is_ascii(text)) replace_chain_text(rb, wide_to_ansi(text));
      continue;
    }
    if (needs_conversion(rb)) replace_chain_text(rb, wide_to_ansi(rb->resval.rstring));
  }
  return xdata;
}

}  // namespace ov::terrain
