// A window picture's rows as red, green, blue: every width that ends a run
// of five pixels anywhere, each byte against its own pixel's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vcl/Bitmap.h"
#include "writers/BitmapRowReader.h"

TEST(BitmapRowReader, RgbRowsSwapEachPixelsOuterBytesAtEveryWidth) {
  for (int width : {1, 4, 5, 6, 7, 10, 11, 16, 17, 1500, 1501}) {
    SCOPED_TRACE(width);
    TBitmap bitmap;
    bitmap.setPixelFormat(pf24bit);
    bitmap.setSize(width, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3 * width; ++x) bitmap.ScanLine(y)[x] = uint8_t(x * 7 + y * 91 + 1);
    const BitmapRowReader reader(bitmap);
    std::vector<uint8_t> rgb(size_t(3 * width) + 1, 0xEE);
    reader.rgbRow(1, rgb.data(), width);
    const uint8_t* bgr = bitmap.ScanLine(1);
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(rgb[size_t(3 * x)], bgr[3 * x + 2]) << x;
      ASSERT_EQ(rgb[size_t(3 * x + 1)], bgr[3 * x + 1]) << x;
      ASSERT_EQ(rgb[size_t(3 * x + 2)], bgr[3 * x]) << x;
    }
    EXPECT_EQ(rgb.back(), 0xEE);  // nothing past the row
  }
}
