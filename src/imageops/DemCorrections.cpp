// Corrections of an 8-bit band by an elevation model of the same area: haze
// thicker over low ground, and shade on slopes turned from the sun. Each
// image pixel takes the DEM cell at its position scaled down by truncation.
// Elevations are signed 16-bit metres (below sea level is negative); a void
// cell leaves its pixels as they are.
#include <algorithm>
#include <array>
#include <cmath>

#include "imageops/GraphicsProcessor.h"

namespace {

// The DEM index of image index i, held to 0 .. last.
int demIndex(int i, int count, int demCount, int last) {
  const long long scaled = static_cast<long long>(i) * demCount / count;
  return static_cast<int>(std::clamp<long long>(scaled, 0, std::max(last, 0)));
}

constexpr int voidElevation = -32768;

int heightAt(const uint16_t* row, int c) { return static_cast<int16_t>(row[c]); }

unsigned char clippedLevel(float value) {
  if (!(value > 0)) return 0;
  return value > 255 ? 255 : static_cast<unsigned char>(value);
}

}  // namespace

unsigned char** graphicsProcessor::demHazeReduction8(unsigned char** band, uint16_t** dem,
                                                     int rows, int columns, int demRows,
                                                     int demColumns, float exponent,
                                                     float weight, float referenceHeight) {
  // Without a reference height or a DEM there is nothing to measure against.
  if (referenceHeight == 0 || demRows <= 0 || demColumns <= 0) return band;
  std::array<double, 256> power;
  for (int p = 0; p < 256; ++p) power[size_t(p)] = std::pow(static_cast<double>(p), static_cast<double>(exponent));
  for (int i = 0; i < rows; ++i) {
    const uint16_t* heights = dem[demIndex(i, rows, demRows, demRows - 1)];
    for (int j = 0; j < columns; ++j) {
      const int h = heightAt(heights, demIndex(j, columns, demColumns, demColumns - 1));
      if (h == voidElevation) continue;
      const float f = static_cast<float>((referenceHeight - h) / referenceHeight);
      const unsigned char p = band[i][j];
      band[i][j] = clippedLevel(static_cast<float>(p - weight * power[p] * f));
    }
  }
  return band;
}

Vector3f graphicsProcessor::sunVector(float elevation, float azimuth, float length) {
  return {static_cast<float>(-length * std::cos(elevation) * std::sin(azimuth)),
          static_cast<float>(length * std::cos(elevation) * std::cos(azimuth)),
          static_cast<float>(length * std::sin(elevation))};
}

// Rows run south and the sun vector's y north, so the row below adds to y.
Vector3f graphicsProcessor::demSurfaceNormal(int z00, int z10, int z01, int, int spacing) {
  const long long s = spacing;
  return {static_cast<float>(s * (z01 - z00)), static_cast<float>(s * (z10 - z00)),
          static_cast<float>(s * s)};
}

unsigned char** graphicsProcessor::demShadowBrightening8(unsigned char** band, uint16_t** dem,
                                                         int rows, int columns, int demRows,
                                                         int demColumns, float adjust,
                                                         float azimuth, float elevation,
                                                         float postingDistance) {
  // A cell needs neighbours below and to the right.
  if (demRows < 2 || demColumns < 2) return band;
  const Vector3f sun = sunVector(elevation, azimuth, 1);
  const float sunLength = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
  const int spacing = static_cast<int>(std::clamp(postingDistance, -1e6f, 1e6f));
  for (int i = 0; i < rows - 1; ++i) {
    const int r = demIndex(i, rows, demRows, demRows - 2);
    for (int j = 0; j < columns - 1; ++j) {
      const int c = demIndex(j, columns, demColumns, demColumns - 2);
      const int h0 = heightAt(dem[r], c), below = heightAt(dem[r + 1], c);
      const int right = heightAt(dem[r], c + 1);
      if (h0 == voidElevation || below == voidElevation || right == voidElevation) continue;
      const Vector3f n = demSurfaceNormal(h0, below, right, heightAt(dem[r + 1], c + 1), spacing);
      const float normalLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      const float dot = sun.x * n.x + sun.y * n.y + sun.z * n.z;
      float d = normalLength * sunLength;
      if (d < 0.0001f) d = 0.1f;
      // A slope turned away from the sun is lit no more than one facing it edge-on.
      const float k = std::max(0.0f, dot / d);
      band[i][j] = clippedLevel(band[i][j] + (1 - k) * adjust);
    }
  }
  return band;
}
