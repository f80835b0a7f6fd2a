// The guard around exports and helpers that must not let a fault escape:
// a caught fault is reported once (ReportException) and the function
// answers its failure value. Faults here are C++ exceptions; a platform
// exception carries its Windows exception code, anything else reports a
// code outside the name table. Hardware faults are not caught.
#pragma once

#include <exception>
#include <utility>

#include "platform/win/WinTypes.h"

// The code reported for a fault that carries none (the code of a C++
// exception on the original platform; outside the name table).
constexpr DWORD kForeignExceptionCode = 0xE06D7363;

// Reports a fault (KbxSystem.h).
void ReportException(DWORD code);

// The exception code of the fault being handled.
DWORD CurrentExceptionCode();

// A seam for the tests of the guards: the driver's version does nothing. The
// driver's test build links one of its own in its place (a link seam), which
// raises the fault its tests ask for inside the named guarded function.
void InjectFaultIfRequested(const char* guardedName);

template <typename Result, typename Body>
Result Guarded(const char* name, Result failure, Body&& body) {
  try {
    InjectFaultIfRequested(name);
    return std::forward<Body>(body)();
  } catch (...) {
    ReportException(CurrentExceptionCode());
  }
  return failure;
}

template <typename Body>
void GuardedVoid(const char* name, Body&& body) {
  try {
    InjectFaultIfRequested(name);
    std::forward<Body>(body)();
  } catch (...) {
    ReportException(CurrentExceptionCode());
  }
}
