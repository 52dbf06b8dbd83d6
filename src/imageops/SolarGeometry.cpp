/*
 * Supplies two scene-geometry factors: a stepped lookup of the Earth-Sun distance by day, and a
 * solar zenith cosine worked from the elevation's complement.
 */
#include "imageops/SolarGeometry.h"

#include <cmath>

namespace imageops {

float earthSunDistance(int dayOfYear) {
  struct Row {
    float lastDay, distance;
  };
  static constexpr Row table[] = {
      {15, 0.98331f},  {32, 0.98365f},  {46, 0.98536f},  {60, 0.98774f},  {74, 0.99084f},
      {91, 0.99446f},  {106, 0.99926f}, {121, 1.00353f}, {135, 1.00756f}, {152, 1.01087f},
      {166, 1.01403f}, {182, 1.01577f}, {196, 1.01667f}, {213, 1.01646f}, {227, 1.01497f},
      {242, 1.01281f}, {258, 1.00969f}, {274, 1.00566f}, {288, 1.00119f}, {305, 0.99718f},
      {319, 0.99253f}, {335, 0.98916f}, {349, 0.98608f}, {365, 0.98426f},
  };
  const float day = static_cast<float>(dayOfYear);
  // Rows ascend by last day, so the first match wins: day 40 passes 15 and 32 and takes 0.98536
  // from the row ending at 46. Zero or negative days take the first row.
  for (const Row& row : table)
    if (day <= row.lastDay) return row.distance;
  return 1.0f;
}

float solarZenithCosine(int elevationDegrees) {
  const float zenith = static_cast<float>(90 - elevationDegrees);
  const float angle = static_cast<float>(zenith * 6.28318L * (1.0L / 360));
  return static_cast<float>(std::cos(angle));
}

}  // namespace imageops
