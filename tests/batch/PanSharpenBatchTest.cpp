// The batch pan-sharpening entries run as a person runs them: bands of two
// scenes added to the batch form, an output name, Run; each output against
// the one-scene menu command's saved result on the same bands, and gdalinfo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "enhance/VegetationIndexInputForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "pansharpen/CommandFixture.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/LibTiffRead.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

// A scene's blue, green, red and pan (and near infrared) band files; the
// multispectral pixels 30 m, the pan pixels 30 m / ratio, one corner.
struct Scene {
  int rows, columns, panRows, panColumns;
  int ratio;
  int seed;
};

std::vector<std::string> writeScene(const Harness& h, const std::string& name, const Scene& s,
                                    bool nearInfrared) {
  std::vector<std::string> paths;
  const char* bands[] = {"blue", "green", "red", "pan", "nir"};
  for (int k = 0; k < (nearInfrared ? 5 : 4); ++k) {
    paths.push_back(h.tempPath(name + "-" + bands[k] + ".tif"));
    const bool pan = k == 3;
    const int seed = s.seed + 17 * k;
    writeBand(paths.back(), pan ? s.panRows : s.rows, pan ? s.panColumns : s.columns,
              pan ? 30.0 / s.ratio : 30.0,
              [seed](int r, int c) { return unsigned(20 + (seed + 7 * r + 3 * c + r * c) % 200); });
  }
  return paths;
}

// The pan-sharpen form keeps the result planes for the writers and leaves the
// pan band's histogram as it is; ELIN stays off, as the menu command refuses it.
void answerPanForm(Harness& h) {
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    PanSharpenForm->localOptimizationCheckBox->setChecked(false);
    imageProcessingInputBox->noHistogramAdjustButton->setChecked(true);
    return mrOk;
  });
}

// The batch entry with the scenes' files added (one dialog, or a click a
// file for the five-file entries) and run into output; the form's log.
std::vector<std::string> runBatch(Harness& h, const char* entry,
                                  const std::vector<std::vector<std::string>>& scenes,
                                  const std::string& output) {
  std::vector<std::string> log;
  answerPanForm(h);
  withBatchForm(h, entry, [&](TForm11& form) {
    for (const auto& files : scenes) {
      if (files.size() == 5)
        for (const std::string& file : files) addFiles(h, form, {file});
      else
        addFiles(h, form, files);
    }
    saveAndRun(h, form, output);
    log = formLog(form);
    form.CancelButton->Click();
  });
  return log;
}

// The one-scene menu command on the same files, saved as a GeoTIFF.
std::string menuResult(Harness& h, const char* item, bool nearestSpread,
                       const std::vector<std::string>& files, const std::string& out) {
  h.menuItem("Close1")->setEnabled(true);
  EXPECT_TRUE(h.click("Close1"));
  EXPECT_TRUE(h.open(files));
  answerPanForm(h);
  h.main()->imageProcessingCheck->setChecked(true);
  // The interpolation the batch started from: the XIONG command's
  // nearest-neighbour spread, as the batch takes it at 2X, or bicubic (which
  // a 3X, 4X or 6X scene before turned to Laplacian, kept with the settings).
  h.onModal("imageProcessingInputBox", [nearestSpread](TForm*) {
    (nearestSpread ? imageProcessingInputBox->Offset : imageProcessingInputBox->Bicubic)->setChecked(true);
    return mrOk;
  });
  // Its scale factor as the batch reads it (0.3): 60 on the 0..200 input form.
  h.onModal("Form43", [](TForm*) {
    Form43->VITrackBar->setPosition(60);
    return mrOk;
  });
  EXPECT_TRUE(h.click(item));
  h.nextSaveDialog(out);
  EXPECT_TRUE(h.click("GeoTiff2"));
  return out;
}

// The output has the pan size and the multispectral pixel divided by the
// ratio, at the scenes' corner, and the menu command's pixels.
void expectLikeTheMenu(const std::string& batchOut, const std::string& menuOut, const Scene& s) {
  SCOPED_TRACE(batchOut);
  const GdalGeometry g = gdalGeometry(batchOut);
  EXPECT_EQ(g.width, s.panColumns);
  EXPECT_EQ(g.height, s.panRows);
  EXPECT_EQ(g.types, std::vector<std::string>(3, "Byte"));
  const double pixel = 30.0 / s.ratio;
  ASSERT_EQ(g.geoTransform.size(), 6u);
  EXPECT_EQ(g.geoTransform[0], 500000.0);
  EXPECT_EQ(g.geoTransform[3], 4200000.0);
  EXPECT_NEAR(g.geoTransform[1], pixel, 1e-9);
  EXPECT_NEAR(g.geoTransform[5], -pixel, 1e-9);
  const LibTiffSamples batch = readLibTiffSamples(batchOut), menu = readLibTiffSamples(menuOut);
  EXPECT_EQ(batch.width, menu.width);
  EXPECT_EQ(batch.height, menu.height);
  EXPECT_TRUE(batch.v == menu.v);
}

struct Runner {
  const char* entry;
  const char* menuItem;
  bool nearInfrared;
  // The XIONG command spreads the near infrared to 2X by nearest neighbour
  // only when that interpolation is chosen; the batch always does.
  bool nearestSpread;
  Scene scenes[2];
};

void runTwoScenes(const Runner& r) {
  Harness h;
  h.menuItem("Close1")->setEnabled(true);
  EXPECT_TRUE(h.click("Close1"));
  // The XIONG command's spread in the options dialog, which the batch leaves as
  // it is; kept through the band windows' closing after each four-file group.
  imageProcessingInputBox->Offset->setChecked(r.nearestSpread);
  imageProcessingInputBox->saveSettingsCheckbox->setChecked(true);
  std::vector<std::vector<std::string>> files;
  for (int k = 0; k < 2; ++k)
    files.push_back(writeScene(h, "scene" + std::to_string(k + 1), r.scenes[k], r.nearInfrared));
  const auto log = runBatch(h, r.entry, files, h.tempPath("out.tif"));
  const std::string outputs[2] = {h.tempPath("out-1.tif"), h.tempPath("out-2.tif")};
  int written = 0;
  for (const std::string& line : log) written += line == outputs[0] || line == outputs[1];
  EXPECT_EQ(written, 2) << ::testing::PrintToString(log);
  for (int k = 0; k < 2; ++k)
    expectLikeTheMenu(outputs[k],
                      menuResult(h, r.menuItem, r.nearestSpread, files[size_t(k)],
                                 h.tempPath("menu" + std::to_string(k + 1) + ".tif")),
                      r.scenes[k]);
}

}  // namespace

TEST(PanSharpenBatch, FourFileScenesEqualTheMenuCommand) {
  runTwoScenes({"BatchProcessPanSharpenFiles1", "fourFiles", false, false,
                {{8, 8, 16, 15, 2, 1}, {6, 5, 24, 19, 4, 5}}});
}

TEST(PanSharpenBatch, XiongScenesEqualTheMenuCommand) {
  runTwoScenes({"BatchProcessFiveFiles1", "FiveFiles1", true, true,
                {{8, 8, 16, 15, 2, 1}, {7, 6, 14, 12, 2, 5}}});
}

TEST(PanSharpenBatch, AjisaneScenesEqualTheMenuCommandAtThreeAndSixTimes) {
  runTwoScenes({"BatchProcessFiveFilesAJISANEAlgorithm1", "AJISANESimple", true, false,
                {{6, 5, 18, 15, 3, 1}, {4, 5, 24, 30, 6, 5}}});
}

// Groups that fail are logged with their run number, the number of their
// place in the list, and the batch goes on, except where a band check at 2X
// ends it: the log then names what is left.
TEST(PanSharpenBatch, FailedGroupsAreLoggedAndOnlyABandMismatchAt2XEndsTheBatch) {
  Harness h;
  h.messages.clear();
  auto scene = [&](const std::string& name, int rows, int columns, int panRows, int panColumns,
                   int redRows = 0, int redColumns = 0) {
    auto files = writeScene(h, name, {rows, columns, panRows, panColumns, 2, 3}, true);
    if (redRows) writeBand(files[2], redRows, redColumns, 30, flat(70));
    return files;
  };
  std::vector<std::vector<std::string>> groups = {
      scene("wide", 8, 8, 16, 20),           // the pan too wide for twice the bands
      scene("mixed", 8, 8, 16, 16),          // one L1G name among TIFF names
      scene("third", 6, 5, 18, 15, 5, 6),    // 3X, red of the same bytes, another shape
      scene("good", 8, 8, 16, 16),           //
      scene("short", 8, 8, 16, 16, 4, 16),   // 2X, red of the same bytes, another shape
      scene("left", 8, 8, 16, 16)};          // never run
  groups[1][4] = h.tempPath("mixed-nir.L1G");
  writeBytes(groups[1][4], std::vector<uint8_t>(64, 9));
  const auto log = runBatch(h, "BatchProcessFiveFilesAJISANEAlgorithm1", groups,
                            h.tempPath("out.tif"));
  const std::string ratio =
      "Panchromatic file must be a 2X, 3X, 4X or 6X multiple of the multispectral band files.";
  const std::string illegal = "Illegal L1G file.  Check your input files.";
  const std::string size = "Unexpected row and column sizes.  Check your input files.";
  std::vector<std::string> shown;
  for (const RecordedMessage& m : h.messages) shown.push_back(m.text);
  EXPECT_EQ(shown, (std::vector<std::string>{ratio, illegal, size, size}));
  std::vector<std::string> groupLines;
  for (const std::string& line : log)
    if (line.rfind("Error with run number", 0) == 0 || line.rfind(h.tempPath("out"), 0) == 0 ||
        line.rfind("  " + h.tempPath(""), 0) == 0)
      groupLines.push_back(line);
  std::vector<std::string> expected = {"Error with run number 1 (" + ratio + ")",
                                       "Error with run number 2 (" + illegal + ")",
                                       "Error with run number 3 (" + size + ")",
                                       h.tempPath("out-4.tif"),
                                       "Error with run number 5 (" + size + ")"};
  for (const std::string& file : groups[5]) expected.push_back("  " + file);
  EXPECT_EQ(groupLines, expected);
  for (const char* notWritten : {"out-1.tif", "out-2.tif", "out-3.tif", "out-5.tif", "out-6.tif"})
    EXPECT_TRUE(readBytes(h.tempPath(notWritten)).empty()) << notWritten;

  // Cancel on the pan-sharpen form: no group runs, each gets its line, and
  // nothing more is asked for them (the image processing asked for either).
  h.messages.clear();
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->Button2->Click();
    return mrNone;
  });
  std::vector<std::string> cancelled;
  const size_t formsBefore = h.modalForms.size();
  withBatchForm(h, "BatchProcessPanSharpenFiles1", [&](TForm11& form) {
    addFiles(h, form, writeScene(h, "a", {8, 8, 16, 16, 2, 1}, false));
    addFiles(h, form, writeScene(h, "b", {8, 8, 16, 16, 2, 2}, false));
    form.ImageProcessingCheckbox->setChecked(true);
    saveAndRun(h, form, h.tempPath("cancelled.tif"));
    cancelled = formLog(form);
    form.CancelButton->Click();
  });
  for (const char* run : {"1", "2"}) {
    EXPECT_EQ(std::count(cancelled.begin(), cancelled.end(),
                         std::string("Error with run number ") + run +
                             " (not run, the Pan Sharpen Form was cancelled)"),
              1)
        << run;
    EXPECT_TRUE(readBytes(h.tempPath(std::string("cancelled-") + run + ".tif")).empty());
  }
  EXPECT_EQ(std::vector<std::string>(h.modalForms.begin() + long(formsBefore), h.modalForms.end()),
            (std::vector<std::string>{"Form11", "PanSharpenForm"}));
}

// XIONG at 2X with k = 0.3 on gray colour bands, whose sharpened pixels take
// the corrected pan level: 100 over a near infrared of 50 gives 85; 10 over
// 200 falls below 0 and takes the pan band's mean; 0 stays 0.
TEST(PanSharpenBatch, XiongCorrectedPanLevels) {
  Harness h;
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  std::vector<std::string> files;
  for (const char* band : {"blue", "green", "red"}) {
    files.push_back(h.tempPath(std::string(band) + ".tif"));
    writeBand(files.back(), 8, 8, 30, flat(100));
  }
  const auto panLevel = [](int r, int) { return unsigned(r < 8 ? 100 : r < 14 ? 10 : 0); };
  files.push_back(h.tempPath("pan.tif"));
  writeBand(files.back(), 16, 16, 15, panLevel);
  files.push_back(h.tempPath("nir.tif"));
  writeBand(files.back(), 8, 8, 30, [](int r, int) { return unsigned(r < 4 ? 50 : 200); });
  imageProcessingInputBox->xiongTrackBar->setPosition(30);
  runBatch(h, "BatchProcessFiveFiles1", {files}, h.tempPath("x.tif"));
  const LibTiffSamples out = readLibTiffSamples(h.tempPath("x-1.tif"));
  ASSERT_EQ(out.height, 16);
  ASSERT_EQ(out.width, 16);
  const int mean = (8 * 16 * 100 + 6 * 16 * 10) / (16 * 16);
  int far = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const int expected = r < 8 ? 85 : r < 14 ? mean : 0;
      for (int s = 0; s < 3; ++s) far += std::abs(int(out.at(r, c, s)) - expected) > 1;
    }
  EXPECT_EQ(far, 0) << out.at(0, 0, 0) << " " << out.at(10, 0, 0) << " " << out.at(15, 0, 0);
}

// L1G scenes: the bands as raw bytes beside their metadata text. Each output
// carries the pan size and half the band pixel (the 2X flag the L1G path now
// hands over), and the pixels of the same bands sharpened as GeoTIFF files.
TEST(PanSharpenBatch, L1gScenesMatchTheirGeoTiffTwins) {
  Harness h;
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  struct Case {
    const char* entry;
    bool nearInfrared;
  };
  const Case cases[] = {{"BatchProcessPanSharpenFiles1", false},
                        {"BatchProcessFiveFiles1", true},
                        {"BatchProcessFiveFilesAJISANEAlgorithm1", true}};
  const Scene scene{8, 8, 16, 16, 2, 4};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string dir = h.tempPath("l1g" + std::to_string(++k));
    std::filesystem::create_directories(dir);
    const auto tiffs = writeScene(h, "twin" + std::to_string(k), scene, c.nearInfrared);
    std::vector<std::string> l1g;
    for (const char* band : {"10", "20", "30", "80", "40"}) {
      if (l1g.size() == tiffs.size()) break;
      l1g.push_back(l1gBandFileName(dir, band));
      const LibTiffSamples s = readLibTiffSamples(tiffs[l1g.size() - 1]);
      std::vector<uint8_t> bytes(s.v.begin(), s.v.end());
      writeBytes(l1g.back(), bytes);
    }
    writeMetadataFile(metadataFileName(dir), sceneKeys(scene.rows, scene.columns));
    const std::string out = dir + "/out.tif", twin = dir + "/twin.tif";
    runBatch(h, c.entry, {l1g}, out);
    runBatch(h, c.entry, {tiffs}, twin);
    const GdalGeometry g = gdalGeometry(dir + "/out-1.tif");
    EXPECT_EQ(g.width, 16);
    EXPECT_EQ(g.height, 16);
    EXPECT_EQ(g.geoTransform, (std::vector<double>{441000.0, 15.0, 0.0, 4200000.0, 0.0, -15.0}));
    const LibTiffSamples a = readLibTiffSamples(dir + "/out-1.tif"),
                         b = readLibTiffSamples(dir + "/twin-1.tif");
    EXPECT_TRUE(a.v == b.v);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// ELIN at 2X: the pan band predicted from the colour intensity by the gap
// processor's local regression, then sharpened; the gap form is put back.
TEST(PanSharpenBatch, FourFileElinGroupIsWrittenAndTheGapFormRestored) {
  Harness h;
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    PanSharpenForm->localOptimizationCheckBox->setChecked(true);
    return mrOk;
  });
  withBatchForm(h, "BatchProcessPanSharpenFiles1", [&](TForm11& form) {
    addFiles(h, form, writeScene(h, "elin", {16, 16, 32, 31, 2, 7}, false));
    saveAndRun(h, form, h.tempPath("elin.tif"));
    EXPECT_TRUE(formLogHas(form, h.tempPath("elin-1.tif"))) << ::testing::PrintToString(formLog(form));
    form.CancelButton->Click();
  });
  EXPECT_TRUE(h.logContains("Performing Local Optimization"));
  const GdalGeometry g = gdalGeometry(h.tempPath("elin-1.tif"));
  EXPECT_EQ(g.width, 31);
  EXPECT_EQ(g.height, 32);
  EXPECT_EQ(gapForm->gapThresholdTrackBar->Position(), 4);
  EXPECT_EQ(gapForm->comparisonRadiusTrackBar->Position(), 4);
}

// JPEG and PNG outputs are read from the result planes at the pan size; the
// PNG's pixels are the GeoTIFF's, colour for colour.
TEST(PanSharpenBatch, PictureOutputsHaveThePanSize) {
  Harness h;
  const auto files = writeScene(h, "picture", {8, 8, 16, 15, 2, 3}, true);
  const auto writtenAs = [&](const char* output) {
    runBatch(h, "BatchProcessFiveFilesAJISANEAlgorithm1", {files}, h.tempPath(output));
    std::string written = h.tempPath(output);
    written.insert(written.size() - 4, output[6] == 't' ? "-1" : "1");
    return written;
  };
  for (const char* output : {"sharp.jpg", "sharp.png"}) {
    const std::string written = writtenAs(output);
    const GdalGeometry g = gdalGeometry(written);
    EXPECT_EQ(g.width, 15) << written;
    EXPECT_EQ(g.height, 16) << written;
    EXPECT_EQ(g.types, std::vector<std::string>(3, "Byte")) << written;
  }
  const TiffImage tiff = readTiff(writtenAs("sharp.tif"));
  const DecodedImage png = readPng(h.tempPath("sharp1.png"));
  ASSERT_TRUE(tiff.ok && png.ok);
  EXPECT_EQ(png.pixels, tiff.pixels);
}

// A pan band too wide for twice the bands (rows twice, columns not): each
// runner refuses it with its own message and logs the group.
TEST(PanSharpenBatch, EachRunnerRefusesATooWidePanWithItsMessage) {
  Harness h;
  h.main()->informationMessagesOn = false;
  struct Case {
    const char* entry;
    bool nearInfrared;
    std::string message;
  } cases[] = {
      {"BatchProcessPanSharpenFiles1", false,
       "Unexpected row and column sizes.  Check your input files."},
      {"BatchProcessFiveFiles1", true,
       "Panchromatic file must be a 2X or 4X multiple of the multispectral band files."},
      {"BatchProcessFiveFilesAJISANEAlgorithm1", true,
       "Panchromatic file must be a 2X, 3X, 4X or 6X multiple of the multispectral band files."},
  };
  int k = 0;
  for (const Case& c : cases) {
    h.messages.clear();
    const auto files = writeScene(h, "wide" + std::to_string(++k), {8, 8, 16, 20, 2, 1}, c.nearInfrared);
    const auto log = runBatch(h, c.entry, {files}, h.tempPath("wide.tif"));
    std::vector<std::string> shown;
    for (const RecordedMessage& m : h.messages) shown.push_back(m.text);
    EXPECT_EQ(shown, std::vector<std::string>{c.message}) << c.entry;
    EXPECT_NE(std::find(log.begin(), log.end(), "Error with run number 1 (" + c.message + ")"),
              log.end())
        << c.entry;
  }
  EXPECT_TRUE(readBytes(h.tempPath("wide-1.tif")).empty());
}
