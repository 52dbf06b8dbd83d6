#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "TempFolder.h"
#include "platform/ScratchFolder.h"
#include "vcl/Bitmap.h"

namespace {

// Every pixel a different colour: red = 10 x, green = 20 y, blue = x + y.
void paintPattern(TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      if (b.PixelFormat() == pf8bit) {
        row[x] = uint8_t(10 * x + y);
      } else {
        row[3 * x] = uint8_t(x + y);
        row[3 * x + 1] = uint8_t(20 * y);
        row[3 * x + 2] = uint8_t(10 * x);
      }
    }
  }
}

TEST(Bitmap, NewBitmapIsEmpty24BitAndZeroSizeEmptiesIt) {
  TBitmap b;
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_TRUE(b.Empty());
  b.setSize(4, 3);
  EXPECT_FALSE(b.Empty());
  EXPECT_EQ(b.bytesPerLine() % 4, 0);
  b.setHeight(0);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.ScanLine(0), nullptr);
}

TEST(Bitmap, ScanLinesHoldBlueGreenRedAndRejectRowsOutside) {
  TBitmap b;
  b.setSize(3, 2);
  paintPattern(b);
  EXPECT_EQ(b.pixel(2, 1), RGBColor(20, 20, 3));
  EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), b.bytesPerLine());
  EXPECT_EQ(b.ScanLine(-1), nullptr);
  EXPECT_EQ(b.ScanLine(2), nullptr);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndBlackensTheRest) {
  TBitmap b;
  b.setSize(4, 3);
  paintPattern(b);
  b.setSize(2, 5);
  EXPECT_EQ(b.pixel(1, 2), RGBColor(10, 40, 3));
  EXPECT_EQ(b.pixel(1, 4), clBlack);
  b.setSize(6, 5);
  EXPECT_EQ(b.pixel(1, 1), RGBColor(10, 20, 2));
  EXPECT_EQ(b.pixel(5, 0), clBlack);
}

TEST(Bitmap, EightBitPixelsGoThroughTheGrayPaletteAndConvertBothWays) {
  TBitmap b;
  b.setPixelFormat(pf8bit);
  b.setSize(2, 1);
  EXPECT_EQ(b.paletteEntry(200), RGBColor(200, 200, 200));
  b.ScanLine(0)[0] = 200;
  b.ScanLine(0)[1] = 7;
  b.setPaletteEntry(7, clRed);
  EXPECT_EQ(b.pixel(0, 0), RGBColor(200, 200, 200));
  b.setPixelFormat(pf24bit);
  EXPECT_EQ(b.pixel(0, 0), RGBColor(200, 200, 200));
  EXPECT_EQ(b.pixel(1, 0), clRed);
  const uint8_t* row = b.ScanLine(0);
  EXPECT_EQ(row[3], 0);    // blue
  EXPECT_EQ(row[5], 255);  // red
  // Back to 8 bits: the rounded luma of each colour, on a gray ramp again.
  b.setSize(3, 1);
  uint8_t* p = b.ScanLine(0);
  p[6] = 255;
  p[7] = 255;
  p[8] = 0;  // blue 255, green 255, red 0
  b.setPixelFormat(pf8bit);
  EXPECT_EQ(b.ScanLine(0)[0], 200);
  EXPECT_EQ(b.ScanLine(0)[1], 76);   // 0.299 x 255
  EXPECT_EQ(b.ScanLine(0)[2], 179);  // (0.587 + 0.114) x 255
  EXPECT_EQ(b.paletteEntry(7), RGBColor(7, 7, 7));
}

TEST(Bitmap, AnImpossibleSizeLeavesItEmptyAndSaysSo) {
  TBitmap b;
  b.setSize(10, 10);
  b.setSize(1 << 30, 1 << 30);
  EXPECT_TRUE(b.allocationFailed());
  EXPECT_TRUE(b.Empty());
  b.setSize(5, 5);
  EXPECT_FALSE(b.allocationFailed());
}

// A picture of a whole scene takes another kind of memory: zeroed all the
// same, written, resized, converted and copied like a small one.
TEST(Bitmap, LargePicturesBehaveAsSmallOnes) {
  TBitmap b;
  b.setSize(3001, 1500);
  ASSERT_FALSE(b.allocationFailed());
  EXPECT_EQ(b.pixel(3000, 1499), clBlack);
  paintPattern(b);
  EXPECT_EQ(b.pixel(3000, 1499), RGBColor(uint8_t(30000), uint8_t(29980), uint8_t(4499)));
  b.setSize(3001, 1600);
  EXPECT_EQ(b.pixel(7, 1499), RGBColor(70, uint8_t(29980), uint8_t(1506)));
  EXPECT_EQ(b.pixel(7, 1599), clBlack);
  TBitmap copy;
  copy.Assign(&b);
  b.setSize(0, 0);
  EXPECT_EQ(copy.pixel(7, 1499), RGBColor(70, uint8_t(29980), uint8_t(1506)));
  copy.setPixelFormat(pf8bit);
  EXPECT_EQ(copy.Height(), 1600);
}

TEST(Bitmap, AssignCopiesFormatPalettePixelsDeeply) {
  TBitmap a, b;
  a.setPixelFormat(pf8bit);
  a.setSize(3, 2);
  a.setPaletteEntry(3, clBlue);
  paintPattern(a);
  b.Assign(&a);
  a.ScanLine(0)[0] = 99;
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.ScanLine(1)[2], 21);
  EXPECT_EQ(b.ScanLine(0)[0], 0);
  EXPECT_EQ(b.paletteEntry(3), clBlue);
}

// A picture another bitmap holds too, as a run's record holds a window's:
// a read or a drawing over all of it copies nothing, a drawing over part of
// it copies it once, and the holder keeps its pixels and palette whatever
// is done. The large case takes the memory of a whole scene.
TEST(Bitmap, SharedPixelsAreCopiedOnlyForADrawingOverPart) {
  struct Case {
    const char* name;
    TPixelFormat format;
    int width;
    std::function<void(TBitmap&)> draw;
    uint64_t copies;
  };
  const auto readAll = [](TBitmap& b) {
    unsigned sum = 0;
    for (int y = 0; y < b.Height(); ++y) sum += b.constScanLine(y)[0];
    EXPECT_GT(sum, 0u);
  };
  const auto drawOverWhole = [](TBitmap& b) {
    b.leaveSharedPixels();
    paintPattern(b);
  };
  const Case cases[] = {
      {"read", pf24bit, 5, readAll, 0},
      {"drawn over whole", pf24bit, 5, drawOverWhole, 0},
      {"8-bit drawn over whole", pf8bit, 5, drawOverWhole, 0},
      {"a palette entry set as it is", pf8bit, 5, [](TBitmap& b) { b.setPaletteEntry(2, clBlue); }, 0},
      {"one pixel drawn", pf24bit, 5, [](TBitmap& b) { b.ScanLine(2)[3] ^= 1; }, 1},
      {"one palette entry", pf8bit, 5, [](TBitmap& b) { b.setPaletteEntry(3, clRed); }, 1},
      {"one pixel of a large picture", pf24bit, 3001, [](TBitmap& b) { b.ScanLine(2)[3] ^= 1; }, 1},
  };
  for (const Case& c : cases) {
    TBitmap picture;
    picture.setPixelFormat(c.format);
    picture.setSize(c.width, 4);
    picture.setPaletteEntry(2, clBlue);
    for (int y = 0; y < 4; ++y) std::memset(picture.ScanLine(y), 7 + y, size_t(c.width));
    TBitmap held;
    held.holdAsIs(picture);
    const uint64_t before = TBitmap::sharedPixelCopies();
    c.draw(picture);
    EXPECT_EQ(TBitmap::sharedPixelCopies() - before, c.copies) << c.name;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < c.width; ++x) ASSERT_EQ(held.constScanLine(y)[x], 7 + y) << c.name;
    EXPECT_EQ(held.paletteEntry(2), clBlue) << c.name;
    if (c.copies == 1) {
      // The copy is the picture as it was, with the drawing.
      EXPECT_EQ(picture.constScanLine(3)[0], 10) << c.name;
    }
  }
  std::printf("%zu cases checked, none skipped\n", std::size(cases));
}

// A record holding a shown picture for a give-back: drawn over whole, the
// shown picture is drawn into its own pixels (no second picture), and the
// record still gives back the picture as it was, palette and all, whichever
// way it is used. Pixels only part drawn over are still copied.
TEST(Bitmap, ARecordsPictureWaitsOnTheDiskWhileTheShownOneIsDrawnOver) {
  TempFolder dir;
  setScratchFolder(dir.file("scratch"));
  for (const TPixelFormat format : {pf24bit, pf8bit}) {
    SCOPED_TRACE(format == pf8bit ? "8-bit" : "24-bit");
    TBitmap shown;
    shown.setPixelFormat(format);
    shown.setSize(3001, 40);  // over a megabyte, as a scene's picture
    shown.setPaletteEntry(2, clBlue);
    for (int y = 0; y < shown.Height(); ++y) std::memset(shown.ScanLine(y), 7 + y, size_t(shown.bytesPerLine()));
    const uint8_t* pixels = shown.constScanLine(0);
    auto record = std::make_shared<TBitmap>();
    record->holdForGiveBack(shown);
    const int64_t recordedKey = record->pixelsKey();
    const uint64_t copies = TBitmap::sharedPixelCopies();

    shown.leaveSharedPixels();
    paintPattern(shown);
    EXPECT_EQ(shown.constScanLine(0), pixels) << "a second picture was made";
    EXPECT_EQ(TBitmap::sharedPixelCopies(), copies);
    EXPECT_EQ(record->Width(), 3001);
    EXPECT_EQ(record->pixelsKey(), recordedKey) << "the key needs the pixels back";
    EXPECT_NE(shown.pixelsKey(), recordedKey);

    TBitmap givenBack;
    givenBack.holdAsIs(*record);
    for (int y = 0; y < givenBack.Height(); ++y)
      for (int x = 0; x < givenBack.bytesPerLine(); x += 97) ASSERT_EQ(givenBack.constScanLine(y)[x], 7 + y);
    EXPECT_EQ(givenBack.paletteEntry(2), clBlue);
    EXPECT_EQ(givenBack.PixelFormat(), format);
  }
  setScratchFolder("");
}

// The file's header fields, read from its bytes.
struct BmpHeader {
  std::vector<uint8_t> bytes;
  uint32_t fileSize() const { return le32(bytes, 2); }
  uint32_t offset() const { return le32(bytes, 10); }
  int32_t width() const { return int32_t(le32(bytes, 18)); }
  int32_t height() const { return int32_t(le32(bytes, 22)); }
  uint16_t bits() const { return le16(bytes, 28); }
  uint32_t compression() const { return le32(bytes, 30); }
  uint32_t colours() const { return le32(bytes, 46); }
};

TEST(Bitmap, Saves24BitBmpBottomUpWithPaddedRowsAndLoadsItBack) {
  TempFolder dir;
  TBitmap b;
  b.setSize(3, 2);
  paintPattern(b);
  ASSERT_TRUE(b.SaveToFile(dir.file("rgb.bmp")));
  BmpHeader h{readBytes(dir.file("rgb.bmp"))};
  ASSERT_EQ(h.bytes.size(), 54u + 2 * 12);
  EXPECT_EQ(h.bytes[0], 'B');
  EXPECT_EQ(h.bytes[1], 'M');
  EXPECT_EQ(h.fileSize(), h.bytes.size());
  EXPECT_EQ(h.offset(), 54u);
  EXPECT_EQ(le32(h.bytes, 14), 40u);
  EXPECT_EQ(h.width(), 3);
  EXPECT_EQ(h.height(), 2);
  EXPECT_EQ(h.bits(), 24);
  EXPECT_EQ(h.compression(), 0u);
  // The first stored row is the bottom one: pixel (1, 1) blue, green, red.
  EXPECT_EQ(h.bytes[54 + 3], 2);
  EXPECT_EQ(h.bytes[54 + 4], 20);
  EXPECT_EQ(h.bytes[54 + 5], 10);

  TBitmap back;
  ASSERT_TRUE(back.LoadFromFile(dir.file("rgb.bmp")));
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  ASSERT_EQ(back.Width(), 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, y), b.pixel(x, y));
}

TEST(Bitmap, Saves8BitBmpWithItsPaletteAndLoadsItAs8Bit) {
  TempFolder dir;
  TBitmap b;
  b.setPixelFormat(pf8bit);
  b.setSize(5, 2);
  paintPattern(b);
  b.setPaletteEntry(21, RGBColor(1, 2, 3));
  ASSERT_TRUE(b.SaveToFile(dir.file("gray.bmp")));
  BmpHeader h{readBytes(dir.file("gray.bmp"))};
  ASSERT_EQ(h.bytes.size(), 54u + 1024 + 2 * 8);
  EXPECT_EQ(h.offset(), 1078u);
  EXPECT_EQ(h.bits(), 8);
  EXPECT_EQ(h.colours(), 256u);
  EXPECT_EQ(h.bytes[54 + 4 * 21], 3);  // palette entry: blue, green, red, 0
  EXPECT_EQ(h.bytes[54 + 4 * 21 + 2], 1);
  EXPECT_EQ(h.bytes[54 + 4 * 200], 200);
  EXPECT_EQ(h.bytes[1078 + 1], 11);  // bottom row first

  TBitmap back;
  ASSERT_TRUE(back.LoadFromFile(dir.file("gray.bmp")));
  EXPECT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(back.paletteEntry(21), RGBColor(1, 2, 3));
  EXPECT_EQ(back.ScanLine(1)[4], 41);
}

TEST(Bitmap, LoadingByExtensionFailsCleanlyAndLeavesThePictureAlone) {
  TempFolder dir;
  TBitmap b;
  b.setSize(2, 2);
  paintPattern(b);
  ASSERT_TRUE(b.SaveToFile(dir.file("ok.BMP")));
  writeBytes(dir.file("bad.bmp"), {'B', 'M', 1, 2, 3});
  // The rows of a cut file are missing, not shown as they fall.
  std::vector<uint8_t> cut = readBytes(dir.file("ok.BMP"));
  cut.resize(cut.size() - 4);
  writeBytes(dir.file("cut.bmp"), cut);
  writeBytes(dir.file("bad.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0});
  TBitmap target;
  target.setSize(7, 1);
  for (const char* name : {"missing.bmp", "bad.bmp", "cut.bmp", "bad.jpg", "ok.png", "ok"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(target.LoadFromFile(dir.file(name)));
    EXPECT_EQ(target.Width(), 7);
  }
  EXPECT_TRUE(target.LoadFromFile(dir.file("ok.BMP")));
  EXPECT_EQ(target.Width(), 2);
}

}  // namespace
