// Highlighting and outlining of a class image's planes, against planes the
// test computes itself.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "imageops/GraphicsProcessor.h"
#include "support/BandArray.h"

namespace {

using Rgb = std::array<int, 3>;
constexpr int size = 6;
constexpr Rgb background{10, 20, 30}, spot{200, 100, 50}, yellow{255, 255, 0}, marker{1, 1, 1};

// A 6 x 6 class image of one colour with one pixel of another at (2, 3).
struct ClassImage {
  std::array<BandArray<unsigned char>, 3> planes;  // red, green, blue
  explicit ClassImage(const std::function<Rgb(int, int)>& colour = [](int r, int c) {
    return r == 2 && c == 3 ? spot : background;
  })
      : planes{BandArray<unsigned char>(size, size, [&](int r, int c) { return colour(r, c)[0]; }),
               BandArray<unsigned char>(size, size, [&](int r, int c) { return colour(r, c)[1]; }),
               BandArray<unsigned char>(size, size, [&](int r, int c) { return colour(r, c)[2]; })} {}
  Rgb at(int r, int c) const { return {planes[0].at(r, c), planes[1].at(r, c), planes[2].at(r, c)}; }
  unsigned char** red() { return planes[0].rowsPointer(); }
  unsigned char** green() { return planes[1].rowsPointer(); }
  unsigned char** blue() { return planes[2].rowsPointer(); }
};

// Pixels that differ from expected(r, c).
int mismatches(const ClassImage& image, const std::function<Rgb(int, int)>& expected) {
  int n = 0;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) n += image.at(r, c) != expected(r, c);
  return n;
}

// A border pixel: not on the edge, and some neighbour of another colour.
bool border(const ClassImage& image, int r, int c) {
  if (r == 0 || c == 0 || r == size - 1 || c == size - 1) return false;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (image.at(r + dr, c + dc) != image.at(r, c)) return true;
  return false;
}

// A processor with the Color Pixel Form's choice.
struct Picking : graphicsProcessor {
  Picking(const Rgb& picked, int button) {
    pickedRed = picked[0];
    pickedGreen = picked[1];
    pickedBlue = picked[2];
    paletteButton = button;
  }
};

}  // namespace

TEST(ClassRecolouring, OutlinesMarkBordersOffTheEdges) {
  const ClassImage original;
  int borders = 0;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) borders += border(original, r, c);
  EXPECT_EQ(borders, 9);  // the pixel and its ring of eight

  ClassImage all;
  graphicsProcessor none;
  none.outlineAllRegions(all.blue(), all.green(), all.red(), size, size);
  EXPECT_EQ(mismatches(all, [&](int r, int c) {
              return border(original, r, c) ? marker : original.at(r, c);
            }), 0);
  // Un-Outline paints every mark in the picked colour.
  Picking nine({9, 9, 9}, 0);
  nine.unOutlineSelectedRegion(size, size, all.red(), all.green(), all.blue());
  EXPECT_EQ(mismatches(all, [&](int r, int c) {
              return border(original, r, c) ? Rgb{9, 9, 9} : original.at(r, c);
            }), 0);

  // Selected: only the borders of the picked colour.
  for (const Rgb& picked : {spot, background}) {
    ClassImage image;
    Picking p(picked, 0);
    p.outlineSelectedRegion(image.blue(), image.green(), image.red(), size, size);
    EXPECT_EQ(mismatches(image, [&](int r, int c) {
                return border(original, r, c) && original.at(r, c) == picked ? marker
                                                                             : original.at(r, c);
              }), 0);
  }
}

TEST(ClassRecolouring, HighlightAndUnhighlightByPickedAndPaletteColour) {
  const ClassImage original;
  ClassImage image;
  // 266 has the low byte 10: it picks the background like 10 does.
  Picking p({266, 20, 30}, 2);
  p.highlightSelectedPixels(size, size, image.red(), image.green(), image.blue());
  EXPECT_EQ(mismatches(image, [&](int r, int c) {
              return original.at(r, c) == background ? yellow : original.at(r, c);
            }), 0);
  p.unhighlightSelectedPixels(size, size, image.red(), image.green(), image.blue());
  EXPECT_EQ(mismatches(image, [&](int r, int c) { return original.at(r, c); }), 0);

  // 256 picks like 0.
  ClassImage dark([](int r, int c) { return r == 2 && c == 3 ? spot : Rgb{0, 20, 30}; });
  Picking zero({256, 20, 30}, 2);
  zero.highlightSelectedPixels(size, size, dark.red(), dark.green(), dark.blue());
  EXPECT_EQ(dark.at(0, 0), yellow);
  EXPECT_EQ(dark.at(2, 3), spot);

  // A class already in the palette colour: un-highlighting turns both into the picked one.
  ClassImage withYellow([](int, int c) { return c < 2 ? yellow : background; });
  p.highlightSelectedPixels(size, size, withYellow.red(), withYellow.green(), withYellow.blue());
  p.unhighlightSelectedPixels(size, size, withYellow.red(), withYellow.green(), withYellow.blue());
  EXPECT_EQ(mismatches(withYellow, [](int, int) { return background; }), 0);

  // Each palette button's colour.
  const Rgb palette[10] = {{255, 0, 0},   {255, 146, 49}, {255, 255, 0},  {0, 255, 0},
                           {0, 0, 255},   {192, 0, 192},  {128, 0, 128},  {88, 211, 247},
                           {190, 247, 129}, {255, 192, 255}};
  for (int button = 0; button < 10; ++button) {
    ClassImage one;
    Picking q(spot, button);
    q.highlightSelectedPixels(size, size, one.red(), one.green(), one.blue());
    EXPECT_EQ(one.at(2, 3), palette[button]) << button;
    EXPECT_EQ(one.at(0, 0), background);
  }

  // No class image held: nothing happens.
  Picking q(background, 2);
  q.highlightSelectedPixels(size, size, nullptr, nullptr, nullptr);
  q.outlineAllRegions(nullptr, nullptr, nullptr, size, size);
}
