/*
 * Saves small bitmaps as JPEG files in a temporary folder, then judges them in two ways: pixels by
 * loading them back through the image classes, and the stored component count by asking libjpeg
 * directly. Pixel checks allow a tolerance because the format is lossy. Input that cannot be
 * decoded must fail to load and leave the image with zero width.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>

#include "TempFolder.h"
#include "vcl/Bitmap.h"
#include "vcl/JPEGImage.h"

namespace {

// Colour distance allowed after a lossy round trip.
void expectNear(TColor a, TColor b, int tolerance) {
  EXPECT_NEAR(GetRValue(a), GetRValue(b), tolerance);
  EXPECT_NEAR(GetGValue(a), GetGValue(b), tolerance);
  EXPECT_NEAR(GetBValue(a), GetBValue(b), tolerance);
}

// Reads the header alone, so the count is what the file stores, not what a loader expands it to.
// The path must name a readable JPEG: libjpeg's standard error handler exits the process on a
// fatal error.
int componentsOf(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  int n = info.num_components;
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  return n;
}

TEST(JPEGImage, ColourRoundTripKeepsThePixelsAndQualityMatters) {
  TempFolder dir;
  TBitmap b;
  b.setSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Three bytes a pixel, blue first: x = 2, y = 3 gets 48, 128, 223.
      uint8_t* p = b.ScanLine(y) + 3 * x;
      p[0] = uint8_t(16 * y);        // blue follows the row
      p[2] = uint8_t(255 - 16 * x);  // red falls along it
      p[1] = 128;
    }
  TJPEGImage jpeg;
  jpeg.Assign(&b);
  EXPECT_EQ(jpeg.CompressionQuality, 90);
  ASSERT_TRUE(jpeg.SaveToFile(dir.file("fine.jpg")));
  jpeg.CompressionQuality = 5;
  ASSERT_TRUE(jpeg.SaveToFile(dir.file("coarse.jpg")));
  EXPECT_LT(readBytes(dir.file("coarse.jpg")).size(), readBytes(dir.file("fine.jpg")).size());
  EXPECT_EQ(componentsOf(dir.file("fine.jpg")), 3);

  TBitmap back;
  ASSERT_TRUE(back.LoadFromFile(dir.file("fine.jpg")));
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  ASSERT_EQ(back.Width(), 16);
  for (int y = 1; y < 15; y += 3)
    for (int x = 1; x < 15; x += 3) expectNear(back.pixel(x, y), b.pixel(x, y), 12);
}

TEST(JPEGImage, GrayPicturesAreSavedWithOneComponent) {
  TempFolder dir;
  TBitmap gray;
  gray.setPixelFormat(pf8bit);
  gray.setSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) gray.ScanLine(y)[x] = uint8_t(30 * y);
  TJPEGImage jpeg;
  jpeg.Assign(&gray);
  ASSERT_TRUE(jpeg.SaveToFile(dir.file("gray.jpeg")));
  EXPECT_EQ(componentsOf(dir.file("gray.jpeg")), 1);

  TBitmap colour;
  colour.setSize(8, 8);
  jpeg.Assign(&colour);
  // Set after Assign, so the save has to go by the flag as it stands then.
  jpeg.Grayscale = true;
  ASSERT_TRUE(jpeg.SaveToFile(dir.file("forced.jpg")));
  EXPECT_EQ(componentsOf(dir.file("forced.jpg")), 1);

  TJPEGImage loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir.file("gray.jpeg")));
  TBitmap back;
  loaded.AssignTo(&back);
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  // Row 5 was written as 30 * 5 = 150; the single stored component comes back as three equal
  // channels.
  expectNear(back.pixel(4, 5), RGBColor(150, 150, 150), 6);
}

TEST(JPEGImage, CutOrCorruptFilesAreRefused) {
  TempFolder dir;
  TBitmap b;
  b.setSize(64, 64);
  TJPEGImage jpeg;
  jpeg.Assign(&b);
  ASSERT_TRUE(jpeg.SaveToFile(dir.file("whole.jpg")));
  std::vector<uint8_t> bytes = readBytes(dir.file("whole.jpg"));
  writeBytes(dir.file("cut.jpg"), {bytes.begin(), bytes.begin() + long(bytes.size() / 2)});
  std::vector<uint8_t> garbage = bytes;
  // The first 20 bytes stay intact, so the file still begins as a JPEG and the damage is met
  // further in.
  for (size_t i = 20; i < garbage.size(); i += 7) garbage[i] = 0xFF;
  writeBytes(dir.file("garbage.jpg"), garbage);
  writeBytes(dir.file("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
  // The last name is never written, which covers a file that does not exist.
  for (const char* name : {"cut.jpg", "garbage.jpg", "text.jpg", "none.jpg"}) {
    SCOPED_TRACE(name);
    TJPEGImage broken;
    EXPECT_FALSE(broken.LoadFromFile(dir.file(name)));
    EXPECT_EQ(broken.Width(), 0);
  }
  TJPEGImage empty;
  EXPECT_FALSE(empty.SaveToFile(dir.file("empty.jpg")));
}

}  // namespace
