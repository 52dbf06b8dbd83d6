// Colour files through the controller, strips and 256 x 256 tiles with edge
// tiles: into band arrays the file's first sample or plane goes to band 3;
// in the RGB window a chunky file follows the "Reverse Band Order" box and
// a planar file shows its first plane as red. Every value is libtiff's
// sample (16-bit ones scaled by the file's maximum, at most 2047).
#include <gtest/gtest.h>

#include "DecodedSamples.h"
#include "TiffFixtures.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"
#include "raster/tiff/SampleConversion.h"
#include "support/Harness.h"

namespace {

struct ColourCase {
  int samples, bits, planar;
  bool bigEndian, tiled;
  int maxSampleValue;
  bool intoBands, shown;  // the layouts each flag reads
};

TiffSpec specOf(const ColourCase& k) {
  TiffSpec s;
  s.samples = k.samples, s.bits = k.bits, s.planar = k.planar, s.photometric = 2;
  s.bigEndian = k.bigEndian, s.maxSampleValue = k.maxSampleValue;
  if (k.tiled) {
    s.width = 300, s.height = 270, s.tileWidth = s.tileLength = 256;
  } else {
    s.width = 11, s.height = 9, s.rowsPerStrip = 4;
  }
  return s;
}

}  // namespace

TEST(ColourFiles, ColourOrderInStripsAndTiles) {
  Harness h;
  const ColourCase cases[] = {
      {3, 8, 1, false, false, -1, true, true},  {3, 8, 1, true, false, -1, true, true},
      {3, 8, 2, false, false, -1, true, true},  {3, 8, 2, true, false, -1, true, true},
      // Pixels and planes beyond the third are left out of the bands.
      {4, 8, 1, true, false, -1, true, false},  {4, 8, 2, false, false, -1, true, false},
      {4, 8, 2, true, false, -1, true, false},
      // Big-endian tiles: chunky and planar, 8-bit and shown 16-bit planes.
      {3, 8, 1, true, true, -1, true, true},    {4, 8, 1, true, true, -1, true, false},
      {3, 8, 2, true, true, -1, true, true},    {3, 16, 2, true, true, -1, false, true},
      {3, 16, 2, true, true, 1500, false, true},
  };
  const std::string path = h.tempPath("colour.tif");
  for (const ColourCase& k : cases) {
    const TiffSpec s = specOf(k);
    writeWithLibTiff(path, s);
    const LibTiffSamples lib = readLibTiffSamples(path);
    // Without MaxSampleValue 16-bit colour scales by its largest sample, as gray does.
    uint32_t divisor = k.maxSampleValue < 0 ? 0 : uint32_t(k.maxSampleValue);
    if (k.maxSampleValue < 0)
      for (uint32_t v : lib.v) divisor = std::max(divisor, v == 16000 ? 0 : v);
    // Sample k (0 first) of pixel (r, c) as the 8-bit value the reader stores.
    auto want = [&](int r, int c, int sample) {
      const uint32_t v = lib.at(r, c, sample);
      return k.bits == 8 ? uint8_t(v) : scaled(v, divisor);
    };
    for (bool reverse : {false, true}) {
      SCOPED_TRACE(describe(s) + (reverse ? " reversed" : ""));
      MainWindow->reverseBandOrder->setChecked(reverse);
      h.messages.clear();
      if (k.intoBands) {
        auto o = open(path, 1);
        GEOTIFF_FILE_CONTROLLER& c = *o->c;
        ASSERT_NE(c.band1Array, nullptr);
        if (k.tiled) {
          EXPECT_EQ(c.getTiledRows(), lib.paddedHeight);
        }
        // Tiled arrays hold whole tiles, padding included.
        for (int r = 0; r < lib.paddedHeight; ++r)
          for (int col = 0; col < lib.paddedWidth; ++col) {
            ASSERT_EQ(c.band3Array[r][col], want(r, col, 0)) << r << "," << col;
            ASSERT_EQ(c.band2Array[r][col], want(r, col, 1)) << r << "," << col;
            ASSERT_EQ(c.band1Array[r][col], want(r, col, 2)) << r << "," << col;
          }
      }
      if (k.shown) {
        auto o = open(path, 0);
        TBitmap* b = RGBForm->Image1->Picture()->Bitmap();
        // Tiles are drawn whole, the picture keeps the image's size.
        ASSERT_EQ(b->Width(), s.width);
        ASSERT_EQ(b->Height(), s.height);
        EXPECT_EQ(RGBForm->HorzScrollBar()->Range(), s.width);
        EXPECT_EQ(RGBForm->VertScrollBar()->Range(), s.height);
        const bool blueFirst = reverse && k.planar == 1;
        for (int r = 0; r < s.height; ++r)
          for (int col = 0; col < s.width; ++col) {
            const unsigned char* pixel = b->ScanLine(r) + 3 * col;  // blue, green, red
            ASSERT_EQ(pixel[2], want(r, col, blueFirst ? 2 : 0)) << r << "," << col;
            ASSERT_EQ(pixel[1], want(r, col, 1)) << r << "," << col;
            ASSERT_EQ(pixel[0], want(r, col, blueFirst ? 0 : 2)) << r << "," << col;
          }
      }
      EXPECT_TRUE(h.messages.empty());
    }
  }
  MainWindow->reverseBandOrder->setChecked(false);
}
