#pragma once
// What the pan-sharpening drivers share: the options of the image-processing
// dialog as the engine takes them, the pre-processing of the pan band, and
// the end of a run (the result drawn or kept, or a failure cleaned up).
#include <initializer_list>

#include "pansharpen/PanSharpen.h"

// The "Interpolation Method" radio buttons.
enum class Interpolation { laplacian, iterative, bilinear, nearest, bicubic };
Interpolation interpolationChoice();
// Nearest Neighbor and Bucubic/Laplacian work on a factor-2 grid only:
// other ratios turn them into Laplacian, in the dialog.
void switchToLaplacianForRatio(int ratio);

// "Nearest Neighbor" replaced by Laplacian with its check box and 40 passes.
void useLaplacianForNearest();

ColourAdjustments dialogAdjustments();
// The pan resampling count of "Interpolate Intensity Array"; 0 for a text
// that is not a number.
int intensityIterations();

// The dialog's pan adjust, merge and pan resampling of the engine's panArray,
// each when its control is on, in that order.
void adjustPan(PAN_SHARPEN& engine);
// Those, then the histogram adjustment and the intensity display.
void preProcessPan(PAN_SHARPEN& engine, unsigned char** red, unsigned char** green,
                   unsigned char** blue, int rows, int columns, bool histogramAdjust);
// The histogram window after a match, as "Show Histogram Form" asks.
void afterHistogramMatch();

// The fixed names of the RGB result planes, in blue, green, red order.
extern const char* const resultPlaneFiles[3];

// A failed run: the scratch files it made (intermediates and planes) go,
// the message is shown and nothing is drawn. True when it failed.
bool reportFailedRun(const PAN_SHARPEN& engine, std::initializer_list<const char*> intermediates);
// "Processing error.  Memory resources may have been exceeded." with the
// run's files removed.
void reportSolverFailure(std::initializer_list<const char*> intermediates);

struct ResultEnd {
  bool enableSavesFirst = true;  // all four Save RGB Image items before the check
  bool byRow = false;            // the two-byte planes of the 16-bit transform
  bool keepPlanes = false;       // the planes stay after drawing
  const char* drawingLine = "Drawing image";
};
// Draws the planes into the RGB window when "Display Pansharpend Image" is
// checked, and enables what the result offers.
void finishResult(int panRows, int panColumns, const ResultEnd& end);
