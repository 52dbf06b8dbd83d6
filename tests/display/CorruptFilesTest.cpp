// Cut and damaged files given to the two display commands: the person gets a
// message, nothing is offered as shown, and the session goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "support/Harness.h"

namespace {

// Appends the number of bytes fread returned rather than the buffer size, so a short last block
// adds no stale bytes; a count of zero ends the loop.
std::vector<uint8_t> readAll(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(in);
  return bytes;
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// Leaves the header in place with the sizes it announced and drops the tail: the 300 x 200 BMP
// still says 180054 bytes but keeps 90027.
void cutInHalf(const std::string& path) {
  std::vector<uint8_t> bytes = readAll(path);
  bytes.resize(bytes.size() / 2);
  writeAll(path, bytes);
}

// The single strip of a little-endian TIFF said to start past the end of the file.
void moveStripPastTheEnd(const std::string& path) {
  std::vector<uint8_t> bytes = readAll(path);
  auto u16 = [&](size_t at) { return unsigned(bytes[at] | bytes[at + 1] << 8); };
  // Bytes 4 to 7 hold the directory's offset, low word first. The directory opens with a two-byte
  // entry count, which is why entry i lies at directory + 2 + 12 * i.
  const size_t directory = u16(4) | size_t(u16(6)) << 16;
  for (unsigned i = 0; i < u16(directory); ++i) {
    const size_t entry = directory + 2 + 12 * size_t(i);
    if (u16(entry) != 273) continue;
    // With a count of 1 the entry's last four bytes are the strip offset itself; with more they
    // would point to a list. A failure here returns from this function alone, leaving the file
    // undamaged and the calling test running.
    ASSERT_EQ(u16(entry + 4), 1u) << "one strip";
    const uint32_t offset = uint32_t(bytes.size() + 4096);
    for (int k = 0; k < 4; ++k) bytes[entry + 8 + size_t(k)] = uint8_t(offset >> (8 * k));
  }
  writeAll(path, bytes);
}

unsigned sample(int r, int c, int k) { return unsigned((r + c + 40 * k) % 256); }

const char* const pictureProblem =
    "There was a problem opening the BMP or JPEG file.  Check to see that this is a valid file.";

}  // namespace

struct CorruptCase {
  const char* file;
  const char* command;
  const char* message;  // box, or else the log line
};

void PrintTo(const CorruptCase& test, std::ostream* os) { *os << test.file << " " << test.command; }

class CorruptFile : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, MessageAndTheSessionGoesOn) {
  const CorruptCase test = GetParam();
  Harness h;
  const std::string name = test.file;
  const std::string path = h.tempPath(name);
  if (name.ends_with(".tif")) {
    writeTiff(path, {.width = 300, .height = 200, .samples = name.starts_with("rgb") ? 3 : 1},
              sample);
    // 300 columns give 218 rows a strip in writeTiff, so the 200 rows fit the single strip this
    // needs; a picture of more than 218 rows would not.
    moveStripPastTheEnd(path);
  } else {
    if (name.ends_with(".jpg")) writeJpeg(path, 300, 200, 3, sample);
    if (name.ends_with(".bmp")) writeBmp24(path, 300, 200, sample);
    if (name.ends_with(".png")) writePng(path, {300, 200, PNG_COLOR_TYPE_RGB, 8, false}, sample);
    cutInHalf(path);
  }
  // Opening is expected to succeed even on the damaged file; the failure has to come from the
  // display command.
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click(test.command));

  EXPECT_TRUE(h.messageShown(test.message) || h.logContains(test.message));
  // One failure, one report: the thumbnail step must not add a second message about a picture that
  // was not read.
  EXPECT_FALSE(h.messageShown("Problem generating Thumbnail image.  Aborting."));
  EXPECT_FALSE(ImageForm->Visible());
  EXPECT_FALSE(RGBForm->Visible());
  for (const char* item : {"jpg1", "png2", "GeoTiff1", "jpg2", "png1", "GeoTiff2", "ColorAdjust1"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));

  ASSERT_TRUE(h.click("Close1"));
  // A default 4 x 3 gray file shown after Close1 proves that the failed run left no state that
  // blocks the next one.
  const std::string good = h.tempPath("good.tif");
  writeTiff(good, {}, sample);
  ASSERT_TRUE(h.open({good}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(ImageForm->Visible());
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), TiffSpec{}.width);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFile,
    testing::Values(
        CorruptCase{"gray.tif", "DisplayOneFile", "Not an acceptable .tiff file."},
        CorruptCase{"rgb.tif", "DisplayOneColorCompositeImage1", "Not an acceptable .tiff file."},
        CorruptCase{"cut.jpg", "DisplayOneFile", pictureProblem},
        CorruptCase{"cut.bmp", "DisplayOneFile", pictureProblem},
        CorruptCase{"cut.jpg", "DisplayOneColorCompositeImage1", pictureProblem},
        CorruptCase{"cut.bmp", "DisplayOneColorCompositeImage1", pictureProblem},
        CorruptCase{"cut.png", "DisplayOneColorCompositeImage1",
                    "[read_png_file] Error during read_image"}));
