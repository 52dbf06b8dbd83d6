/*
 * Spreads a band to the pan size, fills its empty cells and subtracts the result, weighted by a
 * factor, from the pan band. The laplacian fill starts from the offset expansion, the others from
 * the plain one; replicate ignores the passes. The caller receives the array the subtraction
 * returns.
 */
#include "pansharpen/XiongCorrection.h"

#include "pansharpen/PanSharpen.h"

unsigned char** xiongCorrectedPan(unsigned char** band, int rows, int columns, unsigned char** pan,
                                  int panRows, int panColumns, int ratio, XiongFill fill,
                                  int passes, float factor) {
  auto* engine = new PAN_SHARPEN;
  unsigned char** spread;
  if (fill == XiongFill::laplacian) {
    spread = engine->laplacianFillClientArray(
        engine->expandClientArrayWithOffset(band, rows, columns, panRows, panColumns, ratio),
        panRows, panColumns, passes, ratio);
  } else {
    spread = engine->expandClientArray(band, rows, columns, panRows, panColumns);
    spread = fill == XiongFill::replicate
                 ? engine->reflectClientArray(spread, panRows, panColumns)
                 : engine->interpolateClientArray(spread, panRows, panColumns, passes);
  }
  unsigned char** corrected = engine->subtractClientArray(pan, spread, panRows, panColumns, factor);
  delete engine;
  return corrected;
}
