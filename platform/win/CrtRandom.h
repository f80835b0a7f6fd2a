// The C run-time library's pseudo-random generator as the original
// platform's run-time has it: a linear congruential generator whose state
// starts at 1 (as if srand(1) had run) and whose results are 15-bit values
// 0 to 32767. Code that relies on its exact sequence (reproducible "random"
// data) takes it from here instead of the host C library, whose generator
// and range differ. One state for the process, as the run-time keeps it.
#pragma once

namespace ov::crt {

// Largest value rand() answers.
inline constexpr int kRandMax = 0x7fff;

// The next value of the sequence, 0 to kRandMax.
int rand();
// Restarts the sequence; srand(1) gives the sequence of a program that
// never seeds.
void srand(unsigned int seed);

}  // namespace ov::crt
