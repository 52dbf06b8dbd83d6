// Batch subsets: groups of two three-band scenes cut with the one pixel box
// entered on the first group, the finer scene first brought to the coarser
// pixel size.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/LibTiffWrite.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

constexpr int kRows = 16, kColumns = 20;

struct Scene {
  double x, y, pixel;
  int seed;
};

unsigned sampleOf(int seed, int band, int r, int c) { return unsigned(seed + band * 31 + r * 11 + c * 5) % 256; }

std::vector<std::string> writeScene(Harness& h, const std::string& name, const Scene& s) {
  std::vector<std::string> files;
  for (int band = 1; band <= 3; ++band) {
    files.push_back(h.tempPath(name + "b" + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = kColumns, .height = kRows},
                     LibtiffGeoreference{s.x, s.y, s.pixel, 32633},
                     [&](int r, int c, int) { return sampleOf(s.seed, band, r, c); });
  }
  return files;
}

// The box: columns 2-7, rows 3-6.
constexpr int kX = 2, kY = 3, kWidth = 6, kHeight = 4;

// The box in pixels, accepted, then Enter.
void enterPixelBox() {
  Form10->ulX->setText(std::to_string(kX));
  Form10->ulY->setText(std::to_string(kY));
  Form10->lrX->setText(std::to_string(kX + kWidth));
  Form10->lrY->setText(std::to_string(kY + kHeight));
  Form10->updateCoordinateButton1->Click();
  Form10->EnterButton->Click();
}

// The same box by the map corners of a 30 m scene at (x, y), then Enter.
std::function<void()> mapBoxOn(double x, double y) {
  return [x, y] {
    Form10->coordinatesRadioButtonClick(nullptr);
    Form10->UL_CORNER_MAPX_Data->setText(std::to_string(int(x + kX * 30)));
    Form10->UL_CORNER_MAPY_Data->setText(std::to_string(int(y - kY * 30)));
    Form10->LR_CORNER_MAPX_Data->setText(std::to_string(int(x + (kX + kWidth) * 30)));
    Form10->LR_CORNER_MAPY_Data->setText(std::to_string(int(y - (kY + kHeight) * 30)));
    Form10->EnterButton->Click();
  };
}

// A box drawn with the rubber band first, then the map corners typed over
// the drawn box's, Enter with no move over the band after the release.
std::function<void()> drawnThenMapBoxOn(double x, double y) {
  return [mapBox = mapBoxOn(x, y)] {
    Form10->rubberBandButton->Click();
    TImage* picture = ImageForm->Image1;
    picture->mouseMove(1, 1);
    picture->mouseDown(1, 1);
    picture->mouseMove(5, 4);
    picture->mouseUp(5, 4);
    mapBox();
  };
}

// A batch subset of files, the first box entered by enterBox; the form's log.
std::vector<std::string> runSubsetBatch(Harness& h, const std::vector<std::string>& files,
                                        const std::string& out,
                                        const std::function<void()>& enterBox) {
  std::vector<std::string> log;
  withBatchForm(h, "SubsetSixBands2", [&](TForm11& form) {
    addFiles(h, form, files);
    h.onModal("Form10", [enterBox](TForm*) {
      enterBox();
      return mrNone;
    });
    saveAndRun(h, form, out);
    log = formLog(form);
    form.CancelButton->Click();
  });
  return log;
}

std::string runFile(Harness& h, const std::string& base, int digit, int run) {
  return h.tempPath(base + "band" + std::to_string(digit) + " run-" + std::to_string(run) + ".tif");
}

bool logHas(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

}  // namespace

TEST(BatchSubset, EveryBandCutWithTheFirstBoxAtTheCoarserPixelSize) {
  const Scene coarse{300000, 5000000, 30, 0}, fine{300030, 4999970, 15, 100};
  // Group 1: the 30 m scene first; group 2: the 15 m scene first.
  const std::vector<std::pair<Scene, Scene>> groups = {{coarse, fine}, {fine, coarse}};
  // The box given in pixels, or by the map corners it covers in the first scene.
  const struct {
    const char* name;
    const char* base;  // of the entry's file names
    std::function<void()> enterBox;
    bool secondBatch;  // a second batch follows before File | Close
  } entries[] = {{"pixels", "p", enterPixelBox, true},
                 {"map corners", "m", mapBoxOn(coarse.x, coarse.y), false},
                 {"map corners after a drawn box", "d", drawnThenMapBoxOn(coarse.x, coarse.y),
                  false}};
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    const std::string base = entry.base;
    std::vector<std::string> files;
    for (size_t g = 0; g < groups.size(); ++g)
      for (const Scene& s : {groups[g].first, groups[g].second})
        for (const std::string& f :
             writeScene(h, base + "g" + std::to_string(g) + "s" + std::to_string(s.seed), s))
          files.push_back(f);
    runSubsetBatch(h, files, h.tempPath(base + "sub.tif"), entry.enterBox);
    // Each run leaves the cut windows hidden and flat.
    for (TForm* window : std::initializer_list<TForm*>{ImageForm2, ImageForm3, ImageForm4,
                                                      ImageForm5, ImageForm6}) {
      EXPECT_FALSE(window->Visible());
      EXPECT_EQ(window->Height(), 0);
    }
    for (int run = 1; run <= 2; ++run)
      for (int digit = 1; digit <= 6; ++digit) {
        const std::string path = runFile(h, base + "sub", digit, run);
        const Scene& s = digit <= 3 ? (run == 1 ? groups[0].first : groups[1].first)
                                    : (run == 1 ? groups[0].second : groups[1].second);
        const int band = (digit - 1) % 3 + 1;
        const std::string input = files[size_t((run - 1) * 6 + digit - 1)];
        std::vector<uint8_t> expected;
        if (s.pixel == 30) {
          const std::string oracle = h.tempPath("oracle.tif");
          runCommand("gdal_translate -q -srcwin " + std::to_string(kX) + " " + std::to_string(kY) +
                     " " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " '" + input +
                     "' '" + oracle + "'");
          expected = readTiff(oracle).pixels;
        } else {
          // The 15 m band reduced to 30 m by taking every second row and column.
          for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
              expected.push_back(uint8_t(sampleOf(s.seed, band, 2 * (kY + r), 2 * (kX + c))));
        }
        const TiffImage tiff = readTiff(path);
        ASSERT_TRUE(tiff.ok) << path;
        EXPECT_EQ(tiff.pixels, expected) << path;
        const GdalInfo info = gdalInfo(path);
        EXPECT_EQ(info.geoTransform,
                  (std::vector<double>{s.x + kX * 30.0, 30, 0, s.y - kY * 30.0, 0, -30}))
            << path;
      }
    if (!entry.secondBatch) {
      h.menuItem("Close1")->setEnabled(true);
      ASSERT_TRUE(h.click("Close1"));
      continue;
    }
    // A second batch subset before File | Close only counts its files.
    h.modalForms.clear();
    withBatchForm(h, "SubsetSixBands2", [&](TForm11& form) {
      addFiles(h, form, std::vector<std::string>(files.begin(), files.begin() + 6));
      saveAndRun(h, form, h.tempPath("again.tif"));
      EXPECT_EQ(form.fileCount, 6);
      form.CancelButton->Click();
    });
    EXPECT_EQ(h.modalForms, std::vector<std::string>{"Form11"});  // no box asked for
    EXPECT_FALSE(fileExists(h.tempPath("againband1 run-1.tif")));
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    EXPECT_TRUE(Form11->isFirstSubsetPending());
  }
}

// A box past the edge of the second scene, smaller once brought to the
// coarser pixel, is cut at that edge in every band: columns 2-9, rows 3-7.
TEST(BatchSubset, ABoxPastTheSmallerSceneIsCutAtItsEdge) {
  const Scene coarse{300000, 5000000, 30, 0}, fine{300030, 4999970, 15, 100};
  Harness h;
  MainWindow->informationMessagesOn = false;
  std::vector<std::string> files;
  for (const Scene& s : {coarse, fine})
    for (const std::string& f : writeScene(h, "e" + std::to_string(s.seed), s)) files.push_back(f);
  runSubsetBatch(h, files, h.tempPath("esub.tif"), [] {
    const int box[] = {2, 3, kColumns, kRows};
    TEdit* const edits[] = {Form10->ulX, Form10->ulY, Form10->lrX, Form10->lrY};
    for (int i = 0; i < 4; ++i) edits[i]->setText(std::to_string(box[i]));
    Form10->updateCoordinateButton1->Click();
    Form10->EnterButton->Click();
  });
  for (int digit = 1; digit <= 6; ++digit) {
    const std::string path = runFile(h, "esub", digit, 1);
    const int band = (digit - 1) % 3 + 1;
    std::vector<uint8_t> expected;
    for (int r = 3; r < kRows / 2; ++r)
      for (int c = 2; c < kColumns / 2; ++c)
        expected.push_back(uint8_t(digit <= 3 ? sampleOf(coarse.seed, band, r, c)
                                              : sampleOf(fine.seed, band, 2 * r, 2 * c)));
    const TiffImage tiff = readTiff(path);
    ASSERT_TRUE(tiff.ok) << path;
    EXPECT_EQ(tiff.pixels, expected) << path;
  }
}

// A group that fails is passed over and the next one still runs; a band file
// gone after Add File fails the byte-size check, which ends the batch and
// names what was not processed; an output that would replace an input stops
// the run before its first band is shown.
TEST(BatchSubset, FailedGroupsArePassedOverAndInputsNeverReplaced) {
  const Scene scene{300000, 5000000, 30, 0};
  const struct {
    const char* name;
    int tallBand;     // this file of group 1 gets one row more (0: none)
    int wideBand;     // this file of group 1 gets one column more (0: none)
    int goneBand;     // this file of group 1 is never written (0: none)
    bool nameClash;   // group 1's first file is named as run 1's band-1 output
    bool secondRuns;  // group 2 is written
  } cases[] = {
      {"scene 2 one row taller", 4, 0, 0, false, true},
      {"one band of scene 1 one column wider", 0, 2, 0, false, true},
      {"a band file gone", 0, 0, 5, false, false},
      {"an output named as an input", 0, 0, 0, true, false},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& k = cases[i];
    SCOPED_TRACE(k.name);
    const std::string base = "c" + std::to_string(i);
    std::vector<std::string> files;
    for (int g = 0; g < 2; ++g)
      for (int n = 1; n <= 6; ++n) {
        const bool first = g == 0;
        std::string path =
            h.tempPath(base + "g" + std::to_string(g) + "f" + std::to_string(n) + ".tif");
        if (first && n == 1 && k.nameClash) path = runFile(h, base + "sub", 1, 1);
        const bool tall = first && (k.tallBand == 4 ? n >= 4 : n == k.tallBand);
        const int rows = kRows + (tall ? 1 : 0);
        const int columns = kColumns + (first && n == k.wideBand ? 1 : 0);
        if (!(first && n == k.goneBand))
          writeLibtiffFile(path, {.width = columns, .height = rows},
                           LibtiffGeoreference{scene.x, scene.y, scene.pixel, 32633},
                           [&](int r, int c, int) { return sampleOf(n, 0, r, c); });
        files.push_back(path);
      }
    const std::vector<uint8_t> firstInput = readTiff(files[0]).pixels;
    const std::vector<std::string> log =
        runSubsetBatch(h, files, h.tempPath(base + "sub.tif"), enterPixelBox);
    for (int digit = 1; digit <= 6; ++digit)
      EXPECT_EQ(fileExists(runFile(h, base + "sub", digit, 2)), k.secondRuns) << digit;
    if (k.nameClash) {
      EXPECT_EQ(readTiff(files[0]).pixels, firstInput);
      EXPECT_FALSE(fileExists(runFile(h, base + "sub", 2, 1)));
      EXPECT_TRUE(logHas(
          log, "Nothing was run: these output files are input files.  Choose another Save Path."));
      EXPECT_TRUE(logHas(log, "  " + files[0]));
    } else {
      EXPECT_FALSE(fileExists(runFile(h, base + "sub", 1, 1)));
      EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("Error with run number 1 ", 0) == 0;
      }));
    }
    if (k.goneBand) {
      for (const std::string& f : files) EXPECT_TRUE(logHas(log, "  " + f)) << f;
    }
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
  }
}
