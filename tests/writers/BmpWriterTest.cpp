// BMP files from the RGB scratch planes and from window pictures, read back
// field by field with the test's own reader.
#include <gtest/gtest.h>

#include "GeoTiffFixture.h"
#include "app/MainWindow.h"
#include "platform/ScratchFolder.h"
#include "support/Harness.h"
#include "vcl/Vcl.h"
#include "writers/BMPWriter.h"

namespace {

// Planes 0, 1 and 2 are red, green and blue, 40 apart at the same pixel so that swapped channels
// show. The + 1 keeps the samples of the small pictures above zero, unlike padding; at 300 x 300
// the value wraps modulo 256.
uint8_t planeValue(int plane, int y, int x) { return uint8_t(40 * plane + 11 * y + 3 * x + 1); }

// Turns false as soon as one plane is missing, so a true result is the strong one: it proves that
// a failed save took none of them.
bool planesExist() {
  for (const char* plane : {"rArrayScratchFile.bin", "gArrayScratchFile.bin", "bArrayScratchFile.bin"})
    if (!fileExists(scratchPath(plane))) return false;
  return true;
}

// Both items start enabled so that a successful save can be seen to disable them and a failed one
// to leave them alone.
void enableRgbSaves(Harness& h) {
  h.menuItem("jpg2")->setEnabled(true);
  h.menuItem("bmp1")->setEnabled(true);
}

}  // namespace

TEST(BmpWriter, ScratchPlanesBecomeBottomUpPaddedRows) {
  Harness h;
  // Rows are padded to a multiple of four bytes: 3 columns give 9 bytes and 3 of padding, so 5
  // rows take 60 bytes and the file 54 + 60 = 114.
  struct Case {
    int rows, columns, padding;
    uint32_t fileSize;
  } cases[] = {{5, 3, 3, 54 + 5 * 12}, {4, 4, 0, 54 + 4 * 12}, {3, 1, 1, 54 + 3 * 4},
               {2, 2, 2, 54 + 2 * 8},  {2, 3, 3, 78}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    EXPECT_EQ(BMPWriter::rowPadding(c.columns), c.padding);
    // Written afresh for each case, because a successful save consumes the planes and disables the
    // menu items.
    writeScratchPlanes(c.rows, c.columns, planeValue);
    enableRgbSaves(h);
    const std::string path = h.tempPath("planes.bmp");
    BMPWriter writer;
    ASSERT_TRUE(writer.writeHeaders(path, c.rows, c.columns));
    ASSERT_TRUE(writer.writePixels(path));

    const BmpImage bmp = readBmp(path);
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.file.size(), c.fileSize);
    EXPECT_EQ(bmp.fileSizeField, c.fileSize);
    EXPECT_EQ(bmp.reserved, 0u);
    EXPECT_EQ(bmp.dataOffset, 54u);
    EXPECT_EQ(bmp.infoSize, 40u);
    EXPECT_EQ(bmp.width, c.columns);
    EXPECT_EQ(bmp.height, c.rows);
    EXPECT_EQ(bmp.planes, 1);
    EXPECT_EQ(bmp.bitsPerPixel, 24);
    EXPECT_EQ(bmp.compression, 0u);
    EXPECT_EQ(bmp.imageSize, c.fileSize - 54);
    EXPECT_EQ(bmp.xResolution, 2835u);
    EXPECT_EQ(bmp.yResolution, 2835u);
    EXPECT_EQ(bmp.coloursUsed, 0u);
    EXPECT_EQ(bmp.importantColours, 0u);
    // The first stored byte is the blue of the bottom-left pixel.
    EXPECT_EQ(bmp.file[54], planeValue(2, c.rows - 1, 0));
    // pixelByte() counts rows from the top, although the file stores the bottom row first. Within
    // a pixel the order is blue, green, red, hence planes 2, 1, 0.
    for (int y = 0; y < c.rows; ++y) {
      for (int x = 0; x < c.columns; ++x) {
        EXPECT_EQ(bmp.pixelByte(y, 3 * x), planeValue(2, y, x));
        EXPECT_EQ(bmp.pixelByte(y, 3 * x + 1), planeValue(1, y, x));
        EXPECT_EQ(bmp.pixelByte(y, 3 * x + 2), planeValue(0, y, x));
      }
      for (int k = 0; k < c.padding; ++k) EXPECT_EQ(bmp.pixelByte(y, 3 * c.columns + k), 0);
    }
    // The planes are consumed: nothing is left to save again.
    EXPECT_FALSE(planesExist());
    // A missing folder shows that no plane stayed behind in it, which planesExist() alone can't.
    EXPECT_FALSE(fileExists(h.scratchDir()));
    EXPECT_FALSE(h.menuItem("jpg2")->Enabled());
    EXPECT_FALSE(h.menuItem("bmp1")->Enabled());
    const std::vector<std::string> log = h.log();
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{" ", path, "Writing .bmp file to disk.", "Done."}));
  }
}

TEST(BmpWriter, WindowPicturesKeepTheirPixelFormat) {
  Harness h;
  const int rows = 3, columns = 5;
  for (bool eightBit : {true, false}) {
    SCOPED_TRACE(eightBit ? "8-bit" : "24-bit");
    TBitmap bitmap;
    bitmap.setPixelFormat(eightBit ? pf8bit : pf24bit);
    bitmap.setSize(columns, rows);
    if (eightBit) {
      bitmap.setGrayPalette();
      // One entry that isn't gray shows that the picture's own palette is written, not a gray ramp
      // made by the writer.
      bitmap.setPaletteEntry(7, RGBColor(10, 20, 30));
    }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < (eightBit ? columns : 3 * columns); ++x) bitmap.ScanLine(y)[x] = uint8_t(y * 50 + x);
    const std::string path = h.tempPath("window.bmp");
    BMPWriter writer;
    ASSERT_TRUE(writer.writeBitmap(path, bitmap));
    const BmpImage bmp = readBmp(path);
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.width, columns);
    EXPECT_EQ(bmp.height, rows);
    EXPECT_EQ(bmp.bitsPerPixel, eightBit ? 8 : 24);
    // 256 palette entries of four bytes put the 8-bit pixels at 54 + 1024 = 1078.
    EXPECT_EQ(bmp.dataOffset, eightBit ? 54u + 1024u : 54u);
    EXPECT_EQ(bmp.fileSizeField, bmp.file.size());
    if (eightBit) {
      ASSERT_EQ(bmp.palette.size(), 256u);
      // Palette values read back as red, green, blue from the high byte down: 10, 20, 30 is
      // 0x0A141E. Entry 200 keeps its gray, 0xC8 three times.
      EXPECT_EQ(bmp.palette[7], 0x0A141Eu);
      EXPECT_EQ(bmp.palette[200], 0xC8C8C8u);
    }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < (eightBit ? columns : 3 * columns); ++x)
        EXPECT_EQ(bmp.pixelByte(y, x), uint8_t(y * 50 + x));
  }
}

TEST(BmpWriter, MissingPlaneWritesNothingAndKeepsTheOthers) {
  Harness h;
  writeScratchPlanes(4, 4, planeValue);
  std::remove(scratchPath("gArrayScratchFile.bin").c_str());
  enableRgbSaves(h);
  const std::string path = h.tempPath("missing.bmp");
  const size_t before = h.messages.size();
  BMPWriter writer;
  // The missing plane doesn't stop the headers; it is writePixels() that fails on it.
  ASSERT_TRUE(writer.writeHeaders(path, 4, 4));
  EXPECT_FALSE(writer.writePixels(path));
  EXPECT_TRUE(h.logContains("could not open gFile"));
  EXPECT_EQ(h.messages.size(), before + 1);
  EXPECT_FALSE(fileExists(path));
  EXPECT_TRUE(fileExists(scratchPath("rArrayScratchFile.bin")));
  EXPECT_TRUE(fileExists(scratchPath("bArrayScratchFile.bin")));
  EXPECT_TRUE(h.menuItem("bmp1")->Enabled());
  EXPECT_FALSE(h.logContains("Done."));
}

TEST(BmpWriter, UnwritableFolderIsReported) {
  Harness h;
  writeScratchPlanes(4, 4, planeValue);
  const std::string path = unwritableFolder(h.tempDir()) + "/out.bmp";
  const size_t before = h.messages.size();
  BMPWriter writer;
  EXPECT_FALSE(writer.writeHeaders(path, 4, 4));
  // After a failed writeHeaders() the pixel step must refuse too, without a second message.
  EXPECT_FALSE(writer.writePixels(path));
  EXPECT_TRUE(h.logContains("could not open routput file"));
  EXPECT_EQ(h.messages.size(), before + 1);
  EXPECT_TRUE(planesExist());
  EXPECT_FALSE(h.logContains("Done."));
}

TEST(BmpWriter, FullDiskLeavesNoFileAndKeepsThePlanes) {
  Harness h;
  writeScratchPlanes(300, 300, planeValue);
  enableRgbSaves(h);
  // Set after the planes are written, since each takes 90,000 bytes and would itself break the
  // 65,536-byte limit. The 54 header bytes fit, so the failure comes in writePixels(), which has
  // 270,000 bytes to store.
  limitFileSize(64 * 1024);
  const std::string path = h.tempPath("full.bmp");
  const size_t before = h.messages.size();
  BMPWriter writer;
  ASSERT_TRUE(writer.writeHeaders(path, 300, 300));
  EXPECT_FALSE(writer.writePixels(path));
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(h.messages.size(), before + 1);
  EXPECT_TRUE(planesExist());
  EXPECT_TRUE(h.menuItem("jpg2")->Enabled());
  EXPECT_FALSE(h.logContains("Done."));
}
