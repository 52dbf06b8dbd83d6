#pragma once
// Fills the gap pixels of one band from a second, co-registered band of the
// same size: by transfer, by the Hayes scan-and-fill (8 and 16 bits) or by
// the TERAS local regression. Every fill reads its parameters from the gap
// data form (and the options dialog) once, when it starts, and works in
// place on the band it fills, which it returns.
#include <cstdint>

class CREATE_BMP_IMAGE;

class GAP_PROCESSOR {
 public:
  GAP_PROCESSOR() = default;

  // gap[r][c] = fill[r][c] where gap < the options dialog's gap fill
  // threshold and fill is not 0.
  unsigned char** transferFillGaps(unsigned char** gap, unsigned char** fill, int rows,
                                   int columns);
  // Each gap pixel (below the gap threshold) takes the mean of nearby pixels
  // whose fill value is close to its own.
  unsigned char** scanAndFillGaps8(unsigned char** gap, unsigned char** fill, int rows,
                                   int columns);
  uint16_t** scanAndFillGaps16(uint16_t** gap, uint16_t** fill, int rows, int columns);
  // Each gap pixel of y is predicted from x by a regression over its window.
  unsigned char** performLocalOptimization(unsigned char** y, unsigned char** x, int rows,
                                           int columns);

  // Draw an 8-bit band into TImageForm or TImageForm4; neither window is shown.
  void displayInImageForm(unsigned char** band, int rows, int columns);
  void displayInImageForm4(unsigned char** band, int rows, int columns);

  // The regression's sums over a window buffer of count entries; they read
  // gapThreshold and cutoff of the running optimization.
  double sumWindowValues(const unsigned char* buffer, int count) const;
  double sumWindowProducts(const unsigned char* a, const unsigned char* b, int count) const;
  static double meanOrOne(double sum, int n);
  static double regressionSlope(int n, double sxy, double sx, double sy, double sxx);
  static double regressionIntercept(double meanX, double meanY, double slope);

  void processMessages();

  CREATE_BMP_IMAGE* bmpImage = nullptr;  // the drawer of a running display operation
  uint8_t cutoff = 0;                    // C of the running local optimization
  int32_t gapThreshold = 0;              // T of the running local optimization
};

extern GAP_PROCESSOR* gapProcessor;
