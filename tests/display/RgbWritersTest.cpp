// The drawer's colour writers, composites by band type and thumbnails, on
// one pixel or small files, against the figures worked out by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayFixtures.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "display/ThumbnailShot.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

using Writer = bool (CREATE_BMP_IMAGE::*)(unsigned char**, unsigned char**, unsigned char**, int,
                                          int);

// Each entry of rows points at a member of the same object, so &rows[k] serves as a plane of one
// row and one column. Build each OnePixel in place: a copy would keep pointers into the object it
// was copied from.
struct OnePixel {
  unsigned char p, q, r;
  unsigned char* rows[3] = {&p, &q, &r};
};

// The picture holds three bytes a pixel in the order blue, green, red, so column 2 starts at byte
// 6 of its row. The pointer leads into the live bitmap; fetch it again after each writer call,
// since a writer may lay the picture out anew.
const uint8_t* rgbPixel(int row, int column) {
  return RGBForm->Image1->Picture()->Bitmap()->ScanLine(row) + 3 * column;
}

// Mode "wb" empties a file that already exists, which lets a test write the same name again with
// another size.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

// Runs each case through the in-memory writer its band type selects, then checks both the picture
// and the three source planes. One more pixel goes through the file variant of the type 4 writer,
// which gives another result for the same input.
TEST(RgbWriters, CompositesByBandType) {
  Harness h;
  struct Case {
    // Index into the writers table below, so it must stay between 1 and 4.
    int bandType;
    unsigned char p, q, r;
    unsigned char blue, green, red;
    // True for types 2 and 3, whose writers also store the composite in the caller's planes; the
    // planes of types 1 and 4 must come back unchanged.
    bool writesBack;
  };
  // Sliders at their defaults: SPOT adjusts 0, ASTER 80, 30, 25, 5.
  const Case cases[] = {
      {1, 10, 20, 30, 10, 20, 30, false},
      {2, 0, 0, 0, 10, 0, 0, true},
      {2, 200, 100, 50, 132, 147, 75, true},
      {2, 250, 250, 250, 205, 250, 225, true},
      {2, 120, 240, 250, 0, 165, 215, true},
      {2, 100, 250, 200, 4, 135, 225, true},
      {3, 0, 0, 0, 10, 0, 0, true},
      {3, 100, 50, 60, 25, 85, 50, true},
      {3, 100, 120, 60, 100, 90, 120, true},
      {3, 20, 50, 40, 20, 25, 50, true},
      {4, 100, 50, 30, 74, 100, 91, false},
      {4, 100, 50, 20, 74, 0, 0, false},
      {4, 30, 10, 200, 13, 30, 95, false},
  };
  // The expected figures of the adjusted types hold only for these slider values, so the reset has
  // to come before the first writer runs.
  imageProcessingInputBox->resetAllDefaults();
  // Band types count from 1; the null entry fills slot 0 so that the type can be used directly as
  // the index.
  const Writer writers[] = {nullptr, &CREATE_BMP_IMAGE::writeRgb24ToRGBForm,
                            &CREATE_BMP_IMAGE::writeBandType2Composite,
                            &CREATE_BMP_IMAGE::writeBandType3Composite,
                            &CREATE_BMP_IMAGE::writeBandType4Composite};
  for (const Case& test : cases) {
    // The casts make the trace print numbers; an unsigned char would be streamed as a character.
    SCOPED_TRACE(testing::Message() << "type " << test.bandType << " (" << int(test.p) << ", "
                                    << int(test.q) << ", " << int(test.r) << ")");
    // A new pixel for every case, because some writers overwrite their input.
    OnePixel pixel{test.p, test.q, test.r};
    CREATE_BMP_IMAGE drawer;
    // A writer that fails ends the test here, before the picture of an earlier case could be
    // compared by mistake.
    ASSERT_TRUE((drawer.*writers[test.bandType])(&pixel.rows[0], &pixel.rows[1], &pixel.rows[2],
                                                  1, 1));
    const uint8_t* bgr = rgbPixel(0, 0);
    EXPECT_EQ(bgr[0], test.blue);
    EXPECT_EQ(bgr[1], test.green);
    EXPECT_EQ(bgr[2], test.red);
    // Written back, plane p holds blue, q green and r red: the type 2 pixel (200, 100, 50) leaves
    // 132, 147, 75 in its planes.
    const unsigned char expected[3] = {test.writesBack ? test.blue : test.p,
                                       test.writesBack ? test.green : test.q,
                                       test.writesBack ? test.red : test.r};
    EXPECT_EQ(pixel.p, expected[0]);
    EXPECT_EQ(pixel.q, expected[1]);
    EXPECT_EQ(pixel.r, expected[2]);
  }
  // From files the ocean test waits for "Ocean Correct", which is unchecked.
  const char* names[3] = {"p.bin", "q.bin", "r.bin"};
  const uint8_t values[3] = {100, 50, 20};
  // The braces make a vector of one element, so p.bin is the single byte 100 and not a run of 100
  // zero bytes.
  for (int k = 0; k < 3; ++k) writeFile(h.tempPath(names[k]), {values[k]});
  CREATE_BMP_IMAGE drawer;
  // The same triple as the in-memory type 4 case (100, 50, 20), which came out as 74, 0, 0. With
  // the ocean test not applied, green and red keep their computed values 100 and 88.
  ASSERT_TRUE(drawer.writeBandType4CompositeFromFiles(h.tempPath(names[0]), h.tempPath(names[1]),
                                                      h.tempPath(names[2]), 1, 1));
  EXPECT_EQ(rgbPixel(0, 0)[0], 74);
  EXPECT_EQ(rgbPixel(0, 0)[1], 100);
  EXPECT_EQ(rgbPixel(0, 0)[2], 88);
}

// The mask takes the values 0, 1 and 2 to tell "equal to one" from "not zero". Only the middle
// pixel turns red (blue 0, red 255); the pixel under the 2 keeps its gray of 60.
TEST(RgbWriters, RedMaskOnlyWhereTheMaskIsOne) {
  Harness h;
  unsigned char grayRow[3] = {40, 50, 60}, maskRow[3] = {0, 1, 2};
  unsigned char* gray[1] = {grayRow};
  unsigned char* mask[1] = {maskRow};
  CREATE_BMP_IMAGE drawer;
  ASSERT_TRUE(drawer.writeGrayWithRedMaskToRGBForm(gray, mask, 1, 3));
  EXPECT_EQ(rgbPixel(0, 0)[1], 40);
  EXPECT_EQ(rgbPixel(0, 1)[0], 0);
  EXPECT_EQ(rgbPixel(0, 1)[2], 255);
  EXPECT_EQ(rgbPixel(0, 2)[2], 60);
  EXPECT_TRUE(h.logContains("Writing image data to the bitmap display object"));
}

// The analyzer window's gray pictures: 8-bit with the gray palette, the
// window's scroll ranges and capped client area, the other picture untouched.
TEST(RgbWriters, Form44GrayPictures) {
  Harness h;
  // The sizes lie on either side of the window's limit: 499 columns fit whole, while 600 rows
  // exceed the 500 the client area may show.
  const int rows = 600, cols = 499;
  auto* manager = new AllocationManager;
  unsigned char** band = manager->allocateByteRows(nullptr, rows, cols);
  // Each row is the one above shifted by seven, so a skipped or repeated row shows up as
  // mismatches. Row 100, column 60 holds 760 % 256 = 248.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) band[r][c] = uint8_t((r * 7 + c) % 256);
  // Pairs each writer with the picture it must fill and the one it must leave alone.
  const struct {
    bool (CREATE_BMP_IMAGE::*writer)(unsigned char**, int, int);
    TImage* target;
    TImage* other;
  } cases[] = {{&CREATE_BMP_IMAGE::writeGray8ToForm44Image2, Form44->Image2, Form44->Image3},
               {&CREATE_BMP_IMAGE::writeGray8ToForm44Image3, Form44->Image3, Form44->Image2}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.target == Form44->Image2 ? "Image2" : "Image3");
    // In the second pass this picture still holds what the first pass drew. Emptying it first is
    // what lets the Empty() check below prove that the writer did not touch it.
    test.other->Picture()->Bitmap()->setSize(0, 0);
    // The log runs on through both passes, so its length is noted here and only the lines added
    // after it are compared.
    const size_t logged = h.log().size();
    CREATE_BMP_IMAGE drawer;
    ASSERT_TRUE((drawer.*test.writer)(band, rows, cols));
    const TBitmap* picture = test.target->Picture()->Bitmap();
    ASSERT_EQ(picture->PixelFormat(), pf8bit);
    ASSERT_EQ(picture->Width(), cols);
    ASSERT_EQ(picture->Height(), rows);
    // Entry 77 being gray 77 stands for a palette that maps an index to the same gray level; the
    // pixel comparison that follows checks the indices.
    EXPECT_EQ(picture->paletteEntry(77), RGBColor(77, 77, 77));
    EXPECT_EQ(grayMismatches(picture, [&](int r, int c) { return unsigned(band[r][c]); }), 0);
    EXPECT_TRUE(test.other->Picture()->Bitmap()->Empty());
    EXPECT_EQ(Form44->HorzScrollBar()->Range(), cols);
    EXPECT_EQ(Form44->VertScrollBar()->Range(), rows);
    // The scroll ranges above follow the full picture, the client area only what fits: all 499
    // columns but 500 of the 600 rows.
    EXPECT_EQ(Form44->ClientWidth(), 499);
    EXPECT_EQ(Form44->ClientHeight(), 500);
    // A single copy, so that both iterators below belong to the same vector.
    const std::vector<std::string> log = h.log();
    const std::vector<std::string> lines(log.begin() + long(logged), log.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"  ", "Writing image data to the bitmap display object",
                                               "  "}));
  }
  // The rows go back with the row count they were allocated with, and before the manager that
  // handed them out is deleted.
  manager->freeByteRows(band, rows);
  delete manager;
}

// Every row is drawn, the last one of an odd count too, into a picture of
// exact height; a wide picture's rows come in several reads.
TEST(RgbWriters, ScratchFilesOfOddRowCounts) {
  Harness h;
  for (const auto& [rows, cols] : {std::pair{5, 3}, std::pair{21, 100003}}) {
    SCOPED_TRACE(cols);
    // The same samples in two layouts: planes has one byte a sample, words has two, the value
    // first and 0xEE after it. A reader that took the wrong byte or stepped by one byte would put
    // 238 into the picture.
    std::vector<uint8_t> planes[3], words[3];
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < rows * cols; ++i) {
        // Sample i of plane k is i * 10 + k modulo 256, so the three planes differ by one
        // everywhere and swapped channels are noticed. Sample 3 is 30, 31, 32, which in the
        // picture of three columns is row 1, column 0.
        planes[k].push_back(uint8_t(i * 10 + k));
        words[k].push_back(uint8_t(i * 10 + k));
        words[k].push_back(0xEE);
      }
    const char* names[3] = {"b.bin", "g.bin", "r.bin"};
    for (int k = 0; k < 3; ++k) {
      writeFile(h.tempPath(names[k]), planes[k]);
      writeFile(h.tempPath(std::string("w") + names[k]), words[k]);
    }
    using FileWriter = bool (CREATE_BMP_IMAGE::*)(const std::string&, const std::string&,
                                                  const std::string&, int, int);
    // The prefix selects the files whose layout the writer expects: none for one byte a sample,
    // "w" for two.
    const struct {
      FileWriter writer;
      const char* prefix;
    } variants[] = {{&CREATE_BMP_IMAGE::writeRgb24FromFilesToRGBForm, ""},
                    {&CREATE_BMP_IMAGE::writeRgb24FromFilesToRGBFormByRow, "w"}};
    for (const auto& variant : variants) {
      SCOPED_TRACE(variant.prefix);
      CREATE_BMP_IMAGE drawer;
      ASSERT_TRUE((drawer.*variant.writer)(h.tempPath(std::string(variant.prefix) + "b.bin"),
                                           h.tempPath(std::string(variant.prefix) + "g.bin"),
                                           h.tempPath(std::string(variant.prefix) + "r.bin"), rows,
                                           cols));
      EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Height(), rows);
      EXPECT_EQ(RGBForm->VertScrollBar()->Range(), rows);
      // Counted rather than expected one by one: the wide picture alone has 21 * 100003 * 3 =
      // 6300189 bytes to compare.
      long long wrong = 0;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
          for (int k = 0; k < 3; ++k)
            wrong += rgbPixel(r, c)[k] != uint8_t((r * cols + c) * 10 + k);
      EXPECT_EQ(wrong, 0);
    }
  }
  // Only the first file is missing; the other two remain from the last pass. The failure must show
  // in the return value, in the log and as exactly one message, hence the count taken beforehand.
  const size_t messagesBefore = h.messages.size();
  CREATE_BMP_IMAGE drawer;
  EXPECT_FALSE(drawer.writeRgb24FromFilesToRGBForm(h.tempPath("missing.bin"), h.tempPath("g.bin"),
                                                   h.tempPath("r.bin"), 5, 3));
  EXPECT_TRUE(h.logContains("Could not open band1File."));
  EXPECT_EQ(h.messages.size(), messagesBefore + 1);
}

// One step for both axes, the smallest that brings the longer side to 256 or
// less: the thumbnail keeps the picture's shape within a pixel. Its picture,
// its window (as grabbed) and the session's thumbnail size are the sampled
// picture, every step-th source pixel.
TEST(Thumbnails, SizesStepsAndClientArea) {
  Harness h;
  // The step is the longer side divided by 256, rounded up, and each thumbnail side is the source
  // side divided by the step, also rounded up. For 600 x 400 the step is 3, giving 200 x 134.
  struct Case {
    int width, height, step, thumbnailWidth, thumbnailHeight;
  };
  const Case cases[] = {
      {1000, 800, 4, 250, 200},   {200, 150, 1, 200, 150},  {256, 256, 1, 256, 256},
      {257, 100, 2, 129, 50},     {1000, 200, 4, 250, 50},  {100, 1000, 4, 25, 250},
      {333, 217, 2, 167, 109},    {900, 1200, 5, 180, 240}, {600, 400, 3, 200, 134},
      {4000, 3000, 16, 250, 188}, {1001, 751, 4, 251, 188}, {1, 3000, 12, 1, 250},
  };
  // The ratio check tests the table itself and not the drawer. The 600 x 400 case sits right on
  // the limit: 134 * 600 / 400 = 201 against a width of 200.
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
    // The shape: the sides' ratio kept to within a pixel.
    EXPECT_LE(std::abs(double(test.thumbnailWidth) -
                       double(test.thumbnailHeight) * test.width / test.height),
              1.0);
    // Three different patterns, so that a swapped plane or a wrong step changes the colours.
    BandArray<unsigned char> planes[3] = {
        {test.height, test.width, [](int r, int c) { return uint8_t((r + 2 * c) % 251); }},
        {test.height, test.width, [](int r, int c) { return uint8_t((3 * r + c) % 253); }},
        {test.height, test.width, [](int r, int c) { return uint8_t((r * c) % 256); }}};
    // The planes go in as blue, green, red, and the row count comes before the column count, the
    // reverse of the table's order.
    h.main()->showBandsThumbnail(planes[0].rowsPointer(), planes[1].rowsPointer(),
                                 planes[2].rowsPointer(), test.height, test.width);
    const TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
    EXPECT_EQ(thumbnail->Width(), test.thumbnailWidth);
    EXPECT_EQ(thumbnail->Height(), test.thumbnailHeight);
    // As wide as the picture, and never so narrow that the title bar cuts
    // the caption short: its text in a bold face, an icon and three buttons.
    QFont title = QApplication::font();
    title.setBold(true);
    // The 1 x 3000 case needs the maximum: its thumbnail is one pixel wide, so the caption decides
    // the window's width.
    EXPECT_EQ(thumbnailForm->ClientWidth(),
              std::max(test.thumbnailWidth, thumbnailForm->captionWidth()));
    EXPECT_GE(thumbnailForm->ClientWidth(), QFontMetrics(title).horizontalAdvance("Thumbnail Image") + 4 * 20);
    EXPECT_EQ(thumbnailForm->ClientHeight(), test.thumbnailHeight);
    EXPECT_EQ(h.main()->thumbnailWidth, test.thumbnailWidth);
    EXPECT_EQ(h.main()->thumbnailHeight, test.thumbnailHeight);
    // Zero covers the window's size as well, since a wrong size returns -1. Rounding up keeps the
    // last sample inside the source: for 333 columns at step 2 it is 2 * 166 = 332.
    EXPECT_EQ(thumbnailShotMismatches(test.thumbnailWidth, test.thumbnailHeight,
                                      [&](int r, int c) {
                                        const int y = test.step * r, x = test.step * c;
                                        return RGBColor(planes[2].at(y, x), planes[1].at(y, x),
                                                        planes[0].at(y, x));
                                      }),
              0);
  }
  EXPECT_TRUE(thumbnailForm->Visible());

  // The RGB thumbnail is made from this window's picture, so an empty one must end in the message
  // and not in a thumbnail.
  RGBForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  h.main()->showRgbThumbnail();
  EXPECT_EQ(h.messages.back().text, "Problem generating Thumbnail image.  Aborting.");
}

// The thumbnail window as a person sees it: an 800 x 600 picture sampled
// every fourth pixel is a 200 x 150 thumbnail, and the window shows it
// whole, with no scroll bar over its edges; a 1001 x 751 one shows its last
// sampled row and column (1000 and 748).
TEST(Thumbnails, WindowShowsTheWholeSampledPicture) {
  Harness h;
  // Both longer sides, 800 and 1001, need step 4, which is why the comparison below can use a
  // fixed 4. Only the second has sides that 4 does not divide.
  const struct {
    int columns, rows, shownColumns, shownRows;
  } cases[] = {{800, 600, 200, 150}, {1001, 751, 251, 188}};
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.columns << " x " << test.rows);
    BandArray<unsigned char> planes[3] = {
        {test.rows, test.columns, [](int r, int c) { return uint8_t((r + 2 * c) % 251); }},
        {test.rows, test.columns, [](int r, int c) { return uint8_t((3 * r + c) % 251); }},
        {test.rows, test.columns, [](int r, int) { return uint8_t(r % 256); }}};
    h.main()->showBandsThumbnail(planes[0].rowsPointer(), planes[1].rowsPointer(),
                                 planes[2].rowsPointer(), test.rows, test.columns);
    EXPECT_EQ(thumbnailShotMismatches(test.shownColumns, test.shownRows,
                                      [&](int r, int c) {
                                        return RGBColor(planes[2].at(4 * r, 4 * c),
                                                        planes[1].at(4 * r, 4 * c),
                                                        planes[0].at(4 * r, 4 * c));
                                      }),
              0);
  }
}
