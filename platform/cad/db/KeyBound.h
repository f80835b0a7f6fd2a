// The greatest key a list has held, in the order of length first and then
// letters without regard to case, kept while every key is plain ASCII. Keys
// mostly come in that order (rows "Zeile 9", "Zeile 10", ...; applications
// "APP0", "APP1", ...), and a key beyond the greatest is known to be new
// without a look-up, which in a list of a million visits memory outside the
// cache. Equal keys without regard to case have one length when both are
// ASCII; other keys answer nothing (the caller looks them up).
#pragma once

#include <string>
#include <string_view>

namespace ov::db {

class KeyBound {
 public:
  // As if no key had been held.
  void reset() {
    std::string().swap(greatest_);
    ascii_ = true;
  }
  // A key the list now holds.
  void note(std::string_view key);
  // True when key is certainly none of the keys held since the last reset.
  bool beyond(std::string_view key) const;
  // A key the list now holds, of which beyond() answered true with no key
  // noted since: it is the greatest, without comparing it again.
  void noteBeyond(std::string_view key) { greatest_.assign(key); }
  // A key the list now holds, of which beyond() answered false with no key
  // noted since: it is not the greatest, and only a key in other letters
  // changes what is known. Spares comparing it with the greatest again.
  void noteNotBeyond(std::string_view key);

 private:
  void forget();

  std::string greatest_;
  bool ascii_ = true;
};

}  // namespace ov::db
