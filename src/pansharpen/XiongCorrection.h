#pragma once
// The XIONG correction: a band (the near infrared) spread onto the pan grid,
// its new cells filled, and a scaled copy subtracted from the pan band.

// How the spread band's new cells are filled.
enum class XiongFill {
  replicate,    // each sample fills its 2 x 2 block (ratio 2)
  interpolate,  // neighbour means on the factor-2 grid (ratio 2)
  laplacian,    // neighbour means on the ratio's grid
};

// Both bands are consumed; the corrected pan band is returned (panRows rows).
// A factor of 0 lets the subtraction choose its coefficient.
unsigned char** xiongCorrectedPan(unsigned char** band, int rows, int columns, unsigned char** pan,
                                  int panRows, int panColumns, int ratio, XiongFill fill,
                                  int passes, float factor);
