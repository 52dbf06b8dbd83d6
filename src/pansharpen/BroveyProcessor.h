#pragma once
// The Brovey pan-sharpening run: the three bands spread onto the pan grid
// and resampled there, then each takes its share of the pan value. The bands
// and the pan band are consumed.
class PAN_SHARPEN;
class CREATE_BMP_IMAGE;

class BROVEY_PROCESSOR {
 public:
  void broveyTransform(int laplacianIterations, int panRows, int panColumns, int pixelLimit,
                       unsigned char** blue, unsigned char** green, unsigned char** red,
                       unsigned char** pan, int rows, int columns);

  PAN_SHARPEN* panSharpener = nullptr;
  CREATE_BMP_IMAGE* drawer = nullptr;
  // Whether the last transform left its result planes (a failed run leaves none).
  bool resultWritten = false;
};

extern BROVEY_PROCESSOR* broveyProcessor;
