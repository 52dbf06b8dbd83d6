// Pre Process | Iterative Interpolation | JPEG/BMP from the menu: the holes
// (0 and 255) of a picture's red channel filled as the solver fills them,
// and the pictures the command refuses.
#include <gtest/gtest.h>

#include <string>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "gapfill/LsqrDrivers.h"
#include "session/AllocationManager.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

unsigned red(int r, int c) {
  if ((r * 7 + c * 3) % 11 == 0) return 0;
  if ((r + 2 * c) % 13 == 0) return 255;
  return 40 + unsigned(r * 5 + c * 3);
}

}  // namespace

TEST(IterativeInterpolation, FillsTheRedChannelAsTheSolverDoes) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  const int rows = 20, columns = 24;
  const std::string path = h.tempPath("holes.bmp");
  // Green and blue differ from red: only red is read.
  writeBmp24(path, columns, rows, [](int r, int c, int k) { return k == 0 ? red(r, c) : 77u; });
  ASSERT_TRUE(h.open({path}));
  std::string lsqrText;
  h.onModal("imageProcessingInputBox", [&](TForm* form) {
    lsqrText = dynamic_cast<TComboBox*>(form->FindComponent("LSQRComboBox"))->Text();
    return mrOk;
  });
  ASSERT_TRUE(h.click("JPEGBMP1"));
  EXPECT_EQ(lsqrText, "10");
  EXPECT_EQ(MainWindow->solverReportEnabled, 0);

  BandArray<unsigned char> source(rows, columns, [](int r, int c) { return red(r, c); });
  AllocationManager allocator;
  unsigned char** band = allocator.allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) band[r][c] = source.at(r, c);
  unsigned char** expected =
      runLsqrSolver(rows, columns, 10, 10, 4, band, nullptr, nullptr, nullptr, nullptr, 1);
  ASSERT_NE(expected, nullptr);
  const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(shown->Width(), columns);
  ASSERT_EQ(shown->Height(), rows);
  EXPECT_EQ(grayMismatches(shown, [&](int r, int c) { return unsigned(expected[r][c]); }), 0);
  allocator.freeByteRows(expected, rows);
  EXPECT_TRUE(MainWindow->findMenuItem("png2")->Enabled());
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff1")->Enabled());
  EXPECT_EQ(MainWindow->photometric, 1);
}

TEST(IterativeInterpolation, RefusedPictures) {
  struct Case {
    const char* name;
    int width, height;
    const char* message;  // null: silent
  };
  const Case cases[] = {
      {"capital.BMP", 8, 8, nullptr},
      {"four.jpeg", 8, 8, nullptr},
      {"huge.jpg", 3000, 3000, "Input file too large.  Memory resources exceeded."},
      {"line.bmp", 50, 1, "The picture must be at least two pixels high and two pixels wide."},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    h.click("Close1");
    const std::string path = h.tempPath(k.name);
    const std::string name = k.name;
    if (name.find(".jp") != std::string::npos)
      writeJpeg(path, k.width, k.height, 1, [](int, int, int) { return 0u; });
    else
      writeBmp24(path, k.width, k.height, [](int, int, int) { return 0u; });
    ASSERT_TRUE(h.open({path}));
    h.messages.clear();
    h.modalForms.clear();
    ASSERT_TRUE(h.click("JPEGBMP1"));
    if (k.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, k.message);
    } else {
      EXPECT_TRUE(h.messages.empty());
    }
    EXPECT_TRUE(h.modalForms.empty());
    EXPECT_FALSE(MainWindow->findMenuItem("JPEGBMP1")->Enabled());
  }
}
