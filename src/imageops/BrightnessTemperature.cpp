// At-satellite brightness temperature (kelvin) of Landsat 4/5/7, Landsat 8
// and ASTER thermal bands. A pixel without a positive radiance, or whose
// logarithm is not positive, gives 0.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "imageops/CalibrationDialog.h"
#include "imageops/CalibrationRows.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"

// Turns dn into a radiance L = gain x dn + bias, then returns K2 / ln(k1Factor x K1 / L + 1). With
// gain 0.05, bias 0, K1 600, K2 1200 and factor 1, dn 200 gives L = 10, ln(61) = 4.111 and about
// 291.9 K.
float imageops::brightnessTemperature(const ThermalCalibration& thermal, float dn,
                                      double k1Factor) {
  // Tested before the bias is added, since a positive bias alone would give a zero sample a
  // plausible temperature.
  if (dn == 0) return 0;
  const float l = float(dn * (long double)thermal.gain + thermal.bias);
  // The negated form also rejects a NaN radiance, which l <= 0 would let through.
  if (!(l > 0)) return 0;
  const double logarithm = std::log(double(thermal.k1) * k1Factor / l + 1.0);
  // A K1 of 0 makes the logarithm 0, and the division below would then give infinity.
  if (!(logarithm > 0)) return 0;
  return float(double(thermal.k2) / logarithm);
}

namespace {

using namespace imageops;
namespace dialog = imageops::calibration_dialog;

template <class Sample>
float** temperatureBand(graphicsProcessor& processor, Sample** band, int rows, int columns,
                        const std::string& fileName, std::optional<ThermalCalibration> thermal,
                        const std::string& unrecognized, double k1Factor) {
  float** result = newFloatBand(rows, columns);
  std::vector<std::string> lines{" ", "Computing Surface Temperature"};
  // A missing calibration does not stop the run: the table is then all zeros, and the band is
  // still filled and, when asked, written to file.
  if (!thermal) lines.push_back(unrecognized);
  // The formula runs once per level, 256 times for 8-bit samples or 65536 for 16-bit ones,
  // whatever the image size. The table covers the sample type's full range, so a sample can index
  // it without a bounds check.
  const std::vector<float> table = levelTable<Sample>([&](Sample dn) {
    return thermal ? brightnessTemperature(*thermal, float(dn), k1Factor) : 0.0f;
  });
  return fillCalibratedRows(processor, result, rows, columns, lines, dialog::writesFloatFile(),
                            fileName, [&](int r, int c) { return table[band[r][c]]; });
}

}  // namespace

float** graphicsProcessor::surfaceTemperatureLandsat7(unsigned char** band, int rows, int columns,
                                                      const std::string& fileName) {
  const auto sensor = dialog::landsatSensor();
  std::optional<ThermalCalibration> thermal;
  if (sensor) thermal = landsatThermal(*sensor, gapForm->getThermalHighGain());
  // The emissivity 0.95 scales K1 inside the logarithm.
  return temperatureBand(*this, band, rows, columns, fileName, thermal,
                         "Unrecognized case number.", 0.95);
}

float** graphicsProcessor::surfaceTemperatureLandsat8Aster(uint16_t** band, int rows, int columns,
                                                           const std::string& fileName,
                                                           float multiplicativeDivisor,
                                                           float additiveDivisor, int caseNumber,
                                                           int bandNumber) {
  std::optional<ThermalCalibration> thermal;
  std::string unrecognized = "Unrecognized case number.";
  // The case number only admits the call; bandNumber picks the sensor, 0 for Landsat 8 and
  // anything else for ASTER.
  if (caseNumber == 33 || caseNumber == 77) {
    unrecognized = "Unrecognized band number.";
    // A zero divisor leaves thermal empty, so the result is a zero band with the band number
    // message in the log.
    if (bandNumber == 0 && multiplicativeDivisor != 0 && additiveDivisor != 0) {
      // Track bars hold integers, so a fractional coefficient is carried as position / divisor:
      // position 334 over 100000 gives 0.00334. The two accessors merely read the bars, which hold
      // radiance coefficients here.
      const float multiplicative =
          float(dialog::sunElevation()) / multiplicativeDivisor;  // "RADIANCE_MULT"
      const float additive = float(dialog::dayOfYear()) / additiveDivisor;  // "RADIANCE_ADD"
      const int landsat8Band = gapForm->Landsat8RadioButton10->Checked()   ? 10
                               : gapForm->Landsat8RadioButton11->Checked() ? 11
                                                                           : 0;
      thermal = landsat8Thermal(landsat8Band, multiplicative, additive);
    } else if (bandNumber != 0) {
      thermal = asterThermal(bandNumber);
    }
  }
  return temperatureBand(*this, band, rows, columns, fileName, thermal, unrecognized, 1.0);
}
