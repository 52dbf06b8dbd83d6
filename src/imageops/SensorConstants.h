#pragma once
// The sensors' calibration constants and the solar geometry every
// reflectance kernel shares. A constant a sensor does not have is marked
// unknown rather than left at some value.
#include <optional>

namespace imageops {

// Earth-Sun distance (astronomical units) for a day of the year; days past
// the table take its last row.
float earthSunDistance(int dayOfYear);
// Cosine of the solar zenith for a sun elevation in whole degrees, each step
// rounded to single precision as the kernels' figures assume.
float cosSolarZenith(int sunElevation);
// rho = d^2 x (3.14159 x L) / (ESUN x c), in extended precision.
float reflectanceFromRadiance(float distance, float radiance, float esun, float cosZenith);

// Radiance L = DN x gain + bias; ESUN only where the band has one.
struct BandCalibration {
  float gain = 0, bias = 0;
  std::optional<float> esun;
};

enum class LandsatSensor { etmPlus, tm };
// Bands 1..8; unknown where the sensor has no such band.
std::optional<BandCalibration> landsatBand(LandsatSensor sensor, int band);
// SPOT bands 1..4: ESUN only (the gain is the dialog's absolute gain).
std::optional<float> spotEsun(int band);

enum class AsterGain { high, normal, low1, low2 };
// ASTER VNIR/SWIR bands 1..9 (3N and 3B share band 3): UCC of the gain and ESUN.
struct AsterBand {
  float ucc, esun;
};
std::optional<AsterBand> asterBand(int band, AsterGain gain);
// RapidEye bands 1..5.
std::optional<float> rapidEyeEsun(int band);
// EO-1 ALI bands 2..10: gain, offset and ESUN.
std::optional<BandCalibration> aliBand(int band);
// WorldView-2 bands 1..8.
std::optional<float> worldView2Esun(int band);

// Thermal bands: radiance L = DN x gain + bias, T = K2 / ln(K1 / L + 1).
struct ThermalCalibration {
  float gain, bias, k1, k2;
};
// Landsat 7 ETM+ band 6 at high or low gain, or Landsat 4/5 TM band 6.
ThermalCalibration landsatThermal(LandsatSensor sensor, bool highGain);
// Landsat 8 band 10 or 11 (gain and bias come from the product's metadata).
std::optional<ThermalCalibration> landsat8Thermal(int band, float multiplicative, float additive);
// ASTER TIR bands 10..14: L = (DN - 1) x UCC.
std::optional<ThermalCalibration> asterThermal(int band);
// T = K2 / ln(k1Factor x K1 / L + 1) of a DN, 0 where DN is 0 or L or the
// logarithm is not positive.
float brightnessTemperature(const ThermalCalibration& thermal, float dn, double k1Factor);

}  // namespace imageops
