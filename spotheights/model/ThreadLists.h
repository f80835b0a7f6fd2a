// Scratch lists a call keeps on its thread from one call to the next.
#pragma once

// Lends a call the lists its thread kept from the call before, which the
// call empties itself: memory touched once serves every later call instead
// of being touched anew by each. A call made while another holds them (a
// reactor's nested call) gets lists of its own.
template <typename Lists>
class ThreadLists {
 public:
  ThreadLists() : lists_(kept().busy ? own_ : kept().lists) {
    if (&lists_ != &own_) kept().busy = true;
  }
  ~ThreadLists() {
    if (&lists_ != &own_) kept().busy = false;
  }
  ThreadLists(const ThreadLists&) = delete;
  ThreadLists& operator=(const ThreadLists&) = delete;

  Lists& operator*() { return lists_; }

 private:
  struct Kept {
    Lists lists;
    bool busy = false;
  };
  static Kept& kept() {
    thread_local Kept k;
    return k;
  }

  Lists own_;  // made before lists_, which may name it
  Lists& lists_;
};
