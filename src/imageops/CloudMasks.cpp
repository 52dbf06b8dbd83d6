// Cloud masks of an 8-bit band: a thermal and blue threshold test, or a
// reflectance decision rule on four bands; each cloud pixel is zeroed with a
// square buffer. The half-resolution thermal band is first expanded and
// filled in by repeated neighbour averaging.
#include <cmath>

#include "imageops/CalibrationDialog.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"
#include "session/Feedback.h"

namespace {

using namespace imageops;
namespace dialog = imageops::calibration_dialog;

void startBar(int maximum) { feedback().startProgress(maximum); }

// The cloud pixel and its 2w x 2w window (one more above and left), never
// reaching row 0 or column 0.
void maskWithBuffer(unsigned char** band, int rows, int columns, int i, int j, int w) {
  // Cleared outside the loops because they would miss it when w is 0, or when the pixel lies in
  // row 0 or column 0.
  band[i][j] = 0;
  for (int k = i - w; k <= i + w - 1; ++k) {
    if (k <= 0 || k >= rows) continue;
    for (int l = j - w; l <= j + w - 1; ++l)
      if (l > 0 && l < columns) band[k][l] = 0;
  }
}

// Three 8-bit samples sum to at most 765, so the result fits a byte again; a sum of 200 gives 66.
int truncatedThird(int sum) { return int(std::trunc((1.0L / 3) * sum)); }

// Extended-precision product of a double constant and a reflectance.
long double times(double factor, float value) { return (long double)factor * value; }

// b, r, n and s are the blue, red, near-infrared and mid-infrared reflectances. Any one matching
// clause makes the pixel clear, so a cloud has to fail them all.
bool clearSky(float b, float r, float n, float s) {
  // With b, r and n at 0.4 and s at 0.3 no clause holds and the pixel is cloud. Lowering b to 0.16
  // makes it clear whatever the other bands say.
  return (b < r && r < n && n < times(1.07, s) && s < 0.65) ||
         (r > times(0.8, b) && r < times(0.8, n) && n < s && r < 0.22) ||
         (r > 0.24 && s < 0.16 && r > n) ||
         (r > 0.18 && r < 0.24 && s < (long double)r - 0.08 && r > n) ||
         (r > n && r < times(0.67, s) && r < 0.2 && b < 0.3) ||
         (r > times(0.8, n) && r > times(0.67, s) && r < 0.06) || (r <= 0.18 && b <= 0.2) ||
         b <= 0.16 || graphicsProcessor::maxFloat(r, b) <= times(0.67, s);
}

}  // namespace

float graphicsProcessor::maxFloat(float a, float b) { return a >= b ? a : b; }

unsigned char** graphicsProcessor::expandThermalBand(unsigned char** thermal, int rows,
                                                     int columns) {
  unsigned char** expanded = allocateBytes(rows, columns);
  startBar(columns);
  feedback().logLines({" ", "Expanding TIR array"});
  for (int r = 0; r < rows; ++r) {
    // The gaps need a defined start value, because interpolateThermalBand averages them before all
    // their neighbours are filled.
    for (int c = 0; c < columns; ++c) expanded[r][c] = 0;
    feedback().stepProgress();
    processMessages();
  }
  startBar(columns);
  feedback().logLines({" "});
  for (int k = 0; k < rows / 2; ++k) {
    // Sample (3, 5) lands at (6, 10). Only cells with both indices even receive data, which is the
    // pattern interpolateThermalBand relies on.
    for (int l = 0; l < columns / 2; ++l) expanded[2 * k][2 * l] = thermal[k][l];
    feedback().stepProgress();
    processMessages();
  }
  feedback().setProgressShown(false);
  // The input has half the rows of the result, hence rows / 2. The caller's pointer is dead after
  // this and must be replaced by the returned band.
  freeBytes(thermal, rows / 2);
  return expanded;
}

unsigned char** graphicsProcessor::interpolateThermalBand(unsigned char** band, int rows,
                                                          int columns) {
  startBar(10);
  feedback().logLines({" ", "Interpolating TIR array"});
  // Each pass carries values further into the gaps, and repeating it lets them rise from 0 towards
  // their neighbours.
  for (int pass = 0; pass < 10; ++pass) {
    // Cells with both indices even are measured samples and are never overwritten here. Updates
    // are in place, so a cell sees values already changed in this pass. With all samples at 100,
    // cell (1, 2) first becomes (100 + 100 + 0 + 0) / 4 = 50.
    for (int j = 1; j < rows - 1; ++j)
      for (int m = 1; m < columns - 1; ++m)
        if (j % 2 == 1 || m % 2 == 1)
          band[j][m] = static_cast<unsigned char>(
              int(0.25 * (band[j - 1][m] + band[j + 1][m] + band[j][m - 1] + band[j][m + 1])));
    // Left and right edge cells have only three neighbours inside the band. They follow the
    // interior loop so that they use this pass's values; even rows are skipped.
    for (int k = 1; k < rows - 1; k += 2) {
      band[k][0] = static_cast<unsigned char>(
          truncatedThird(band[k][1] + band[k - 1][0] + band[k + 1][0]));
      const int last = columns - 1;
      band[k][last] = static_cast<unsigned char>(
          truncatedThird(band[k][last - 1] + band[k - 1][last] + band[k + 1][last]));
    }
    // The same three-neighbour mean for odd columns of the top and bottom rows; the corners are
    // left alone.
    for (int l = 1; l < columns - 1; l += 2) {
      band[0][l] = static_cast<unsigned char>(
          truncatedThird(band[1][l] + band[0][l - 1] + band[0][l + 1]));
      const int last = rows - 1;
      band[last][l] = static_cast<unsigned char>(
          truncatedThird(band[last - 1][l] + band[last][l - 1] + band[last][l + 1]));
    }
    feedback().stepProgress();
    processMessages();
  }
  feedback().setProgressShown(false);
  return band;
}

unsigned char** graphicsProcessor::cloudMaskThreeBand(unsigned char** band, unsigned char** blue,
                                                      unsigned char** thermal, int rows,
                                                      int columns) {
  const int blueThreshold = dialog::sunElevation();  // "band1 Threshold"
  const int thermalThreshold = dialog::dayOfYear();  // "band6 Threshold"
  const int buffer = dialog::bandNumber();           // "Cloud Mask Buffer Width"
  startBar(rows);
  feedback().logLines({" ", "Computing cloud mask"});
  // Starting at 1 leaves row 0 and column 0 untouched, in line with the limits of maskWithBuffer.
  for (int i = 1; i < rows; ++i) {
    // A cloud is both bright in blue and cold, with strict comparisons: at thresholds 120 and 100,
    // blue 121 with thermal 99 is masked, but blue 120 is not.
    for (int j = 1; j < columns; ++j)
      if (blue[i][j] > blueThreshold && thermal[i][j] < thermalThreshold)
        maskWithBuffer(band, rows, columns, i, j, buffer);
    feedback().stepProgress();
    processMessages();
  }
  feedback().setProgressShown(false);
  return band;
}

unsigned char** graphicsProcessor::cloudMaskFiveBand(unsigned char** band, unsigned char** blue,
                                                     unsigned char** red, unsigned char** nir,
                                                     unsigned char** mir, int rows, int columns) {
  // Anything but a checked ETM+ button means TM, so unlike landsatSensor() this always yields a
  // sensor for the lookups below.
  const LandsatSensor sensor = gapForm->LandsatETMRadioButton1->Checked()
                                   ? LandsatSensor::etmPlus
                                   : LandsatSensor::tm;
  const int buffer = dialog::bandNumber();
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  // The order is blue, red, near-infrared, mid-infrared, and the index passed to reflectance()
  // must follow it.
  const BandCalibration constants[4] = {*landsatBand(sensor, 1), *landsatBand(sensor, 3),
                                        *landsatBand(sensor, 4), *landsatBand(sensor, 5)};
  // Converts a sample to radiance with its band's gain and bias, then to reflectance; distance and
  // cosZenith hold for the whole scene and are computed once.
  auto reflectance = [&](int which, unsigned char dn) {
    const BandCalibration& k = constants[which];
    const float radiance = float(dn * (long double)k.gain + k.bias);
    return reflectanceFromRadiance(distance, radiance, *k.esun, cosZenith);
  };
  startBar(rows);
  feedback().logLines({" ", "Computing cloud mask"});
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const float b = reflectance(0, blue[i][j]), r = reflectance(1, red[i][j]);
      const float n = reflectance(2, nir[i][j]), s = reflectance(3, mir[i][j]);
      // Clearing happens during the scan, so if band shared storage with an input, later tests
      // would read the zeros.
      if (!clearSky(b, r, n, s)) maskWithBuffer(band, rows, columns, i, j, buffer);
    }
    feedback().stepProgress();
    processMessages();
  }
  feedback().setProgressShown(false);
  return band;
}
