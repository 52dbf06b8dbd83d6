// The Tasseled Cap components, their float files and scaled bands, and the
// DEM haze reduction and shadow brightening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/BandArray.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// The form as the Tasseled Cap command sets it up.
void tasseledCapForm(bool digitalNumbers, bool write1, bool write2, bool write3) {
  // The ranges come before the positions so that 45 and 175 are valid when set. The sensor button
  // decides the kind of input: ETM+ for plain digital numbers, TM for reflectance, which also uses
  // the elevation and the day.
  gapForm->gapSearchExtentsTrackBar->setRange(0, 90);
  gapForm->gapSearchExtentsTrackBar->setPosition(45);
  gapForm->gapThresholdTrackBar->setRange(1, 365);
  gapForm->gapThresholdTrackBar->setPosition(175);
  gapForm->LandsatETMRadioButton1->setChecked(digitalNumbers);
  gapForm->LandsatTMRadioButton1->setChecked(!digitalNumbers);
  gapForm->writeBand1CheckBox1->setChecked(write1);
  gapForm->writeBand2CheckBox->setChecked(write2);
  gapForm->writeBand3CheckBox->setChecked(write3);
}

// Reads a float file: rows and columns as 32-bit integers, then the samples, their number taken
// from the file's length and not from the header. A file too short for the header gives an empty
// vector and leaves both sizes as they were.
std::vector<float> floatSamples(const std::string& path, int& rows, int& columns) {
  const std::vector<uint8_t> bytes = readBytes(path);
  if (bytes.size() < 8) return {};
  std::memcpy(&rows, bytes.data(), 4);
  std::memcpy(&columns, bytes.data() + 4, 4);
  std::vector<float> samples((bytes.size() - 8) / 4);
  std::memcpy(samples.data(), bytes.data() + 8, samples.size() * 4);
  return samples;
}

// Six bands of one pixel pattern: (0) all zero, (1) all 255, (2) all 40,
// (3) a mix.
struct SixBands {
  TestBand b[6] = {TestBand(Levels{{0, 255, 40, 10}}), TestBand(Levels{{0, 255, 40, 20}}),
                   TestBand(Levels{{0, 255, 40, 30}}), TestBand(Levels{{0, 255, 40, 90}}),
                   TestBand(Levels{{0, 255, 40, 50}}), TestBand(Levels{{0, 255, 40, 60}})};
  // Starts at 99 so that pixels the kernel does not write stand out.
  TestBand out = TestBand(Levels{{99, 99, 99, 99}});
  unsigned char** run(int component, const std::string& path) {
    return graphicsProcessor().tasseledCap(b[0].data, b[1].data, b[2].data, b[3].data, b[4].data,
                                           b[5].data, out.data, 1, 4, component, path);
  }
};

}  // namespace

TEST(TasseledCap, DigitalNumbersFloatFilesAndScaledBands) {
  Harness h;
  tasseledCapForm(true, true, false, true);
  SixBands bands;
  const std::string path = h.tempPath("tc.bin");
  // Every run overwrites the same output band, so after the loop it holds component 3. The
  // progress bar stays up between the components and goes away with the third.
  for (int component : {1, 2, 3}) {
    EXPECT_EQ(bands.run(component, path), bands.out.data);
    EXPECT_EQ(MainWindow->ProgressBar1->Visible(), component != 3) << component;
  }
  // The name drops its last four characters, here ".bin", and gains "band1.bin". Band 2 was not
  // ticked, so it has no file.
  EXPECT_TRUE(std::filesystem::exists(h.tempPath("tcband1.bin")));
  EXPECT_FALSE(std::filesystem::exists(h.tempPath("tcband2.bin")));
  EXPECT_TRUE(std::filesystem::exists(h.tempPath("tcband3.bin")));
  EXPECT_TRUE(h.logContains("Computing Tasseled Cap Transformation for band 3"));

  int rows = 0, columns = 0;
  const std::vector<float> brightness = floatSamples(h.tempPath("tcband1.bin"), rows, columns);
  ASSERT_EQ(brightness.size(), 4u);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(brightness[0], 0);  // written, though the pixel holds no data
  // The six brightness weights add up to 2.2285, which is what a pixel of equal levels is
  // multiplied by.
  EXPECT_NEAR(brightness[1], 255 * 2.2285, 1e-3);
  const double wetness[6] = {0.2626, 0.2141, 0.0926, 0.0656, -0.7629, -0.5388};
  const int mix[6] = {10, 20, 30, 90, 50, 60};
  double expected = 0;
  for (int k = 0; k < 6; ++k) expected += wetness[k] * mix[k];
  EXPECT_NEAR(floatSamples(h.tempPath("tcband3.bin"), rows, columns)[3], expected, 1e-4);
  // Wetness of the last call: largest at the 40s, smallest at the 255s.
  double sum = 0;
  for (double k : wetness) sum += k;
  // The weights add up to -0.6668, so the 40s give -26.67, the 255s -170.03 and the mix -54.88:
  // 115.15 / 143.36 x 255 is truncated to 204. The pixel without data must stay out of the range,
  // since its 0 would be the largest value.
  EXPECT_EQ(bands.out.levels(), (Levels{{0, 0, 255, int((expected - 255 * sum) / (40 * sum - 255 * sum) * 255)}}));
}

// With all digital numbers 0 the radiance is just the bias, which is negative in each band. The
// file keeps that negative sum, while the scaled band still shows 0 for no data.
TEST(TasseledCap, ReflectanceOfNoDataIsTheBiasesAlone) {
  Harness h;
  tasseledCapForm(false, true, false, false);
  SixBands bands;
  bands.run(1, h.tempPath("r.bin"));
  int rows = 0, columns = 0;
  const std::vector<float> samples = floatSamples(h.tempPath("rband1.bin"), rows, columns);
  ASSERT_EQ(samples.size(), 4u);
  // Published TM biases and solar irradiances; day 175 lies at 1.01577 AU,
  // elevation 45 gives cos(45 degrees).
  const double bias[6] = {-1.52, -2.84, -1.17, -1.51, -0.37, -0.15};
  const double esun[6] = {1957, 1826, 1554, 1036, 215.8, 80.7};
  const double brightness[6] = {0.3561, 0.3972, 0.3904, 0.6966, 0.2286, 0.1596};
  double expected = 0;
  for (int k = 0; k < 6; ++k)
    expected += brightness[k] * 1.01577 * 1.01577 * bias[k] * 3.14159 / (esun[k] * std::cos(M_PI / 4));
  EXPECT_LT(samples[0], 0);
  EXPECT_NEAR(samples[0], expected, 1e-5);
  EXPECT_EQ(bands.out.at(0, 0), 0);
  EXPECT_EQ(bands.out.at(0, 1), 255);
}

TEST(TasseledCap, NamesFlatBandsAndUnwritableFolders) {
  Harness h;
  tasseledCapForm(true, true, false, false);
  SixBands bands;
  // "temp" (the command's name when its save dialog is cancelled) loses all
  // four characters; a short file name never eats into its folder.
  std::filesystem::current_path(h.tempDir());
  bands.run(1, "temp");
  EXPECT_TRUE(std::filesystem::exists(h.tempPath("band1.bin")));
  std::filesystem::create_directory(h.tempPath("long"));
  bands.run(1, h.tempPath("long/ab"));
  EXPECT_TRUE(std::filesystem::exists(h.tempPath("long/band1.bin")));

  // The folder does not exist, so the float file fails with a message, but the scaled band must
  // still be computed, as the next check shows.
  bands.run(1, h.tempPath("missing/tc.bin"));
  EXPECT_EQ(h.messages.back().text,
            "Output file could not be opened.  Check to see of another application is using it.");
  EXPECT_EQ(bands.out.levels(), (Levels{{0, 255, 0, int((10 * 0.3561 + 20 * 0.3972 + 30 * 0.3904 + 90 * 0.6966 + 50 * 0.2286 + 60 * 0.1596 - 40 * 2.2285) / (255 * 2.2285 - 40 * 2.2285) * 255)}}));

  // The only pixel of data makes the smallest and the largest value equal. Scaling would divide by
  // 0, so the result has to be 0.
  TestBand flat[6] = {TestBand(Levels{{7, 0}}), TestBand(Levels{{7, 0}}), TestBand(Levels{{7, 0}}),
                      TestBand(Levels{{7, 0}}), TestBand(Levels{{7, 0}}), TestBand(Levels{{7, 0}})};
  TestBand out(Levels{{99, 99}});
  graphicsProcessor().tasseledCap(flat[0].data, flat[1].data, flat[2].data, flat[3].data,
                                  flat[4].data, flat[5].data, out.data, 1, 2, 2, "temp");
  EXPECT_EQ(out.levels(), (Levels{{0, 0}}));
}

TEST(DemHazeReduction8, Table) {
  // Exponent 0.5, weight 5.5, reference 6000: 100 - 5.5 x 10 x (6000 - h) / 6000.
  struct Case {
    // The height is stored in an unsigned sample but read as signed. The 10 in the formula is the
    // square root of level 100. Results are truncated, 72.5 to 72, and clipped at 255, and level 0
    // stays 0 as no data.
    int level, height, expected;
  } cases[] = {{100, 0, 45}, {100, 3000, 72}, {100, 6000, 100}, {100, 12000, 155}, {0, 0, 0}, {255, 32767, 255},
               {100, 65526, 44}};  // 65526 is -10 m
  for (const Case& c : cases) {
    TestBand band(Levels{{c.level}});
    BandArray<uint16_t> dem(1, 1, [&](int, int) { return uint16_t(c.height); });
    graphicsProcessor().demHazeReduction8(band.data, dem.rowsPointer(), 1, 1, 1, 1, 0.5f, 5.5f, 6000);
    EXPECT_EQ(band.at(0, 0), c.expected) << c.level << " over " << c.height;
  }
}

TEST(DemHazeReduction8, HalfSizeDemAndNoReference) {
  TestBand band(4, 4, [](int, int) { return 100; });
  // Each DEM cell covers 2 x 2 pixels. Only the lower right one lies below the reference, so just
  // its four pixels drop to 72.
  BandArray<uint16_t> dem(2, 2, [](int r, int c) { return uint16_t(r == 1 && c == 1 ? 3000 : 6000); });
  graphicsProcessor p;
  p.demHazeReduction8(band.data, dem.rowsPointer(), 4, 4, 2, 2, 0.5f, 5.5f, 6000);
  EXPECT_EQ(band.levels(), (Levels{{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 72, 72}, {100, 100, 72, 72}}));
  const Levels before = band.levels();
  // The reference height is a divisor and the DEM size sets the scale, so a 0 in either must leave
  // the band untouched.
  p.demHazeReduction8(band.data, dem.rowsPointer(), 4, 4, 2, 2, 0.5f, 5.5f, 0);
  p.demHazeReduction8(band.data, dem.rowsPointer(), 4, 4, 0, 0, 0.5f, 5.5f, 6000);
  EXPECT_EQ(band.levels(), before);
}

TEST(DemShadowBrightening8, FlatGroundSlopesAndEdges) {
  const float degree = float(2 * M_PI / 360);
  struct Case {
    const char* name;
    int level;
    // On flat ground the normal is upright, and its product with the sun vector is the sine of the
    // elevation. The brightening is adjust x (1 - sine): at 30 degrees 10 x 0.5 = 5, at 90 degrees
    // nothing, and at 0 degrees all 30, where 280 is clipped to 255.
    float adjust, elevationDegrees, posting;
    int expected;
  } cases[] = {
      {"30 degrees", 100, 10, 30, 30, 105},
      {"90 degrees", 100, 10, 90, 30, 100},
      {"above 255", 250, 30, 0, 30, 255},
      {"posting 0: no normal, full adjust", 100, 10, 90, 0.5f, 110},
  };
  for (const Case& c : cases) {
    TestBand band(3, 3, [&](int, int) { return c.level; });
    BandArray<uint16_t> dem(3, 3, [](int, int) { return uint16_t(500); });
    graphicsProcessor().demShadowBrightening8(band.data, dem.rowsPointer(), 3, 3, 3, 3, c.adjust,
                                              55 * degree, c.elevationDegrees * degree, c.posting);
    EXPECT_EQ(band.at(0, 0), c.expected) << c.name;
    EXPECT_EQ(band.at(1, 1), c.expected) << c.name;
    // A normal needs the heights to the right and below, which the last row and column do not
    // have.
    EXPECT_EQ(band.at(2, 1), c.level) << c.name;  // last row and column stay
    EXPECT_EQ(band.at(1, 2), c.level) << c.name;
  }
  // The sun vector of a sun due east (azimuth 90) at 45 degrees, and the
  // normal of a cell rising east and south (rows run south, y points north).
  graphicsProcessor p;
  const Vector3f sun = p.sunVector(45 * degree, 90 * degree, 1);
  // x counts as positive towards the west: the sun in the east gives -0.707, while a slope rising
  // to the east, which faces west, gives a positive x below.
  EXPECT_NEAR(sun.x, -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(sun.y, 0, 1e-6);
  // With posting 10, x = (110 - 100) x 10, y = (130 - 100) x 10 and z = 10 x 10. The 999 of the
  // fourth corner appears in none of them.
  const Vector3f normal = p.demSurfaceNormal(100, 130, 110, 999, 10);
  EXPECT_EQ(normal.x, 100);
  EXPECT_EQ(normal.y, 300);
  EXPECT_EQ(normal.z, 100);
  // A DEM without neighbours leaves the band.
  TestBand band(2, 2, [](int, int) { return 100; });
  // One single row has no row below it, so no cell gets a normal.
  BandArray<uint16_t> line(1, 5, [](int, int) { return uint16_t(1); });
  p.demShadowBrightening8(band.data, line.rowsPointer(), 2, 2, 1, 5, 10, 0, 0.5f, 30);
  EXPECT_EQ(band.levels(), (Levels{{100, 100}, {100, 100}}));
}
