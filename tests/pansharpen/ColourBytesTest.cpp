// The quick hue and saturation bytes against their formulas, over every
// value a pixel can bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "pansharpen/ColourBytes.h"
#include "pansharpen/EngineArithmetic.h"

using namespace pansharpen;

namespace {
// body(k) for k = 0 .. count-1 on every core; the count of bodies that failed.
template <class Body>
long long failuresOnAllCores(int count, Body body) {
  std::atomic<long long> failures{0};
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    threads.emplace_back([&] {
      for (int k; (k = next++) < count;) failures += body(k);
    });
  for (auto& t : threads) t.join();
  return failures;
}
}  // namespace

// Every colour, a row of 255 blues (a short last run of lanes) for each red
// and green: the quick row and the quick pixel against the formula.
TEST(ColourBytes, HueBytesEqualTheArcCosineForEveryColour) {
  for (float scale : {40.0f}) {
    const HueBytes quick(scale);
    const long long failures = failuresOnAllCores(256, [&](int R) {
      long long wrong = 0;
      std::vector<unsigned char> reds(256, (unsigned char)R), greens(256), blues(256), row(256);
      for (int B = 0; B < 256; ++B) blues[size_t(B)] = (unsigned char)B;
      for (int G = 0; G < 256; ++G) {
        std::fill(greens.begin(), greens.end(), (unsigned char)G);
        quick.row(reds.data(), greens.data(), blues.data() + 1, row.data(), 255);
        for (int B = 0; B < 256; ++B) {
          const unsigned char formula = hueByte(R, G, B, scale);
          wrong += quick(R, G, B) != formula;
          wrong += B > 0 && row[size_t(B - 1)] != formula;
        }
      }
      return wrong;
    });
    EXPECT_EQ(failures, 0) << "scale " << scale;
  }
}

TEST(ColourBytes, SaturationOverPanEqualsTheExtendedDivisionForEverySumMinimumAndPan) {
  const long long failures = failuresOnAllCores(766, [](int S) {
    long long wrong = 0;
    for (int m = 0; m < 256; ++m)
      for (int P = 0; P < 256; ++P)
        wrong += saturationOverPanByteQuick(S, m, P) != saturationOverPanByte(S, m, P);
    return wrong;
  });
  EXPECT_EQ(failures, 0);

  // The row, over every colour with pan samples of every value, its last
  // pixels past the pan band's columns.
  const long long rowFailures = failuresOnAllCores(256, [](int R) {
    long long wrong = 0;
    std::vector<unsigned char> reds(256, (unsigned char)R), greens(256), blues(256), pan(509), row(256);
    for (int B = 0; B < 256; ++B) blues[size_t(B)] = (unsigned char)B;
    for (int G = 0; G < 256; ++G) {
      std::fill(greens.begin(), greens.end(), (unsigned char)G);
      for (size_t k = 0; k < pan.size(); ++k) pan[k] = (unsigned char)((R * 7 + G * 13 + k * 31) % 256);
      saturationOverPanRow(reds.data(), greens.data(), blues.data(), pan.data(), 501, row.data(), 256);
      for (int B = 0; B < 256; ++B) {
        const int P = 2 * B < 501 ? pan[size_t(2 * B)] : 0;
        wrong += row[size_t(B)] != saturationOverPanByte(R + G + B, std::min({R, G, B}), P);
      }
    }
    return wrong;
  });
  EXPECT_EQ(rowFailures, 0);
  // Whole percentages either side of the division, and the hold at 255.
  EXPECT_EQ(saturationOverPanByteQuick(180, 30, 100), 30);
  EXPECT_EQ(saturationOverPanByteQuick(180, 30, 10), 255);
  EXPECT_EQ(saturationOverPanByteQuick(180, 60, 10), 0);
}

// The intensity rows, sixteen at a time and the rest one by one, against the
// truncated mean of every colour.
TEST(ColourBytes, IntensityRowsEqualTheTruncatedMeanOfEveryColour) {
  const long long failures = failuresOnAllCores(256, [](int R) {
    long long wrong = 0;
    std::vector<unsigned char> reds(256, (unsigned char)R), greens(256), blues(256), row(256);
    for (int B = 0; B < 256; ++B) blues[size_t(B)] = (unsigned char)B;
    for (int G = 0; G < 256; ++G) {
      std::fill(greens.begin(), greens.end(), (unsigned char)G);
      // The whole row, then all but its first colour (a short last run).
      pansharpen::meansOfThreeRow(reds.data(), greens.data(), blues.data(), row.data(), 256);
      for (int B = 0; B < 256; ++B) wrong += row[size_t(B)] != (R + G + B) / 3;
      pansharpen::meansOfThreeRow(reds.data(), greens.data(), blues.data() + 1, row.data(), 255);
      for (int B = 1; B < 256; ++B) wrong += row[size_t(B - 1)] != (R + G + B) / 3;
    }
    return wrong;
  });
  EXPECT_EQ(failures, 0);
}
