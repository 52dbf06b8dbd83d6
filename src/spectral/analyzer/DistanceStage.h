#pragma once
// The steps the analyzer's distance stages share around the nine-class map.
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/DistanceClasses.h"

class graphicsProcessor;

namespace analyzer {

// The "Distance Fraction" level (1..9), 0 while the box is clear.
int fractionLevel();
DistanceExtremes takeExtremes(graphicsProcessor& p, float** distance, int rows, int columns);
// "Set Upper Cutoff": the map held at the cutoff (the extremes logged first when logged).
void applyUpperCutoff(graphicsProcessor& p, float** distance, int rows, int columns, bool logged);
// The extremes, logged.
DistanceExtremes logExtremes(graphicsProcessor& p, float** distance, int rows, int columns);
// The classes painted, for image 1 the 8-bit GeoTIFF saved when asked, the
// image's coverage logged.
ClassCounts paintDistanceClasses(TMainWindow& w, float** distance, const DistanceExtremes& e,
                                 const ClassifierPlanes& planes, bool change, int image, int rows,
                                 int columns);
// The mask window when asked, and the colour map in the "Color Distance Form".
void showDistanceResult(TMainWindow& w, const ClassifierPlanes& planes, int rows, int columns);
void showColorDistanceForm();
// The colour planes as the analyzer's image 2, the form shown.
void showImage2(const ClassifierPlanes& planes, int rows, int columns);
// Band 1 (the session's) and input bands 1 to 5 of the run as the classifier's planes.
ClassifierPlanes runPlanes(TMainWindow& w, const RunData& run);
// The colour-bar levels of image 1 or 2, in target or change order.
void storeColorBarLevels(const DistanceExtremes& e, bool change, int image);

// The distance and angle modes against the target spectrum.
void runDistanceStage(TMainWindow& w, RunData& run);
// The modes whose 16-bit band files the distance readers read strip by strip.
void runReaderDistanceStage(TMainWindow& w, RunData& run);

}  // namespace analyzer
