#pragma once
// The sun's geometry shared by the reflectance kernels: the Earth-Sun
// distance by day of the year and the cosine of the solar zenith.

namespace imageops {

// Astronomical units, from the 24-row table by day of the year; 1.0 for a
// day past the table's end.
float earthSunDistance(int dayOfYear);

// cos((90 - elevation) x 6.28318 / 360), each step rounded to float.
float solarZenithCosine(int elevationDegrees);

}  // namespace imageops
