// Numbers as the user reads and types them: distances and angles in the
// host's unit modes, to text and back, and conversion between named units.
//
// Linear modes (LUNITS): 1 scientific "1.5500E+01", 2 decimal "15.5000",
// 3 engineering 1'-3.5000", 4 architectural 1'-3 1/2", 5 fractional "15 1/2".
// In modes 3 and 4 a drawing unit is an inch. Angular modes (AUNITS):
// 0 degrees "45.0", 1 degrees/minutes/seconds 45d30'15", 2 grads "50g",
// 3 radians "0.7854r", 4 surveyor's units N 45d30' E. Texts use '.' as the
// decimal point whatever the locale.
#pragma once

// The text of a distance. unit -1 takes LUNITS, prec -1 LUPREC (both from
// the current document's system variables). Zeros are suppressed as DIMZIN
// says: bit 4 leading and bit 8 trailing zeros of decimal numbers; the low
// two bits the zero feet and zero inches of modes 3 and 4 (0: both left out,
// 1: both kept, 2: zero feet kept, zero inches left out, 3: the reverse).
// str receives at most 132 bytes including the NUL. RTERROR for a mode or
// precision out of range, a value that is no finite number, or a text that
// would not fit.
int acdbRToS(double value, int unit, int prec, char* str);

// Reads a distance written in any of the linear forms (a decimal or
// scientific number, feet and inches with ' and ", fractions "2 1/2",
// "2-1/2", "1/2", a leading sign) whatever the mode; unit -1 takes LUNITS and
// must otherwise be 1 to 5. RTNORM and the value, or RTERROR leaving *v.
int acdbDisToF(const char* str, int unit, double* v);

// The text of an angle in radians. unit -1 takes AUNITS, prec -1 AUPREC. The
// angle is reduced to [0, 2π); ANGBASE and ANGDIR do not apply. Precision of
// mode 1 and 4: 0 degrees, 1-2 minutes, 3-4 seconds, 5-8 seconds with 1-4
// decimals. DIMZIN bits 4 and 8 apply to modes 0, 2 and 3.
int acdbAngToS(double rad, int unit, int prec, char* str);

// Reads an angle written in any angular form (45.5, 45d30'15", 50g, 0.79r,
// N 45d30' E, N, E, S, W); a bare number counts in the mode's unit (degrees
// for 0, 1 and 4). The result in radians, reduced to [0, 2π).
int acdbAngToF(const char* str, int unit, double* v);

// Converts between named units of the same kind (lengths: inch, foot, yard,
// mile, millimeter, meter, kilometer ... down to angstroms and up to parsecs;
// angles: degree, radian, grad), names in singular, plural or abbreviated
// form, letter case ignored. RTERROR for an unknown name or a pair of
// different kinds.
int acutCvUnit(double value, const char* oldunit, const char* newunit, double* result);
