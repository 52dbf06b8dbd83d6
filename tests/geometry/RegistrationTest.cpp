// Register Images from the menu: a base image and a second image moved 5
// columns right and 3 rows down; three control-point pairs clicked in the two
// band windows, Enter, and the windows, the session's georeference and the
// saved pair (read back by libtiff and gdalinfo) checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "geometry/RegistrationForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

const int kRows = 320, kColumns = 420;
unsigned texture(int r, int c) { return 2 + unsigned((r * 7 + c * 3 + (r / 9) * (c / 11)) % 250); }
// The second image: the base moved 5 columns right and 3 rows down.
unsigned moved(int r, int c) { return r >= 3 && c >= 5 ? texture(r - 3, c - 5) : 60u; }
// The base moved 5 columns left and 3 rows up.
unsigned movedBack(int r, int c) { return texture(r + 3, c + 5); }

struct Pair {
  int bigX, bigY, littleX, littleY;
};

void writePair(Harness& h, const std::string& tag, int bits, unsigned (*second)(int, int)) {
  const unsigned scale = bits == 16 ? 200 : 1;
  writeTiff(h.tempPath(tag + "base.tif"), {.width = kColumns, .height = kRows, .bits = bits},
            [scale](int r, int c, int) { return texture(r, c) * scale; });
  writeTiff(h.tempPath(tag + "second.tif"), {.width = kColumns, .height = kRows, .bits = bits},
            [scale, second](int r, int c, int) { return second(r, c) * scale; });
}

void clickPairs(const std::vector<Pair>& pairs) {
  for (const Pair& p : pairs) {
    ImageForm->Image1->mouseDown(p.bigX, p.bigY);
    ImageForm2->Image1->mouseDown(p.littleX, p.littleY);
  }
}

// Points 256 apart: the solver's coefficients come out exact, so truncation
// moves no pixel.
const std::vector<Pair> kShiftPairs = {{1, 1, 6, 4}, {257, 1, 262, 4}, {1, 257, 6, 260}};

unsigned shownAt(const TBitmap* b, int r, int c) {
  return b->ScanLine(r)[b->PixelFormat() == pf8bit ? c : 3 * c];
}

std::string gdalinfo(const std::string& path) {
  return runCommand("gdalinfo -json '" + path + "' 2>&1");
}

}  // namespace

TEST(Registration, ShiftedSecondImageLandsOnTheBase) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  writePair(h, "", 8, moved);
  ASSERT_TRUE(h.open({h.tempPath("base.tif"), h.tempPath("second.tif")}));
  ASSERT_TRUE(h.click("RegisterTwoImages1"));
  ASSERT_TRUE(Form31->Visible());
  EXPECT_EQ(ImageForm->Caption(), "Band1 Image");
  clickPairs(kShiftPairs);
  EXPECT_EQ(Form31->littleY3->Text(), "260");
  EXPECT_EQ(Form31->bigX2->Text(), "257");
  const double ulx = MainWindow->upperLeftX, uly = MainWindow->upperLeftY;
  Form31->Button1->Click();
  EXPECT_FALSE(Form31->Visible());
  EXPECT_EQ(Form31->rowOffset, -3);
  EXPECT_EQ(Form31->columnOffset, -5);

  const TBitmap* base = ImageForm->Image1->Picture()->Bitmap();
  const TBitmap* warped = ImageForm2->Image1->Picture()->Bitmap();
  ASSERT_EQ(base->Height(), kRows + 3);
  ASSERT_EQ(base->Width(), kColumns + 5);
  int mismatches = 0;
  for (int r = 3; r < kRows; ++r)
    for (int c = 5; c < kColumns; ++c) mismatches += shownAt(base, r, c) != shownAt(warped, r, c);
  EXPECT_EQ(mismatches, 0);
  EXPECT_DOUBLE_EQ(MainWindow->upperLeftX, ulx - 5 * 30.0);
  EXPECT_DOUBLE_EQ(MainWindow->upperLeftY, uly + 3 * 30.0);

  const std::string chosen = h.tempPath("registered.tif");
  h.nextSaveDialog(chosen);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const std::string first = h.tempPath("registeredband1.tif"),
                    second = h.tempPath("registeredband2.tif");
  const std::string info1 = gdalinfo(first), info2 = gdalinfo(second);
  EXPECT_NE(info1.find("\"size\":[\n    425,\n    323"), std::string::npos) << info1;
  EXPECT_NE(info1.find("499850.0,\n    30.0,\n    0.0,\n    4200090.0"), std::string::npos)
      << info1;
  EXPECT_NE(info2.find("499850.0,\n    30.0,\n    0.0,\n    4200090.0"), std::string::npos)
      << info2;
  EXPECT_EQ(readLibTiffSamples(first).at(10, 20, 0), texture(7, 15));

  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm2->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/registered-second.bmp"));
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/registered-base.bmp"));
}

TEST(Registration, RotationLeavesNoHoles) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  writePair(h, "", 8, [](int r, int c) { return texture(r, c); });
  ASSERT_TRUE(h.open({h.tempPath("base.tif"), h.tempPath("second.tif")}));
  ASSERT_TRUE(h.click("RegisterTwoImages1"));
  // About 8 % larger and turned a little: pushed pixels leave gaps between them.
  clickPairs({{100, 50, 95, 50}, {300, 60, 280, 52}, {120, 250, 118, 235}});
  Form31->Button1->Click();
  const TBitmap* warped = ImageForm2->Image1->Picture()->Bitmap();
  ASSERT_GT(warped->Width(), kColumns);
  int zeros = 0;
  for (int r = 60; r < 300; ++r)
    for (int c = 60; c < 400; ++c) zeros += shownAt(warped, r, c) == 0;
  EXPECT_EQ(zeros, 0);
}

TEST(Registration, SixteenBitPairWithAndWithoutNegativeOffsets) {
  struct Case {
    const char* name;
    unsigned (*second)(int, int);
    std::vector<Pair> pairs;
  };
  const Case cases[] = {
      {"shifted", moved, kShiftPairs},
      // The second image reaches right and down only: cut to the common size as well.
      {"no offset", movedBack, {{6, 4, 1, 1}, {262, 4, 257, 1}, {6, 260, 1, 257}}},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    h.click("Close1");
    writePair(h, k.name, 16, k.second);
    ASSERT_TRUE(h.open({h.tempPath(std::string(k.name) + "base.tif"),
                        h.tempPath(std::string(k.name) + "second.tif")}));
    ASSERT_TRUE(h.click("Rededge"));
    clickPairs(k.pairs);
    Form31->Button1->Click();
    ASSERT_NE(Form31->getFirstBand16(), nullptr);
    ASSERT_NE(Form31->getSecondBand16(), nullptr);
    EXPECT_EQ(MainWindow->bandSlot1Words, Form31->getFirstBand16());
    EXPECT_EQ(Form31->getCommonRows(), kRows);
    EXPECT_EQ(Form31->getCommonColumns(), kColumns);
    const std::string chosen = h.tempPath(std::string(k.name) + ".tif");
    h.nextSaveDialog(chosen);
    ASSERT_TRUE(h.click("GeoTiff1"));
    const std::string first = h.tempPath(std::string(k.name) + "band1.tif");
    const std::string second = h.tempPath(std::string(k.name) + "band2.tif");
    const LibTiffSamples a = readLibTiffSamples(first), b = readLibTiffSamples(second);
    ASSERT_EQ(a.width, kColumns);
    ASSERT_EQ(b.height, kRows);
    // The pair agrees in the overlap, at 16 bits; without a shift the base
    // pixel (0, 0) keeps its value.
    int mismatches = 0;
    for (int r = 10; r < kRows - 10; ++r)
      for (int c = 10; c < kColumns - 10; ++c) mismatches += a.at(r, c, 0) != b.at(r, c, 0);
    EXPECT_EQ(mismatches, 0);
    if (k.second == movedBack) {
      EXPECT_EQ(a.at(0, 0, 0), texture(0, 0) * 200);
    }
    EXPECT_NE(gdalinfo(first).find("\"UInt16\""), std::string::npos);
  }
  // Close twice, then a second registration, with nothing held twice.
  h.click("Close1");
  EXPECT_EQ(Form31->getFirstBand16(), nullptr);
  EXPECT_EQ(MainWindow->bandSlot1Words, nullptr);
  h.click("Close1");
  ASSERT_TRUE(h.open({h.tempPath("shiftedbase.tif"), h.tempPath("shiftedsecond.tif")}));
  ASSERT_TRUE(h.click("Rededge"));
  clickPairs(kShiftPairs);
  Form31->Button1->Click();
  EXPECT_NE(Form31->getSecondBand16(), nullptr);
}

TEST(Registration, RefusedPointsAndFiles) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  writePair(h, "", 8, moved);
  ASSERT_TRUE(h.open({h.tempPath("base.tif"), h.tempPath("second.tif")}));
  // Refused, the run ends early: the band windows go back to what the command found.
  const int width = ImageForm2->Image1->Picture()->Bitmap()->Width();
  ASSERT_TRUE(h.click("RegisterTwoImages1"));
  // Three pairs on one line: no transformation.
  clickPairs({{100, 50, 105, 53}, {200, 100, 205, 103}, {300, 150, 305, 153}});
  h.messages.clear();
  Form31->Button1->Click();
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_NE(h.messages[0].text.find("no usable transformation"), std::string::npos);
  EXPECT_EQ(ImageForm2->Image1->Picture()->Bitmap()->Width(), width);
  EXPECT_EQ(Form31->firstBand8, nullptr);

  // A point left at 0.
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({h.tempPath("base.tif"), h.tempPath("second.tif")}));
  ASSERT_TRUE(h.click("RegisterTwoImages1"));
  Form31->Button3Click(nullptr);
  clickPairs({{100, 50, 105, 53}, {300, 60, 305, 63}});
  EXPECT_EQ(ImageForm->gcpPickState, 2);
  h.messages.clear();
  Form31->Button1->Click();
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, "Please enter non zero transformation coordinates");

  // 8-bit files for the 16-bit registration.
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({h.tempPath("base.tif"), h.tempPath("second.tif")}));
  h.messages.clear();
  ASSERT_TRUE(h.click("Rededge"));
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text.rfind("Incorrect .tiff file type.  Grayscale image", 0), 0u);
  EXPECT_FALSE(Form31->Visible());
}
