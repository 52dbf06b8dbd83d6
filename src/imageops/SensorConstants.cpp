/*
 * Holds calibration constants for the bands of several satellite sensors, with the formulas that
 * turn radiance into reflectance. The lookups that take a band number use the sensor's own
 * numbering and give nullopt for a band they do not cover. A band's esun, the result of
 * earthSunDistance and that of cosSolarZenith are the inputs reflectanceFromRadiance needs beside
 * the radiance itself. The tables are constant and nothing is remembered between calls, so the
 * functions can be called in any order.
 */
#include "imageops/SensorConstants.h"

#include <cmath>
#include <iterator>

namespace imageops {

namespace {

// One distance for a run of days: from the day after the previous row's lastDay up to and
// including its own.
struct DistanceRow {
  float lastDay;
  float distance;
};
// Must stay in ascending order of lastDay, because earthSunDistance takes the first row that
// reaches the day.
constexpr DistanceRow kEarthSun[] = {
    {15, 0.98331f},  {32, 0.98365f},  {46, 0.98536f},  {60, 0.98774f},  {74, 0.99084f},
    {91, 0.99446f},  {106, 0.99926f}, {121, 1.00353f}, {135, 1.00756f}, {152, 1.01087f},
    {166, 1.01403f}, {182, 1.01577f}, {196, 1.01667f}, {213, 1.01646f}, {227, 1.01497f},
    {242, 1.01281f}, {258, 1.00969f}, {274, 1.00566f}, {288, 1.00119f}, {305, 0.99718f},
    {319, 0.99253f}, {335, 0.98916f}, {349, 0.98608f}, {365, 0.98426f},
};

struct LandsatRow {
  float gain, bias, esun;  // esun 0: none
};
// Row 0 is band 1. Band 6 has an esun of 0 here and in kTm, which landsatBand turns into an empty
// value.
constexpr LandsatRow kEtmPlus[8] = {
    {0.775683f, -6.199997f, 1997}, {0.79569f, -6.4f, 1812},       {0.6192157f, -5, 1533},
    {0.6372549f, -5.100006f, 1039}, {0.1257255f, -0.999999f, 230.8f}, {0.06682f, 0, 0},
    {0.04373f, -0.35f, 84.9f},     {0.97176f, -4.7f, 1362},
};
constexpr LandsatRow kTm[7] = {
    {0.762824f, -1.52f, 1957},   {1.4425f, -2.84f, 1826},     {1.03988f, -1.17f, 1554},
    {0.872588f, -1.51f, 1036},   {0.119882f, -0.37f, 215.8f}, {0.055158f, 1.2378f, 0},
    {0.065294f, -0.15f, 80.7f},
};

constexpr float kSpotEsun[4] = {1843, 1568, 1052, 233};

// asterBand indexes ucc with the numeric value of AsterGain, so the order of these four has to
// match that enumeration.
struct AsterRow {
  float esun, ucc[4];  // high, normal, low 1, low 2
};
constexpr AsterRow kAster[9] = {
    {1845.99f, {0.676f, 1.688f, 2.25f, 2.25f}},      {1555.74f, {0.708f, 1.415f, 1.89f, 1.89f}},
    {1119.47f, {0.423f, 0.862f, 1.15f, 1.15f}},      {232.5f, {0.1087f, 0.2174f, 0.29f, 0.29f}},
    {80.32f, {0.0348f, 0.0696f, 0.0925f, 0.409f}},   {74.92f, {0.0313f, 0.0625f, 0.083f, 0.39f}},
    {69.2f, {0.0299f, 0.0597f, 0.0795f, 0.332f}},    {59.82f, {0.0209f, 0.0417f, 0.0556f, 0.245f}},
    {57.32f, {0.0159f, 0.0318f, 0.0424f, 0.265f}},
};

constexpr float kRapidEyeEsun[5] = {1997.8f, 1863.5f, 1560.4f, 1395, 1124.4f};

constexpr LandsatRow kAli[9] = {  // bands 2..10
    {0.045f, -3.4f, 1857},   {0.043f, -4.4f, 1996},    {0.028f, -1.9f, 1807},
    {0.018f, -1.3f, 1536},   {0.011f, -0.85f, 1145},   {0.0091f, -0.65f, 955.8f},
    {0.0083f, -1.3f, 452.3f}, {0.0028f, -0.6f, 235.1f}, {0.00091f, -0.21f, 82.38f},
};

constexpr float kWorldView2Esun[8] = {1758.2229f, 1974.2416f, 1856.4104f, 1738.4791f,
                                      1559.4554f, 1342.0695f, 1069.7302f, 861.2866f};

struct AsterThermalRow {
  float ucc, k1, k2;
};
constexpr AsterThermalRow kAsterThermal[5] = {  // bands 10..14
    {0.006822f, 3040.1365f, 1735.3379f}, {0.00678f, 2482.3752f, 1666.3988f},
    {0.00659f, 1935.0602f, 1585.42f},    {0.005693f, 866.46857f, 1350.0691f},
    {0.005225f, 641.32654f, 1271.2217f},
};

bool within(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace

// Steps from row to row without interpolating: day 15 gives 0.98331 and day 16 already 0.98365.
// Days below 1 get the first row.
float earthSunDistance(int dayOfYear) {
  const float day = float(dayOfYear);
  for (const DistanceRow& row : kEarthSun)
    if (day <= row.lastDay) return row.distance;
  // Reached for days after 365, so the last day of a leap year gets the same distance as day 365.
  return std::prev(std::end(kEarthSun))->distance;
}

// The zenith angle is 90 degrees minus the elevation, so an elevation of 30 gives the cosine of 60
// degrees, about 0.5.
float cosSolarZenith(int sunElevation) {
  const float zenith = float(90 - sunElevation);
  // Degrees to radians with a rounded 2 pi. At elevation 0 the angle falls just short of a right
  // angle, and the cosine is a tiny positive number rather than 0.
  const float angle = float((long double)zenith * 6.28318L * (1.0L / 360));
  return float(std::cos(double(angle)));
}

// Computes pi * radiance * distance squared / (esun * cosZenith), a fraction and not a percentage.
// Distance 1, radiance 100, esun 1570.795 and cosine 0.5 give about 0.4. Both esun and cosZenith
// are divisors and must not be 0.
float reflectanceFromRadiance(float distance, float radiance, float esun, float cosZenith) {
  const long double d = distance;
  return float(d * d * (3.14159L * radiance) / ((long double)esun * cosZenith));
}

std::optional<BandCalibration> landsatBand(LandsatSensor sensor, int band) {
  const bool etm = sensor == LandsatSensor::etmPlus;
  if (!within(band, 1, etm ? 8 : 7)) return std::nullopt;
  const LandsatRow& row = etm ? kEtmPlus[band - 1] : kTm[band - 1];
  BandCalibration calibration{row.gain, row.bias, std::nullopt};
  // A band without esun keeps the empty optional, so the 0 in the table cannot reach a division
  // unnoticed.
  if (row.esun > 0) calibration.esun = row.esun;
  return calibration;
}

std::optional<float> spotEsun(int band) {
  if (!within(band, 1, 4)) return std::nullopt;
  return kSpotEsun[band - 1];
}

// Band 4 at normal gain reads row 3, entry 1: a ucc of 0.2174 with an esun of 232.5.
std::optional<AsterBand> asterBand(int band, AsterGain gain) {
  if (!within(band, 1, 9)) return std::nullopt;
  const AsterRow& row = kAster[band - 1];
  return AsterBand{row.ucc[int(gain)], row.esun};
}

std::optional<float> rapidEyeEsun(int band) {
  if (!within(band, 1, 5)) return std::nullopt;
  return kRapidEyeEsun[band - 1];
}

// The table starts at band 2, hence the offset of 2; band 1 gives nullopt.
std::optional<BandCalibration> aliBand(int band) {
  if (!within(band, 2, 10)) return std::nullopt;
  const LandsatRow& row = kAli[band - 2];
  return BandCalibration{row.gain, row.bias, row.esun};
}

std::optional<float> worldView2Esun(int band) {
  if (!within(band, 1, 8)) return std::nullopt;
  return kWorldView2Esun[band - 1];
}

// highGain makes no difference for tm. For the other sensor it changes the first two values, while
// the last two stay the same.
ThermalCalibration landsatThermal(LandsatSensor sensor, bool highGain) {
  if (sensor == LandsatSensor::tm) return {0.0551582f, 1.238f, 607.76f, 1260.56f};
  return highGain ? ThermalCalibration{0.0372f, 3.2f, 666.09f, 1282.71f}
                  : ThermalCalibration{0.06708f, 0, 666.09f, 1282.71f};
}

// The first two values are passed through from the caller; the band decides just the last two.
std::optional<ThermalCalibration> landsat8Thermal(int band, float multiplicative, float additive) {
  if (band == 10) return ThermalCalibration{multiplicative, additive, 774.89f, 1321.08f};
  if (band == 11) return ThermalCalibration{multiplicative, additive, 480.89f, 1201.14f};
  return std::nullopt;
}

std::optional<ThermalCalibration> asterThermal(int band) {
  if (!within(band, 10, 14)) return std::nullopt;
  const AsterThermalRow& row = kAsterThermal[band - 10];
  // The offset is minus the gain, so gain * count + offset equals ucc * (count - 1), and a count
  // of 1 means zero radiance.
  return ThermalCalibration{row.ucc, -row.ucc, row.k1, row.k2};
}

}  // namespace imageops
