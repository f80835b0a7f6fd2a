/*
 * Hands the code of a caught fault to one shared reporter, if installed; CurrentExceptionCode
 * rethrows, so it must run inside a handler.
 */
#include "tabledriver/values/Guard.h"

#include "platform/win/Exceptions.h"

namespace {
ExceptionReporter reporter = nullptr;
}  // namespace

void SetExceptionReporter(ExceptionReporter r) { reporter = r; }

void ReportGuardedException(DWORD code) {
  if (reporter) reporter(code);
}

DWORD CurrentExceptionCode() {
  try {
    throw;
  } catch (const ov::StructuredException& e) {
    return e.code();
  } catch (...) {
    return kForeignExceptionCode;
  }
}
