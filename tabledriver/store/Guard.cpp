/*
 * Rethrows the exception in flight to sort it by type, so it must be called from inside a catch
 * block.
 */
#include "tabledriver/store/Guard.h"

#include "platform/win/Exceptions.h"

DWORD CurrentExceptionCode() {
  try {
    throw;
  } catch (const ov::StructuredException& e) {
    return e.code();
  } catch (...) {
    return kForeignExceptionCode;
  }
}
