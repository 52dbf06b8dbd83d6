#pragma once
// What a radiometric run makes of its float result: the grey image (three
// rules) and, for temperatures, the nine-class colour image.
#include "radiometry/RadiometricModes.h"

namespace radiometry {

// Writes the grey image of result x scale into grey (a new band for the
// fresh rule, which needs none given), one progress step and pump per row.
// Returns the grey band and adds the pixels below 0 to negatives.
unsigned char** greyFromResult(GreyRule rule, float** result, unsigned char** grey, int rows,
                               int columns, float scale, int& negatives);

// The colour image of temperatures in the RGB window, with its legend:
// nine classes, or eight (L1G bands) labelled Label1 .. Label8.
void drawTemperatureClasses(float** result, int rows, int columns, int classes = 9);

}  // namespace radiometry
