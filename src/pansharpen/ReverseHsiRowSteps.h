#pragma once
// The steps of ReverseHsiBytes::row over sixteen pixels at a time, written
// once for any vector width: `Lanes` holds `width` single-precision lanes
// and their 32-bit integer twins. Each file that instantiates it gives its
// own Lanes, compiled for the instructions it may use.
#include <cstdint>

#include "pansharpen/ReverseHsiBytes.h"

namespace pansharpen {

template <class Lanes>
int ReverseHsiBytes::rowSteps(const unsigned char* hue, const unsigned char* saturation,
                              const unsigned char* intensity, unsigned char* red,
                              unsigned char* green, unsigned char* blue, int n) const {
  using F = typename Lanes::Floats;
  using I = typename Lanes::Ints;
  constexpr int W = Lanes::width, groups = 16 / W;
  // The three values' bytes in single precision, then each colour chosen by
  // the sector's masks. Where a value lies so near a whole byte that single
  // precision could truncate it to another, inside the clamps, that pixel
  // is worked out again by the pixel form.
  const F oneF = Lanes::floats(1.0f), zeroF = Lanes::floats(0.0f), threeF = Lanes::floats(3.0f),
          topF = Lanes::floats(255.0f), hundredth = Lanes::floats(0.01f);
  // Over every hue, saturation and intensity byte, the single-precision
  // values in bytes lie within 5e-5 of the doubles'; the margins are four
  // times that.
  const F near = Lanes::floats(2e-4f), far = Lanes::floats(1.0f - 2e-4f),
          below = Lanes::floats(-2e-4f / 255), above = Lanes::floats(1.0f + 2e-4f / 255);
  const I whiteBytes = Lanes::ints(255), zeroI = Lanes::ints(0), oneI = Lanes::ints(1),
          twoI = Lanes::ints(2), whiteSector = Lanes::ints(white);
  auto clampF = [&](F v) { return Lanes::max(zeroF, Lanes::min(oneF, v)); };
  // The bytes of value v, and where they could differ from the double's.
  auto bytesOf = [&](F v, I& bytes) {
    const F scaled = Lanes::mul(topF, clampF(v));
    bytes = Lanes::truncate(scaled);
    const F fraction = Lanes::sub(scaled, Lanes::toFloats(bytes));
    const F nearWhole = Lanes::orF(Lanes::less(fraction, near), Lanes::greater(fraction, far));
    return Lanes::andF(nearWhole, Lanes::andF(Lanes::greater(v, below), Lanes::less(v, above)));
  };
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    I intensityLanes[groups], saturationLanes[groups];
    Lanes::widen16(intensity + x, intensityLanes);
    Lanes::widen16(saturation + x, saturationLanes);
    I packed[3][groups];  // red, green, blue
    for (int q = 0; q < groups; ++q) {
      const unsigned char* const h = hue + x + W * q;
      const I k = Lanes::gatherInts([&](int j) { return int(sector[h[j]]); });
      const I isWhite = Lanes::equal(k, whiteSector);
      const I p = intensityLanes[q];
      const F i = Lanes::div(Lanes::toFloats(p), topF);
      const F s = Lanes::mul(Lanes::toFloats(saturationLanes[q]), hundredth);
      const F ratio = Lanes::gatherFloats([&](int j) { return angleRatios[h[j]]; });
      const F m = Lanes::mul(Lanes::sub(oneF, s), i);
      const F angle = Lanes::mul(i, Lanes::add(oneF, Lanes::mul(s, ratio)));
      const F rest = Lanes::sub(Lanes::mul(threeF, i), Lanes::add(clampF(m), angle));
      I in[3];  // angle, rest, least
      F doubtful = Lanes::orF(bytesOf(angle, in[0]), bytesOf(rest, in[1]));
      doubtful = Lanes::orF(doubtful, bytesOf(m, in[2]));
      // Black and white pixels come out the same either way.
      const I settled = Lanes::orI(isWhite, Lanes::equal(p, zeroI));
      const int redo = Lanes::signs(Lanes::andNotF(Lanes::asFloats(settled), doubtful));
      if (redo != 0) {
        alignas(32) int32_t bytes[3][W];  // angle, rest, least
        for (int v = 0; v < 3; ++v) Lanes::store(bytes[v], in[v]);
        const int at = x + W * q;
        for (int j = 0; j < W; ++j) {
          if (!(redo >> j & 1)) continue;
          const Values v = valuesOf(hue[at + j], saturation[at + j], intensity[at + j]);
          bytes[0][j] = static_cast<int>(255.0 * v.angle);
          bytes[1][j] = static_cast<int>(255.0 * v.rest);
          bytes[2][j] = static_cast<int>(255.0 * v.least);
        }
        for (int v = 0; v < 3; ++v) in[v] = Lanes::load(bytes[v]);
      }
      const I is[3] = {Lanes::equal(k, zeroI), Lanes::equal(k, oneI), Lanes::equal(k, twoI)};
      // Colour c in sector s takes the angle (0) where c = s, the rest (1)
      // where c = s + 1 and the least (2) where c = s + 2, modulo 3.
      for (int c = 0; c < 3; ++c) {
        I colour = Lanes::andI(isWhite, whiteBytes);
        for (int t = 0; t < 3; ++t)
          colour = Lanes::orI(colour, Lanes::andI(is[t], in[(c - t + 3) % 3]));
        packed[c][q] = colour;
      }
    }
    unsigned char* const out[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) Lanes::narrow16(packed[c], out[c] + x);
  }
  return x;
}

}  // namespace pansharpen
