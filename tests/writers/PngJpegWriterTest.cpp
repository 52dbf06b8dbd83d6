// PNG files through libpng and JPEG files through libjpeg, decoded again by
// the same libraries' readers and compared by pixels.
#include <gtest/gtest.h>

#include "ReadBack.h"
#include "support/Harness.h"
#include "writers/JpegFileWriter.h"
#include "writers/OutputFile.h"
#include "writers/PngFileWriter.h"

namespace {

// A smooth picture: JPEG at quality 100 keeps it almost exactly.
uint8_t smooth(int y, int x, int channel) { return uint8_t(60 + y + 2 * x + 30 * channel); }

}  // namespace

// The writer asks for its rows one at a time through a callback, which refills a single buffer. A
// row must therefore be used up before the next is asked for. The picture's values stay at 140 or
// below, so none wraps round in a byte.
TEST(PngWriter, RowsGivenBlueGreenRedReadBackRedGreenBlue) {
  Harness h;
  const int rows = 9, columns = 7;
  // In PNG, colour type 2 is RGB and 0 is grey.
  for (int colorType : {2, 0}) {
    SCOPED_TRACE("colour type " + std::to_string(colorType));
    const int channels = colorType == 2 ? 3 : 1;
    std::vector<uint8_t> row(size_t(columns * channels));
    const std::string path = h.tempPath("out.png");
    const PngWriteResult result = writePngFile(path, columns, rows, colorType, [&](int y) {
      for (int x = 0; x < columns; ++x) {
        if (channels == 1) {
          row[size_t(x)] = smooth(y, x, 0);
        } else {
          // At y 1, x 0 the buffer holds 121, 91, 61 and the file must read back as 61, 91, 121.
          row[size_t(3 * x)] = smooth(y, x, 2);  // blue first, as window scan lines hold it
          row[size_t(3 * x + 1)] = smooth(y, x, 1);
          row[size_t(3 * x + 2)] = smooth(y, x, 0);
        }
      }
      // Three plainly different values make a missing swap show at once: 50, 100, 200 must come
      // back as 200, 100, 50.
      if (y == 0 && channels == 3) row[0] = 50, row[1] = 100, row[2] = 200;
      return row.data();
    }, true);
    ASSERT_EQ(result, PngWriteResult::written);
    const DecodedImage png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.pngColorType, colorType);
    EXPECT_EQ(png.width, columns);
    EXPECT_EQ(png.height, rows);
    ASSERT_EQ(png.channels, channels);
    if (channels == 3) {
      EXPECT_EQ(png.pixels[0], 200);
      EXPECT_EQ(png.pixels[1], 100);
      EXPECT_EQ(png.pixels[2], 50);
    }
    // Starts at row 1, because the first pixel of row 0 was overwritten in the colour case.
    for (int y = 1; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < channels; ++k)
          EXPECT_EQ(png.pixels[size_t((y * columns + x) * channels + k)], smooth(y, x, k));
    const std::vector<std::string> log = h.log();
    // Only the last four entries are compared, since the log also holds earlier ones, among them
    // those of the first pass.
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"  ", "Writing .png file", "  ", "Done writing .png file."}));
  }
}

// Three ways to fail: the file cannot be created, a row is missing, and the file grows past a size
// limit. The message count is taken once, so the expected totals build up: none, then one, then
// two.
TEST(PngWriter, FailuresLeaveNoFile) {
  Harness h;
  std::vector<uint8_t> row(3000, 7);
  auto rowAt = [&](int) { return row.data(); };
  const std::string unwritable = unwritableFolder(h.tempDir()) + "/out.png";
  const size_t before = h.messages.size();
  EXPECT_EQ(writePngFile(unwritable, 1000, 10, 2, rowAt, false), PngWriteResult::openFailed);
  EXPECT_EQ(h.messages.size(), before) << "the caller reports a file it could not create";

  const std::string unreadable = h.tempPath("unreadable.png");
  // Rows 0 to 4 are delivered before the null, so the failure comes with the picture partly handed
  // over.
  EXPECT_EQ(writePngFile(unreadable, 1000, 10, 2, [&](int y) { return y < 5 ? row.data() : nullptr; }, false),
            PngWriteResult::failed);
  EXPECT_FALSE(fileExists(unreadable));
  EXPECT_EQ(h.messages.size(), before + 1);

  // Set after the first two cases so that they do not meet it. The last picture is 600,000 bytes
  // raw against a limit of 16,384.
  limitFileSize(16 * 1024);
  const std::string full = h.tempPath("full.png");
  // Noise does not compress, so the file outgrows the limit.
  std::vector<uint8_t> noisy(3000);
  // The start value is fixed, so each run sees the same noise, and it must not be zero, since
  // shifts and xors would keep it zero. The state carries over from row to row, so the rows
  // differ.
  uint32_t state = 2463534242u;
  auto noisyRow = [&](int) {
    for (uint8_t& byte : noisy) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      byte = uint8_t(state);
    }
    return noisy.data();
  };
  EXPECT_EQ(writePngFile(full, 1000, 200, 2, noisyRow, false), PngWriteResult::failed);
  EXPECT_FALSE(fileExists(full));
  EXPECT_EQ(h.messages.size(), before + 2);
  EXPECT_FALSE(h.logContains("Done writing .png file."));
}

TEST(JpegWriter, QualityHundredKeepsThePixels) {
  Harness h;
  const int rows = 40, columns = 50;
  for (int components : {1, 3}) {
    SCOPED_TRACE(std::to_string(components) + " components");
    std::vector<uint8_t> image;
    // Channels are interleaved and rows follow one another without padding, the order in which
    // psnr sets them against the decoded pixels.
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < components; ++k) image.push_back(smooth(y, x, k));
    const std::string path = h.tempPath("out.jpg");
    OutputFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(compressJpeg(file, image.data(), columns, rows, components, 100));
    // The OutputFile is still in scope here, so compressJpeg must have put the whole picture on
    // disk by the time it returns.
    const DecodedImage jpeg = readJpeg(path);
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, columns);
    EXPECT_EQ(jpeg.height, rows);
    EXPECT_EQ(jpeg.channels, components);
    // Colour loses a little more to the halved chroma resolution.
    EXPECT_GT(psnr(jpeg.pixels, image), components == 1 ? 45.0 : 35.0);
    EXPECT_TRUE(h.logContains("Compressing and writing JPEG file"));
  }
}

TEST(JpegWriter, FullDiskLeavesNoFile) {
  Harness h;
  const int rows = 600, columns = 600;
  std::vector<uint8_t> image(size_t(rows * columns * 3));
  // Bits 24 to 31 of the product serve as noise, beginning 0, 158, 60, so that the 1,080,000 bytes
  // do not shrink below the 32,768 allowed.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t((i * 2654435761u) >> 24);
  limitFileSize(32 * 1024);
  const std::string path = h.tempPath("full.jpg");
  const size_t before = h.messages.size();
  OutputFile file;
  // Opening succeeds under the limit, as it writes nothing that large; the failure has to come
  // from compressing.
  ASSERT_TRUE(file.open(path));
  EXPECT_FALSE(compressJpeg(file, image.data(), columns, rows, 3, 100));
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(h.messages.size(), before + 1);
}

// JPEG keeps width and height in 16 bits, so 65,535 is the most it can state and 70,000 cannot be
// written. The file already exists from open when the refusal comes, and it must be gone
// afterwards, with one message shown.
TEST(JpegWriter, DimensionsBeyondTheFormatAreRefused) {
  Harness h;
  const std::string path = h.tempPath("wide.jpg");
  // Holds one full line of one component, so the width is the only thing wrong with the call.
  std::vector<uint8_t> row(70000);
  OutputFile file;
  ASSERT_TRUE(file.open(path));
  const size_t before = h.messages.size();
  EXPECT_FALSE(compressJpeg(file, row.data(), 70000, 1, 1, 100));
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(h.messages.size(), before + 1);
}
