// User input at the command line: acedInitGet and the acedGet... functions,
// with the host's rules.
//
// - acedInitGet sets the restriction bits and the keyword list for the next
//   input call only.
// - Enter answers RTNONE, unless RSG_NONULL forbids it: then the prompt is
//   asked again, or, with RSG_OTHER also set, the call answers RTSTR with an
//   empty input text (the empty line counts as arbitrary input).
// - A keyword of the list answers RTKWORD; acedGetInput gives its global
//   form. With RSG_OTHER any text that is not a valid answer answers RTKWORD
//   too, with the text as typed.
// - Invalid input prints the host's message ("Requires an integer value.")
//   and asks again; Escape ("^C" in a script) answers RTCAN.
// - Points are typed "x,y[,z]", "@dx,dy[,dz]", "d<a" or "@d<a" (distances and
//   angles in the current units; two coordinates take ELEVATION as z), or
//   picked. acedGetPoint and acedGetCorner set LASTPOINT.
// - Angles: acedGetOrient answers the direction counter-clockwise from east;
//   acedGetAngle counter-clockwise from ANGBASE. Typed angles follow ANGBASE
//   and ANGDIR.
#pragma once

#include <cstddef>
#include <string>

#include "platform/cad/ads/ResBuf.h"

constexpr int RSG_NONULL = 0x0001;
constexpr int RSG_NOZERO = 0x0002;
constexpr int RSG_NONEG = 0x0004;
constexpr int RSG_NOLIM = 0x0008;
constexpr int RSG_GETZ = 0x0010;
constexpr int RSG_DASH = 0x0020;
constexpr int RSG_2D = 0x0040;
constexpr int RSG_OTHER = 0x0080;
constexpr int RSG_DDISTFIRST = 0x0100;
constexpr int RSG_TRACKUCS = 0x0200;
constexpr int RSG_NOORTHOZ = 0x0400;
constexpr int RSG_NOOSNAP = 0x0800;
constexpr int RSG_NODDIST = 0x1000;

// Result strings of acedGetString/GetKword/GetInput without a size hold
// up to this many characters plus the terminating zero.
constexpr std::size_t kAdsMaxInput = 132;

int acedInitGet(int val, const char* kwl);

int acedGetPoint(const ads_point pt, const char* prompt, ads_point result);
int acedGetCorner(const ads_point pt, const char* prompt, ads_point result);
int acedGetDist(const ads_point pt, const char* prompt, ads_real* result);
int acedGetAngle(const ads_point pt, const char* prompt, ads_real* result);
int acedGetOrient(const ads_point pt, const char* prompt, ads_real* result);
int acedGetReal(const char* prompt, ads_real* result);
int acedGetInt(const char* prompt, int* result);
// cronly != 0: blanks belong to the answer, only Enter ends it. A longer
// answer than the buffer holds is cut and answers RTINPUTTRUNCATED.
int acedGetString(int cronly, const char* prompt, char* result);
int acedGetString(int cronly, const char* prompt, char* result, std::size_t bufLen);
int acedGetKword(const char* prompt, char* result);
int acedGetKword(const char* prompt, char* result, std::size_t bufLen);
// The keyword (global form) or arbitrary text of the last RTKWORD/RTSTR answer.
int acedGetInput(char* str);
int acedGetInput(char* str, std::size_t bufLen);

// 1 when the user pressed Escape (a "^C" waiting in the script is taken).
int acedUsrBrk();

namespace ov {

// The restriction bits and keyword list set by acedInitGet and not yet used
// (jigs and drags take them too). Taking them clears them.
struct InitGetState {
  int flags = 0;
  std::string keywords;
};
InitGetState takeInitGet();
// Stores the text acedGetInput answers next.
void setLastInput(const std::string& text);

}  // namespace ov
