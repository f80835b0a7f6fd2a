/*
 * Raising is an ordinary C++ throw, so catch clauses can receive it.
 */
#include "platform/win/Exceptions.h"

void RaiseException(DWORD code, DWORD, DWORD, const ULONG_PTR*) { throw ov::StructuredException(code); }
