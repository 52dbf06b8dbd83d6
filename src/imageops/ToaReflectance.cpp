// Top-of-atmosphere radiance and reflectance of Landsat, SPOT, ASTER,
// RapidEye and Landsat 8 bands. A band or mode without constants is told
// once and gives zeros rather than numbers from unset constants.
#include <optional>
#include <string>
#include <vector>

#include "imageops/CalibrationDialog.h"
#include "imageops/CalibrationRows.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"
#include "vcl/Application.h"

namespace {

using namespace imageops;
namespace dialog = imageops::calibration_dialog;

const char* const kBandError = "Unexpected band number error";

std::vector<std::string> bandLines(int band) {
  return {" ", "Computing TOA Reflectance for band number " + std::to_string(band)};
}

// How one band's DN become radiance, and its ESUN when reflectance is asked.
struct Radiance {
  // The rule decides what gain means: a multiplier, the SPOT divisor, or the ASTER UCC. Only
  // gainAndBias reads the bias. Under asterUcc DN 1 is zero radiance and DN 0 is minus one UCC.
  enum Rule { gainAndBias, divideByGain, asterUcc } rule = gainAndBias;
  float gain = 0, bias = 0;
  std::optional<float> esun;
  // Formed in extended precision, kept as a float.
  float operator()(float dn) const {
    switch (rule) {
      case divideByGain: return float(dn / (long double)gain);
      case asterUcc: return float((dn - 1) * (long double)gain);
      default: return float(dn * (long double)gain + bias);
    }
  }
};

// Chooses the sensor from the mode and the constants from the band and the form. The result is
// empty for an unknown mode, a band without constants, no checked ASTER gain or a zero SPOT gain,
// and the caller turns that into a message and zeros.
std::optional<Radiance> toaRadiance8(int mode, int band) {
  switch (mode) {
    case 1:
    case 2: {
      const auto constants = landsatBand(gapForm->LandsatETMRadioButton1->Checked()
                                             ? LandsatSensor::etmPlus
                                             : LandsatSensor::tm,
                                         band);
      if (!constants) return std::nullopt;
      return Radiance{Radiance::gainAndBias, constants->gain, constants->bias, constants->esun};
    }
    case 4:
    case 5: {
      // The track bar counts hundredths: position 125 is a gain of 1.25, so DN 100 gives a
      // radiance of 80. Zero is refused below because the rule divides by it.
      const float gain = float(gapForm->absoluteGainTrackBar->Position()) * 0.01f;
      const auto esun = spotEsun(band);
      if (!esun || gain == 0) return std::nullopt;
      return Radiance{Radiance::divideByGain, gain, 0, esun};
    }
    case 6:
    case 7:
    case 8:
    case 66:
    case 777: {
      const auto gain = dialog::asterGain();
      const auto constants = gain ? asterBand(band, *gain) : std::nullopt;
      if (!constants) return std::nullopt;
      return Radiance{Radiance::asterUcc, constants->ucc, 0, constants->esun};
    }
    default: return std::nullopt;
  }
}

// Must agree with the cases of toaRadiance8: modes listed there but not here go on from radiance
// to reflectance.
bool isRadianceMode(int mode) { return mode == 2 || mode == 5 || mode == 7 || mode == 777; }

}  // namespace

float** graphicsProcessor::toaReflectance8(unsigned char** band, int rows, int columns,
                                           const std::string& fileName, int mode) {
  float** result = newFloatBand(rows, columns);
  const int number = dialog::bandNumber();
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  const bool writeFile = dialog::writesFloatFile();

  // Mode 44 needs no sensor constants: it stretches the band between its own extremes, so with low
  // 50 and high 250, DN 100 gives 0.25. It returns before any rule is looked up, and a band number
  // outside 1 to 9 brings the message but does not stop the fill.
  if (mode == 44) {
    if (number < 1 || number > 9) ShowMessage(kBandError);
    const float high = maxValue8(band, rows, columns), low = minValue8(band, rows, columns);
    const float span = high - low;
    return imageops::fillCalibratedRows(*this, result, rows, columns, {}, writeFile, fileName,
                                        [&](int r, int c) {
                                          // A flat band has nothing to normalise.
                                          return span == 0 ? 0.0f : (band[r][c] - low) / span;
                                        });
  }

  const bool radiance = isRadianceMode(mode);
  std::optional<Radiance> rule = toaRadiance8(mode, number);
  // A rule without ESUN can still give radiance, so it is dropped only when reflectance is asked.
  // That is why the table below may dereference ESUN without testing it.
  if (rule && !radiance && !rule->esun) rule.reset();
  if (!rule || number < 1 || number > 9) ShowMessage(kBandError);
  // The calibration is worked out once per DN level and each pixel is then a single load. Without
  // a rule all levels are 0, so the fill still runs and returns a complete band.
  const std::vector<float> table = levelTable<unsigned char>([&](unsigned char dn) {
    if (!rule) return 0.0f;
    const float l = (*rule)(float(dn));
    return radiance ? l : reflectanceFromRadiance(distance, l, *rule->esun, cosZenith);
  });
  return imageops::fillCalibratedRows(*this, result, rows, columns, bandLines(number), writeFile,
                                      fileName,
                                      [&](int r, int c) { return table[band[r][c]]; });
}

float** graphicsProcessor::toaReflectanceRapidEye16(uint16_t** band, int rows, int columns,
                                                    const std::string& fileName, int mode,
                                                    int bandNumber) {
  float** result = newFloatBand(rows, columns);
  const auto esun = rapidEyeEsun(bandNumber);
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  // Radiance (mode 225) needs no ESUN, so a band without one is reported but still calibrated.
  // Reflectance (mode 224) needs it, and without it the table is all zeros, returned before ESUN
  // is dereferenced.
  const bool known = mode == 225 || (mode == 224 && esun);
  if (!esun || !known) ShowMessage(kBandError);
  const std::vector<float> table = levelTable<uint16_t>([&](uint16_t dn) {
    if (!known) return 0.0f;
    const float l = float(dn * (long double)0.01f);
    return mode == 225 ? l : reflectanceFromRadiance(distance, l, *esun, cosZenith);
  });
  return imageops::fillCalibratedRows(*this, result, rows, columns, bandLines(bandNumber),
                                      dialog::writesFloatFile(), fileName,
                                      [&](int r, int c) { return table[band[r][c]]; });
}

float** graphicsProcessor::toaLandsat8Band16(uint16_t** band, int rows, int columns,
                                             const std::string& fileName, float additive,
                                             float multiplicative, int mode) {
  float** result = newFloatBand(rows, columns);
  // Mode 12 replaces the caller's scaling with fixed factors that lead straight to reflectance,
  // before the sun angle is taken into account. Mode 11 keeps the factors passed in and stops at
  // the scaled value.
  if (mode == 12) {
    additive = -0.1f;
    multiplicative = 0.00002f;
  }
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  const bool known = mode == 11 || mode == 12;
  if (!known) ShowMessage(kBandError);
  const std::vector<std::string> lines =
      mode == 12 ? std::vector<std::string>{" ", "Computing TOA Reflectance"}
                 : bandLines(dialog::bandNumber());
  const std::vector<float> table = levelTable<uint16_t>([&](uint16_t dn) {
    if (!known) return 0.0f;
    const float l = float(dn * (long double)multiplicative + additive);
    // For mode 12, DN 20000 scales to 0.4 - 0.1 = 0.3; at a sun elevation of 30 degrees the zenith
    // cosine is about 0.5, giving 0.6. Neither mode uses the Earth-Sun distance.
    return mode == 11 ? l : float(l / (long double)cosZenith);
  });
  return imageops::fillCalibratedRows(*this, result, rows, columns, lines,
                                      dialog::writesFloatFile(), fileName,
                                      [&](int r, int c) { return table[band[r][c]]; });
}

// Overwrites the band it is given and returns that same band, so the original numbers are gone and
// a second call would scale the results again.
float** graphicsProcessor::rescaleLandsat8Reflectance(float** band, int rows, int columns, int,
                                                      int) {
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // The scaling matches mode 12 above, but negative results become 0: 4000 gives 0.08 - 0.1 =
      // -0.02 and is stored as 0, whereas mode 12 keeps the negative value.
      const float scaled = float(band[r][c] * (long double)0.00002f + (-0.1f));
      const float reflectance = float(scaled / (long double)cosZenith);
      band[r][c] = reflectance < 0 ? 0.0f : reflectance;
    }
  return band;
}
