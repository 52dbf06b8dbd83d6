// Pre Process | Iterative Interpolation | JPEG/BMP from the menu: the holes
// (0 and 255) of a picture's red channel filled as the solver fills them,
// and the pictures the command refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DenseSolve.h"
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

// A scan-line-off-like band: diagonal stripes of 0, one to three pixels
// wide, over a textured scene; the two outer rings are left whole so that
// the relaxation's edge rules do not reach the gaps.
const int kSlcRows = 24, kSlcColumns = 30;
unsigned scene(int r, int c) { return 40 + unsigned(r * 7 + c * 5) % 90 + unsigned(r * c) % 13; }
bool slcGap(int r, int c) {
  if (r < 2 || c < 2 || r > kSlcRows - 3 || c > kSlcColumns - 3) return false;
  return (c + r / 2) % 10 < 1 + r % 3;
}

// The harmonic interpolation of the gaps from the known pixels around them:
// every gap pixel the mean of its four neighbours, solved densely.
std::vector<long double> exactLaplaceFill() {
  std::vector<int> index(kSlcRows * kSlcColumns, -1);
  int unknowns = 0;
  for (int p = 0; p < kSlcRows * kSlcColumns; ++p)
    if (slcGap(p / kSlcColumns, p % kSlcColumns)) index[p] = unknowns++;
  Matrix M(unknowns, Vector(unknowns, 0));
  Vector rhs(unknowns, 0);
  for (int p = 0; p < kSlcRows * kSlcColumns; ++p) {
    if (index[p] < 0) continue;
    const int r = p / kSlcColumns, c = p % kSlcColumns, i = index[p];
    M[i][i] = 4;
    for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      const int q = (r + dr) * kSlcColumns + c + dc;
      if (index[q] >= 0) M[i][index[q]] -= 1;
      else rhs[i] += scene(r + dr, c + dc);
    }
  }
  const Vector solved = solveDense(M, rhs);
  std::vector<long double> filled(kSlcRows * kSlcColumns);
  for (int p = 0; p < kSlcRows * kSlcColumns; ++p)
    filled[p] = index[p] < 0 ? scene(p / kSlcColumns, p % kSlcColumns) : solved[index[p]];
  return filled;
}

}  // namespace

// Known pixels keep their values; the gaps come as close to the harmonic
// interpolation as the start estimate's sweeps and the solve's iterations
// take them. Run to convergence, the start estimate is that interpolation.
TEST(IterativeInterpolation, KnownPixelsKeptAndGapsNearTheHarmonicFill) {
  struct Case {
    const char *lsqr, *laplacian, *thinPlate;
    double maxGapError, gapRmse;  // DN, against the exact fill
  };
  const Case cases[] = {
      {"0", "3000", "0", 1, 1},
      {"10", "3000", "0", 13, 4.5},
      {"10", "10", "4", 16, 5},  // the presets
  };
  const std::vector<long double> exact = exactLaplaceFill();
  Harness h;
  MainWindow->informationMessagesOn = false;
  const std::string path = h.tempPath("slc-off.bmp");
  writeBmp24(path, kSlcColumns, kSlcRows,
             [](int r, int c, int) { return slcGap(r, c) ? 0u : scene(r, c); });
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.lsqr) + " " + k.laplacian + " " + k.thinPlate);
    h.click("Close1");
    ASSERT_TRUE(h.open({path}));
    h.onModal("imageProcessingInputBox", [&](TForm* form) {
      dynamic_cast<TComboBox*>(form->FindComponent("LSQRComboBox"))->setText(k.lsqr);
      dynamic_cast<TComboBox*>(form->FindComponent("laplacianComboBox"))->setText(k.laplacian);
      dynamic_cast<TComboBox*>(form->FindComponent("ThinPlateComboBox"))->setText(k.thinPlate);
      return mrOk;
    });
    ASSERT_TRUE(h.click("JPEGBMP1"));
    const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
    ASSERT_EQ(shown->Width(), kSlcColumns);
    int movedKnown = 0, gaps = 0;
    double worst = 0, squares = 0;
    for (int r = 0; r < kSlcRows; ++r)
      for (int c = 0; c < kSlcColumns; ++c) {
        const int value = int(shown->pixel(c, r) & 0xFF);
        if (!slcGap(r, c)) {
          movedKnown += value != int(scene(r, c));
          continue;
        }
        const double error = double(value - exact[size_t(r * kSlcColumns + c)]);
        worst = std::max(worst, std::fabs(error));
        squares += error * error;
        ++gaps;
      }
    EXPECT_EQ(movedKnown, 0);
    ASSERT_GT(gaps, 0);
    const double rmse = std::sqrt(squares / gaps);
    std::printf("lsqr %s laplacian %s thin-plate %s: gap error max %.2f rms %.2f DN\n", k.lsqr,
                k.laplacian, k.thinPlate, worst, rmse);
    EXPECT_LE(worst, k.maxGapError);
    EXPECT_LE(rmse, k.gapRmse);
  }
}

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
    const char* message;
  };
  const Case cases[] = {
      {"capital.BMP", 8, 8, "Not an acceptable file type."},
      {"four.jpeg", 8, 8, "Not an acceptable file type."},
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
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, k.message);
    EXPECT_TRUE(h.modalForms.empty());
    // Refused: the command is there again for another picture.
    EXPECT_TRUE(MainWindow->findMenuItem("JPEGBMP1")->Enabled());
  }
}
