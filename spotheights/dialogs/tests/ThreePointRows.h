// The accepted three-point codes as the state table writes them, one row
// each: the code, its fields XY1 Z1 XY2 Z2 XY3 Z3 slope12 IR1 slope23 IR2
// collinear, and the pictures of the arrow buttons Z1Z2 and Z2Z3.
#pragma once

namespace three_point_rows {

// Field values: none (a dash or 00), open, closed; locks on and off.
enum V : unsigned { N = 0, O = 1, C = 2, On = 1, Off = 2 };
// Arrow pictures: left, right, line; unchanged; the coupling click.
enum A { L = 0, R = 1, Ln = 2, U = -1, K = -2 };

struct Row {
  unsigned code;
  unsigned xy1, z1, xy2, z2, xy3, z3, slope12, ir1, slope23, ir2, collinear;
  int z1z2, z2z3;
};

inline const Row kRows[] = {
    {0x0252A5, O, O, C, C, O, O, C, N, C, N, N, L, R},
    {0x0252A6, O, C, C, C, O, O, C, N, C, N, N, L, R},
    {0x0252AA, C, C, C, C, O, O, C, N, C, N, N, Ln, R},
    {0x0255A9, C, O, C, C, O, O, O, On, C, N, N, L, R},
    {0x0259A9, C, O, C, C, O, O, O, Off, C, N, N, L, R},
    {0x026266, O, C, O, C, O, C, C, N, C, N, N, Ln, Ln},
    {0x0262A5, O, O, C, C, O, C, C, N, C, N, N, L, R},
    {0x0262A6, O, C, C, C, O, C, C, N, C, N, N, L, R},
    {0x0262AA, C, C, C, C, O, C, C, N, C, N, N, Ln, R},
    {0x0265A9, C, O, C, C, O, C, O, On, C, N, N, L, R},
    {0x0269A9, C, O, C, C, O, C, O, Off, C, N, N, L, R},
    {0x029299, C, O, C, O, C, O, C, N, C, N, N, Ln, Ln},
    {0x02959A, C, C, C, O, C, O, O, On, C, N, N, R, Ln},
    {0x02999A, C, C, C, O, C, O, O, Off, C, N, N, R, Ln},
    {0x02A25A, C, C, O, O, C, C, C, N, C, N, N, R, L},
    {0x02A26A, C, C, O, C, C, C, C, N, C, N, N, R, L},
    {0x02A2A5, O, O, C, C, C, C, C, N, C, N, N, L, Ln},
    {0x02A2A6, O, C, C, C, C, C, C, N, C, N, N, L, Ln},
    {0x02A2AA, C, C, C, C, C, C, C, N, C, N, N, Ln, Ln},
    {0x02A5A9, C, O, C, C, C, C, O, On, C, N, N, L, Ln},
    {0x02A9A9, C, O, C, C, C, C, O, Off, C, N, N, L, Ln},
    {0x0592A5, O, O, C, C, C, O, C, N, O, On, N, L, R},
    {0x0592A6, O, C, C, C, C, O, C, N, O, On, N, L, R},
    {0x0592AA, C, C, C, C, C, O, C, N, O, On, N, Ln, R},
    {0x0595A9, C, O, C, C, C, O, O, On, O, On, N, L, R},
    {0x0599A9, C, O, C, C, C, O, O, Off, O, On, N, L, R},
    {0x05A299, C, O, C, O, C, C, C, N, O, On, N, Ln, L},
    {0x05A59A, C, C, C, O, C, C, O, On, O, On, N, R, L},
    {0x05A99A, C, C, C, O, C, C, O, Off, O, On, N, R, L},
    {0x0992A5, O, O, C, C, C, O, C, N, O, Off, N, L, R},
    {0x0992A6, O, C, C, C, C, O, C, N, O, Off, N, L, R},
    {0x0992AA, C, C, C, C, C, O, C, N, O, Off, N, Ln, R},
    {0x0995A9, C, O, C, C, C, O, O, On, O, Off, N, L, R},
    {0x0999A9, C, O, C, C, C, O, O, Off, O, Off, N, L, R},
    {0x09A299, C, O, C, O, C, C, C, N, O, Off, N, Ln, L},
    {0x09A59A, C, C, C, O, C, C, O, On, O, Off, N, R, L},
    {0x09A99A, C, C, C, O, C, C, O, Off, O, Off, N, R, L},
    {0x126296, O, C, C, O, O, C, C, N, C, N, O, U, U},
    {0x129269, C, O, O, C, C, O, C, N, C, N, O, U, U},
    {0x15A55A, C, C, O, O, C, C, O, On, O, On, O, U, U},
    {0x15A95A, C, C, O, O, C, C, O, Off, O, On, O, K, K},
    {0x19A55A, C, C, O, O, C, C, O, On, O, Off, O, K, K},
    {0x19A95A, C, C, O, O, C, C, O, Off, O, Off, O, U, U},
};

}  // namespace three_point_rows
