// Tiny pictures that declare huge ones, and a palette PNG with transparency,
// through both display commands: the bombs are refused at once with a message
// and nothing shown; the palette shows its own colours.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "support/CraftedPictures.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// Writes small crafted files, opens them in the session and runs a display command on each,
// expecting one of the two messages here and no visible window. The file name in a case does
// double duty: its extension and prefix select the crafted bytes, and the same name is the path
// the program opens. A separate test sends a valid palette PNG with transparency through the
// colour composite command and compares each pixel with its palette entry.
const char* const pictureProblem =
    "There was a problem opening the BMP or JPEG file.  Check to see that this is a valid file.";
const char* const memoryProblem = "Processing error.  Memory resources may have been exceeded.";

struct BombCase {
  const char* file;
  const char* command;
  const char* message;
};

// GoogleTest finds this overload through the namespace of BombCase, so it must stay beside the
// type; without it a failing case is printed as raw bytes.
void PrintTo(const BombCase& test, std::ostream* os) { *os << test.file << " " << test.command; }

std::vector<uint8_t> bombBytes(const std::string& name) {
  if (name.ends_with(".png")) return pngDeclaringHugePicture();
  if (name.starts_with("wide")) return jpegWithoutScanData(20000, 20000);
  // Small enough for its bytes: refused by the scan that stops at the end marker.
  if (name.starts_with("small")) return jpegWithoutScanData(64, 64);
  if (name.starts_with("arithmetic")) return jpegWithoutScanData(8000, 8000, true);
  if (name.ends_with(".jpg")) return jpegWithoutScanData();
  return name.starts_with("header") ? bmpOfUnknownHeader() : rleBmpDeclaringHugePicture();
}

}  // namespace

class PictureBomb : public testing::TestWithParam<BombCase> {};

TEST_P(PictureBomb, RefusedBeforeAnythingIsAllocated) {
  const BombCase test = GetParam();
  Harness h;
  const std::string path = h.tempPath(test.file);
  writeBytes(path, bombBytes(test.file));
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click(test.command));
  bool shown = false;
  // The whole message list is searched, so other messages before or after the expected one do not
  // fail the case.
  for (const auto& m : h.messages) shown |= m.text == test.message;
  EXPECT_TRUE(shown) << test.message;
  EXPECT_FALSE(ImageForm->Visible());
  EXPECT_FALSE(RGBForm->Visible());
  // The cast turns a negative height into a huge number, so that fails the bound as well.
  EXPECT_LT(uint64_t(ImageForm->Image1->Picture()->Bitmap()->Height()), 100000u);
  for (const char* item : {"jpg1", "png2", "GeoTiff1", "jpg2", "png1", "GeoTiff2"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
}

INSTANTIATE_TEST_SUITE_P(
    Crafted, PictureBomb,
    testing::Values(BombCase{"interlaced.png", "DisplayOneFile", memoryProblem},
                    BombCase{"interlaced.png", "DisplayOneColorCompositeImage1", memoryProblem},
                    BombCase{"noscan.jpg", "DisplayOneFile", pictureProblem},
                    BombCase{"wide.jpg", "DisplayOneColorCompositeImage1", pictureProblem},
                    BombCase{"small.jpg", "DisplayOneFile", pictureProblem},
                    BombCase{"arithmetic.jpg", "DisplayOneFile", pictureProblem},
                    BombCase{"rle.bmp", "DisplayOneFile", pictureProblem},
                    BombCase{"rle.bmp", "DisplayOneColorCompositeImage1", pictureProblem},
                    BombCase{"header.bmp", "DisplayOneColorCompositeImage1", pictureProblem}));

// The palette's transparency is dropped: every pixel shows its entry's colour.
TEST(PalettePng, TransparencyLeavesThePaletteColours) {
  Harness h;
  const std::string path = h.tempPath("palette.png");
  // The largest index is 19 * 9 + 29 = 200, so entries 0 to 200 are the ones exercised and the
  // remainder never wraps.
  auto index = [](int r, int c, int) { return unsigned((r * 9 + c) % 256); };
  writePng(path, {30, 20, PNG_COLOR_TYPE_PALETTE, 8, false, true}, index);
  ASSERT_TRUE(h.open({path}));
  MainWindow->generateBandImages->setChecked(false);
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  ASSERT_TRUE(RGBForm->Visible());
  const TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 30);
  int mismatches = 0;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 30; ++c) {
      const unsigned i = index(r, c, 0);
      const uint8_t* px = picture->ScanLine(r) + 3 * c;  // blue, green, red
      // Entry i is expected as red i, green 255 - i and blue i / 2; entry 200 therefore reads 100,
      // 55, 200 in the picture's byte order.
      mismatches += px[0] != i / 2 || px[1] != 255 - i || px[2] != i;
    }
  EXPECT_EQ(mismatches, 0);
}
