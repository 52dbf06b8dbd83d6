// The gray band writers of the drawer: the picture each writes into which
// window, the window's size and scroll ranges, the log lines, the progress
// bar, the subset re-show, the float scaling and the masks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

// Serves both as the band's content and as the expected gray, so the two cannot drift apart. The
// unequal steps expose swapped axes: (1, 0) gives 31 and (0, 1) gives 7. Row 8, column 2 wraps
// from 262 to 6.
uint8_t pattern(int r, int c) { return uint8_t((r * 31 + c * 7) % 256); }

TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

// The gray level of pixel (x, y) of a written picture, checking that a
// 24-bit pixel holds three equal bytes.
int grayAt(const TBitmap* bitmap, int x, int y) {
  const uint8_t* line = bitmap->ScanLine(y);
  // For an 8-bit picture this is the palette index, which equals the gray level only with the ramp
  // palette that the window test checks separately.
  if (bitmap->PixelFormat() == pf8bit) return line[x];
  // These checks record a failure without stopping, so the function still returns the first byte.
  EXPECT_EQ(line[3 * x], line[3 * x + 1]);
  EXPECT_EQ(line[3 * x], line[3 * x + 2]);
  return line[3 * x];
}

// The three lines logged by the writers that have no wording of their own, compared in order and
// including the blank ones.
const std::vector<std::string> standardLines = {
    "  ", "Writing image data to the bitmap display object", "  "};

// One row of the table that drives the window tests: the writer to call, where its picture must
// appear and which side effects it has. A new writer is covered by adding a row.
struct WindowWriter {
  const char* name;
  // Filled from a pointer to member, so the drawer object is passed as the first argument, ahead
  // of the rows, the row count and the column count.
  std::function<bool(CREATE_BMP_IMAGE&, unsigned char**, int, int)> write;
  // A function rather than a pointer, so the global form is read when a test asks for it. The
  // table is built once and shared by the tests, and a stored pointer would be fixed at that
  // moment.
  std::function<TForm*()> window;
  std::function<TImage*()> picture;
  TPixelFormat format;
  std::vector<std::string> lines;
  bool reshown;  // hidden and shown again when subsets are displayed
  bool stepped;  // progress advanced per row
};

const std::vector<WindowWriter>& windowWriters() {
  // Built on the first call and kept for the whole run, which is why it must hold nothing that
  // belongs to a single test.
  static const std::vector<WindowWriter> writers = {
      {"writeGray24ToImageForm", &CREATE_BMP_IMAGE::writeGray24ToImageForm, [] { return ImageForm; },
       [] { return ImageForm->Image1; }, pf24bit, standardLines, false, true},
      {"writeGray24ToImageFormSubset", &CREATE_BMP_IMAGE::writeGray24ToImageFormSubset,
       [] { return ImageForm; }, [] { return ImageForm->Image1; }, pf24bit, standardLines, true,
       false},
      {"writeGray24ToImageForm2", &CREATE_BMP_IMAGE::writeGray24ToImageForm2,
       [] { return ImageForm2; }, [] { return ImageForm2->Image1; }, pf24bit,
       {"  ", "Copying raster array to image array", "  ",
        "Writing image data to the bitmap display object", "  "},
       true, true},
      {"writeGray24ToImageForm3", &CREATE_BMP_IMAGE::writeGray24ToImageForm3,
       [] { return ImageForm3; }, [] { return ImageForm3->Image1; }, pf24bit, standardLines, true,
       true},
      {"writeGray24ToImageForm4", &CREATE_BMP_IMAGE::writeGray24ToImageForm4,
       [] { return ImageForm4; }, [] { return ImageForm4->Image1; }, pf24bit,
       {"  ", "Writing band 4 image data to the bitmap display object", "  "}, true, true},
      {"writeGray24ToImageForm5", &CREATE_BMP_IMAGE::writeGray24ToImageForm5,
       [] { return ImageForm5; }, [] { return ImageForm5->Image1; }, pf24bit, standardLines, true,
       true},
      {"writeGray24ToImageForm6", &CREATE_BMP_IMAGE::writeGray24ToImageForm6,
       [] { return ImageForm6; }, [] { return ImageForm6->Image1; }, pf24bit, standardLines, true,
       true},
      {"writeGray8ToImageForm", &CREATE_BMP_IMAGE::writeGray8ToImageForm, [] { return ImageForm; },
       [] { return ImageForm->Image1; }, pf8bit, standardLines, false, true},
      {"writeGray8ToImageForm2", &CREATE_BMP_IMAGE::writeGray8ToImageForm2,
       [] { return ImageForm2; }, [] { return ImageForm2->Image1; }, pf8bit, standardLines, false,
       true},
      {"writeGray8ToImageForm3", &CREATE_BMP_IMAGE::writeGray8ToImageForm3,
       [] { return ImageForm3; }, [] { return ImageForm3->Image1; }, pf8bit, standardLines, false,
       true},
      {"writeGray8ToImageForm4", &CREATE_BMP_IMAGE::writeGray8ToImageForm4,
       [] { return ImageForm4; }, [] { return ImageForm4->Image1; }, pf8bit, standardLines, false,
       true},
      {"writeGray8ToImageForm5", &CREATE_BMP_IMAGE::writeGray8ToImageForm5,
       [] { return ImageForm5; }, [] { return ImageForm5->Image1; }, pf8bit, standardLines, false,
       true},
      {"writeGray8ToImageForm6", &CREATE_BMP_IMAGE::writeGray8ToImageForm6,
       [] { return ImageForm6; }, [] { return ImageForm6->Image1; }, pf8bit, standardLines, false,
       true},
      {"writeGray8ToImageFormSubset", &CREATE_BMP_IMAGE::writeGray8ToImageFormSubset,
       [] { return ImageForm; }, [] { return ImageForm->Image1; }, pf8bit, standardLines, true,
       false},
      {"writeGray8ToImageForm4NoProgress", &CREATE_BMP_IMAGE::writeGray8ToImageForm4NoProgress,
       [] { return ImageForm4; }, [] { return ImageForm4->Image1; }, pf8bit, standardLines, false,
       false},
  };
  return writers;
}

}  // namespace

// Every window writer: its picture, format, window size, log lines and bar.
TEST(BandDrawer, WindowWritersDrawTheBandIntoTheirWindow) {
  Harness h;
  // Cleared so that the writers marked as reshown also leave their window hidden, as the last
  // check of the loop expects.
  Form10->imageDisplayCheckBox->setChecked(false);
  // The sizes differ, so swapped dimensions show up, and both stay under the 500 limit on the
  // client area. Neither 41 nor 123 bytes is a multiple of four, so an error in stepping over
  // padded rows would also show.
  const int rows = 37, columns = 41;
  BandArray<unsigned char> band(rows, columns, pattern);
  for (const WindowWriter& writer : windowWriters()) {
    SCOPED_TRACE(writer.name);
    TForm* window = writer.window();
    // An earlier writer in the table may have used the same window, so it is hidden before each
    // pass.
    window->Hide();
    // Marks where this writer's lines begin; the log keeps growing over the loop.
    const size_t before = h.log().size();
    CREATE_BMP_IMAGE drawer;
    ASSERT_TRUE(writer.write(drawer, band.rowsPointer(), rows, columns));

    const TBitmap* picture = pictureOf(writer.picture());
    // Size mismatches stop the test here, because the pixel loop below would otherwise read
    // outside the picture.
    ASSERT_EQ(picture->Width(), columns);
    ASSERT_EQ(picture->Height(), rows);
    EXPECT_EQ(picture->PixelFormat(), writer.format);
    if (writer.format == pf8bit) {
      // The palette must map each index to the same gray, or correct bytes would appear in wrong
      // colours. The ends, the middle and their neighbours are sampled.
      for (int i : {0, 1, 128, 254, 255}) EXPECT_EQ(picture->paletteEntry(i), RGBColor(i, i, i));
    }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) ASSERT_EQ(grayAt(picture, c, r), pattern(r, c));

    EXPECT_EQ(window->HorzScrollBar()->Range(), columns);
    EXPECT_EQ(window->VertScrollBar()->Range(), rows);
    EXPECT_EQ(window->ClientWidth(), columns);
    EXPECT_EQ(window->ClientHeight(), rows);
    const std::vector<std::string> log = h.log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + long(before), log.end()), writer.lines);
    EXPECT_FALSE(h.main()->ProgressBar1->Visible());
    EXPECT_EQ(h.main()->ProgressBar1->Max(), rows);
    // Writers that do not step the bar still set its maximum to the row count but leave its
    // position at 0.
    EXPECT_EQ(h.main()->ProgressBar1->Position(), writer.stepped ? rows : 0);
    // The writers never show a hidden window themselves (subsets not displayed).
    EXPECT_FALSE(window->Visible());
  }
}

// A picture of several row blocks, each drawn by several cores: every pixel
// and every progress step are there.
TEST(BandDrawer, LargePicturesAreDrawnWhole) {
  Harness h;
  // The row count is three more than 2048, so blocks of any power of two from 4 to 2048 rows leave
  // a short last block, where lost rows would show.
  const int rows = 2051, columns = 2100;
  BandArray<unsigned char> band(rows, columns, pattern);
  for (const WindowWriter& writer : windowWriters()) {
    // One 24-bit and one 8-bit writer are enough here, as checking over four million pixels for
    // each table row would be slow.
    if (std::string(writer.name) != "writeGray24ToImageForm" &&
        std::string(writer.name) != "writeGray8ToImageForm")
      continue;
    SCOPED_TRACE(writer.name);
    CREATE_BMP_IMAGE drawer;
    ASSERT_TRUE(writer.write(drawer, band.rowsPointer(), rows, columns));
    const TBitmap* picture = pictureOf(writer.picture());
    ASSERT_EQ(picture->Width(), columns);
    ASSERT_EQ(picture->Height(), rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) ASSERT_EQ(grayAt(picture, c, r), pattern(r, c));
    // The position must reach the full row count even when several threads draw, so no step may be
    // lost.
    EXPECT_EQ(h.main()->ProgressBar1->Position(), rows);
  }
}

// The subset re-show: checked, a hidden window comes up; clear, it stays hidden.
TEST(BandDrawer, SubsetReshowFollowsDisplaySubsetImages) {
  // Runs each writer with the box clear and checked. Only a writer marked as reshown, with the box
  // checked, may bring its window up.
  Harness h;
  BandArray<unsigned char> band(3, 4, pattern);
  for (const WindowWriter& writer : windowWriters()) {
    for (bool displayed : {false, true}) {
      SCOPED_TRACE(std::string(writer.name) + (displayed ? " checked" : " clear"));
      Form10->imageDisplayCheckBox->setChecked(displayed);
      // Hidden anew for each pass, so a visible window can only be the work of the write that
      // follows.
      writer.window()->Hide();
      CREATE_BMP_IMAGE drawer;
      writer.write(drawer, band.rowsPointer(), 3, 4);
      EXPECT_EQ(writer.window()->Visible(), displayed && writer.reshown);
    }
  }
}

// The 500 rule: client size up to 500, scroll ranges always the full picture.
TEST(BandDrawer, ClientAreaIsCappedAt500) {
  Harness h;
  struct Case {
    int size, client;
  };
  // Values just below, at and just above the limit, plus an empty band. At 501 rows by 1 column
  // the client area is 500 high and 1 wide, while the scroll ranges stay 501 and 1.
  for (Case rowCase : {Case{499, 499}, Case{500, 500}, Case{501, 500}, Case{0, 0}}) {
    for (Case columnCase : {Case{499, 499}, Case{500, 500}, Case{501, 500}, Case{1, 1}}) {
      SCOPED_TRACE(std::to_string(rowCase.size) + " x " + std::to_string(columnCase.size));
      BandArray<unsigned char> band(rowCase.size, columnCase.size, pattern);
      CREATE_BMP_IMAGE drawer;
      ASSERT_TRUE(drawer.writeGray24ToImageForm(band.rowsPointer(), rowCase.size, columnCase.size));
      EXPECT_EQ(ImageForm->ClientWidth(), columnCase.client);
      EXPECT_EQ(ImageForm->ClientHeight(), rowCase.client);
      EXPECT_EQ(ImageForm->HorzScrollBar()->Range(), columnCase.size);
      EXPECT_EQ(ImageForm->VertScrollBar()->Range(), rowCase.size);
      // With no rows the picture is empty and reports width 0, although the scroll range still
      // takes the column count passed in.
      EXPECT_EQ(pictureOf(ImageForm->Image1)->Width(), rowCase.size ? columnCase.size : 0);
    }
  }
}

// Reads colours through pixel instead of raw bytes, so for the 8-bit writer the palette takes part
// in the result.
TEST(BandDrawer, BlackAndWhiteInBothKinds) {
  Harness h;
  BandArray<unsigned char> band(1, 2, [](int, int c) { return uint8_t(c ? 255 : 0); });
  CREATE_BMP_IMAGE drawer;
  // Both writers share one signature, which lets a single loop variable hold either member
  // pointer.
  for (auto write : {&CREATE_BMP_IMAGE::writeGray24ToImageForm,
                     &CREATE_BMP_IMAGE::writeGray8ToImageForm}) {
    (drawer.*write)(band.rowsPointer(), 1, 2);
    const TBitmap* picture = pictureOf(ImageForm->Image1);
    EXPECT_EQ(picture->pixel(0, 0), clBlack);
    EXPECT_EQ(picture->pixel(1, 0), clWhite);
  }
}

// The caller's-bitmap writers: the bitmap passed becomes the 8-bit picture,
// the window named sizes itself, only the NoLog variant writes no lines.
TEST(BandDrawer, CallersBitmapWriters) {
  Harness h;
  const int rows = 12, columns = 9;
  BandArray<unsigned char> band(rows, columns, pattern);
  using Write = TBitmap* (CREATE_BMP_IMAGE::*)(unsigned char**, int, int, TBitmap*);
  // Names the writer, the window it should size and whether it logs; the picture itself goes into
  // the bitmap supplied by the test.
  struct Case {
    const char* name;
    Write write;
    std::function<TForm*()> window;  // null: none sized
    bool logs;
  };
  const Case cases[] = {
      {"writeGray8ToBitmap", &CREATE_BMP_IMAGE::writeGray8ToBitmap, nullptr, true},
      {"ForImageForm", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm, [] { return ImageForm; }, true},
      {"ForImageFormNoLog", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageFormNoLog,
       [] { return ImageForm; }, false},
      {"ForImageForm2", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm2, [] { return ImageForm2; }, true},
      {"ForImageForm3", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm3, [] { return ImageForm3; }, true},
      {"ForImageForm5", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm5, [] { return ImageForm5; }, true},
      {"ForImageForm6", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm6, [] { return ImageForm6; }, true},
      {"ForImageForm10", &CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm10,
       [] { return ImageForm10; }, true},
      {"ForRGBForm", &CREATE_BMP_IMAGE::writeGray8ToBitmapForRGBForm, [] { return RGBForm; }, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TBitmap bitmap;
    // Starting from another size and format shows that the writer replaces both instead of drawing
    // into what it finds.
    bitmap.setSize(3, 3);  // an old 24-bit picture
    const size_t before = h.log().size();
    CREATE_BMP_IMAGE drawer;
    // The pointer returned must be the one passed in: no new bitmap is made, and the caller keeps
    // ownership.
    EXPECT_EQ((drawer.*test.write)(band.rowsPointer(), rows, columns, &bitmap), &bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    ASSERT_EQ(bitmap.Width(), columns);
    ASSERT_EQ(bitmap.Height(), rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) ASSERT_EQ(bitmap.ScanLine(r)[c], pattern(r, c));
    // Compares the growth of the log, since lines of earlier cases remain in it.
    EXPECT_EQ(h.log().size() - before, test.logs ? 3u : 0u);
    // An empty std::function tests as false, which skips the window checks for the writer that
    // sizes none.
    if (test.window) {
      EXPECT_EQ(test.window()->HorzScrollBar()->Range(), columns);
      EXPECT_EQ(test.window()->VertScrollBar()->Range(), rows);
      EXPECT_EQ(test.window()->ClientWidth(), columns);
    }
  }
}

// 255 x v / (largest - smallest positive), cut to 0..255, and that scale
// handed to the band window's readout.
TEST(BandDrawer, FloatWriterScalesBySampleOverRange) {
  Harness h;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<float> samples;
    std::vector<int> grays;
    float scale;
  };
  // In the first case the scale is 255 / 9 = 28.33, so 8 gives 226.67, cut to 226, and 10 gives
  // 283, held at 255. With no positive sample the smallest keeps its start value 1.0e8 and the
  // scale is tiny and negative. Equal positives make the range 0 and the scale infinite: 4 becomes
  // 255, while 0 times infinity is NaN and must be drawn as 0, like a NaN sample.
  const Case cases[] = {
      {"largest 10, smallest 1", {1, 8, 9, 10, 0, -3, nan}, {28, 226, 255, 255, 0, 0, 0},
       255.0f / 9.0f},
      {"no positive sample", {0, -1, -5}, {0, 0, 0}, 255.0f / (0.0f - 1.0e8f)},
      {"all positives equal", {4, 4, 0, -2, nan}, {255, 255, 0, 0, 0},
       std::numeric_limits<float>::infinity()},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const int columns = int(test.samples.size());
    BandArray<float> band(1, columns, [&](int, int c) { return test.samples[size_t(c)]; });
    CREATE_BMP_IMAGE drawer;
    ASSERT_TRUE(drawer.writeFloatGray24ToImageForm(band.rowsPointer(), 1, columns));
    const TBitmap* picture = pictureOf(ImageForm->Image1);
    EXPECT_EQ(picture->PixelFormat(), pf24bit);
    for (int c = 0; c < columns; ++c) EXPECT_EQ(grayAt(picture, c, 0), test.grays[size_t(c)]) << c;
    // An exact comparison also works for the infinite scale, because infinity equals itself; a NaN
    // scale would fail.
    EXPECT_EQ(ImageForm->valueScale, test.scale);
  }
  // A gray picture afterwards reads back unscaled again.
  BandArray<unsigned char> gray(1, 1, pattern);
  CREATE_BMP_IMAGE().writeGray24ToImageForm(gray.rowsPointer(), 1, 1);
  // The last float case left an infinite scale on this window, so a gray writer that did not set
  // it back to 1 would be caught here.
  EXPECT_EQ(ImageForm->valueScale, 1.0f);
}

// Covers the two writers that choose pixels by a flag. The four columns combine a zero and a
// nonzero sample with a clear and a set mark.
TEST(BandDrawer, MaskWriters) {
  Harness h;
  const std::vector<uint8_t> samples = {0, 10, 0, 200};
  const std::vector<uint8_t> mask = {0, 0, 1, 1};
  BandArray<unsigned char> band(1, 4, [&](int, int c) { return samples[size_t(c)]; });
  BandArray<unsigned char> marks(1, 4, [&](int, int c) { return mask[size_t(c)]; });
  struct Case {
    const char* name;
    std::function<TBitmap*(CREATE_BMP_IMAGE&)> write;
    std::vector<int> grays;
  };
  // With the flag set, or-clear copies the band; with 0 it turns zero into 255 and everything else
  // into 0. The masked writer keeps samples where the mark is 0 when the flag is set, giving 10
  // but not 200, and where the mark is 1 otherwise, giving 200 but not 10. Pixels not kept become
  // 0.
  const Case cases[] = {
      {"or-clear, flag set", [&](CREATE_BMP_IMAGE& d) { return d.writeGray8ToImageFormOrClear(band.rowsPointer(), 1, 4, 1); },
       {0, 10, 0, 200}},
      {"or-clear, negative", [&](CREATE_BMP_IMAGE& d) { return d.writeGray8ToImageFormOrClear(band.rowsPointer(), 1, 4, 0); },
       {255, 0, 255, 0}},
      {"masked, flag set",
       [&](CREATE_BMP_IMAGE& d) { return d.writeMaskedGray8ToImageForm(marks.rowsPointer(), band.rowsPointer(), 1, 4, 1); },
       {0, 10, 0, 0}},
      {"masked, negative",
       [&](CREATE_BMP_IMAGE& d) { return d.writeMaskedGray8ToImageForm(marks.rowsPointer(), band.rowsPointer(), 1, 4, 0); },
       {0, 0, 0, 200}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    CREATE_BMP_IMAGE drawer;
    TBitmap* picture = test.write(drawer);
    // These writers return the window's own bitmap, not a copy, so the caller must not delete it.
    EXPECT_EQ(picture, pictureOf(ImageForm->Image1));
    EXPECT_EQ(picture->PixelFormat(), pf8bit);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(picture->ScanLine(0)[c], test.grays[size_t(c)]) << c;
  }
}

// A picture too large for the machine is refused with a message; the
// session goes on and the band is never read.
TEST(BandDrawer, PictureTooLargeIsRefused) {
  Harness h;
  // Each side fits in an int, but the pixel count of 4e18 does not, and at three bytes a pixel
  // even a signed 64-bit size overflows. The size check therefore must not rely on the plain
  // product.
  const int huge = 2000000000;
  const size_t before = h.messages.size();
  CREATE_BMP_IMAGE drawer;
  // A null band makes the order visible: reading a row before the refusal would crash the test.
  EXPECT_FALSE(drawer.writeGray24ToImageForm(nullptr, huge, huge));
  TBitmap bitmap;
  // This writer returns the caller's bitmap even when it refuses, so the return value does not
  // tell failure; the empty bitmap and the message do.
  EXPECT_EQ(drawer.writeGray8ToBitmapForImageFormNoLog(nullptr, huge, huge, &bitmap), &bitmap);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_TRUE(pictureOf(ImageForm->Image1)->Empty());
  // One message per refused call, including the variant that writes no log lines. It is asserted
  // because the next check indexes the list.
  ASSERT_EQ(h.messages.size(), before + 2);
  EXPECT_EQ(h.messages[before].text, "Processing error.  Memory resources may have been exceeded.");
  // No exit code was recorded, so the refusal did not end the application.
  EXPECT_TRUE(h.exitCodes.empty());
  EXPECT_FALSE(h.main()->ProgressBar1->Visible());
}
