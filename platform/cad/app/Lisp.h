// LISP functions of modules: definition (acedDefun/acedUndef), binding a C++
// function to a code (acedRegFunc), the call's code, arguments and result
// (acedGetFunCode, acedGetArgs, acedRet...), and calling any LISP function
// by name (acedInvoke).
//
// Definitions belong to a document: each drawing has its own function table,
// and acedDefun defines into the drawing the host is talking about (the one
// a kLoadDwgMsg is being sent for, otherwise the current one). Names are
// matched without regard to case; a later definition of a name replaces the
// earlier one. A call runs the C++ function bound to the definition's code
// when there is one, otherwise the owning module gets kInvkSubrMsg. A
// function's result is what its last acedRet... set: nil when none was set.
#pragma once

#include "platform/cad/ads/ResBuf.h"

int acedDefun(const char* sname, int funcno);
int acedUndef(const char* sname, int funcno);
int acedRegFunc(int (*fhdl)(), int fcode);
// The code of the function being called (RTERROR outside a call).
int acedGetFunCode();
// The arguments of the call (owned by the host, valid during the call).
struct resbuf* acedGetArgs();

int acedRetVoid();
int acedRetNil();
int acedRetT();
int acedRetInt(int ival);
int acedRetReal(ads_real rval);
int acedRetStr(const char* s);
int acedRetPoint(const ads_point pt);
// The chain is copied and returned as a list of its elements.
int acedRetList(const struct resbuf* rbuf);
// type RTENAME or RTPICKS.
int acedRetName(const ads_name aname, int type);
// One value: the first buffer of the chain (copied).
int acedRetVal(const struct resbuf* rbuf);

// Calls a LISP function: args starts with its name (RTSTR), the arguments
// follow. *result receives the answer (caller frees): a list's elements one
// after the other, a single buffer for an atom, RTNIL for nil, nullptr for
// no value. RTNORM, or RTERROR when there is no such function or it failed.
int acedInvoke(const struct resbuf* args, struct resbuf** result);
