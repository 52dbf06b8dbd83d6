// Two copies of the program at once, each on its own files, run the
// commands that pass their planes through the scratch folder: each gives
// what it gives alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ScratchFiles.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "fourier/FourierLimits.h"
#include "fourier/PsfParametersForm.h"
#include "platform/ScratchFolder.h"
#include "support/ChildCopy.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/LeftInCache.h"

namespace {

namespace fs = std::filesystem;

// What each copy leaves in its output folder.
const char* const outputs[] = {"brovey.picture", "brovey.tif", "composite.picture",
                               "fourier.picture", "messages.txt"};

// A georeferenced 8-bit band whose pixels follow the copy's seed.
void writeBand(const std::string& path, int size, double pixelSize, int seed) {
  writeLibtiffFile(path, {.width = size, .height = size},
                   LibtiffGeoreference{500000.0, 4200000.0, pixelSize, 32633},
                   [seed](int r, int c, int) { return unsigned((r * seed + c * (seed + 3) + r * c / 7) % 251); });
}

// Blue, green, red and a pan band twice their size, for one copy.
void writeInputs(const std::string& folder, int seed) {
  fs::create_directories(folder);
  const int size = 400;
  const char* const bands[] = {"blue.tif", "green.tif", "red.tif"};
  for (int k = 0; k < 3; ++k) writeBand(folder + "/" + bands[k], size, 30, seed + k);
  writeBand(folder + "/pan.tif", 2 * size, 15, seed + 7);
}

void writePicture(const std::string& path, const TBitmap* picture) {
  std::vector<uint8_t> bytes;
  const int rowBytes = picture->Width() * (picture->PixelFormat() == pf8bit ? 1 : 3);
  for (int r = 0; r < picture->Height(); ++r)
    bytes.insert(bytes.end(), picture->ScanLine(r), picture->ScanLine(r) + rowBytes);
  writeBytes(path, bytes);
}

std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "tessavir-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

// One copy of the program, as the program starts: its own scratch folder
// claimed in the user's cache folder. Once the test says so it runs pan
// sharpening (Brovey) with the RGB save, the GEOCOVER composite and the
// variable-kernel deconvolution with its spectrum parked in the scratch
// folder, on the files of TESSAVIR_TEST_INPUTS, and leaves the pictures, the
// save and the messages in TESSAVIR_TEST_OUTPUTS.
TEST(CopiesAtOnce, DISABLED_OneCopyRunsTheScratchCommands) {
  const std::string in = std::getenv("TESSAVIR_TEST_INPUTS"), out = std::getenv("TESSAVIR_TEST_OUTPUTS");
  Harness h([](Harness&) {
    setScratchFolder("");
    claimScratchFolder(programScratchFiles());
  });
  fourierLimits().parkedSpectrumPixels = 1;
  fs::create_directories(out);
  tellParent("ready");
  heardFromParent();

  ASSERT_TRUE(h.open({in + "/blue.tif", in + "/green.tif", in + "/red.tif", in + "/pan.tif"}));
  h.onModal("PanSharpenForm", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.click("BroveyTransform"));
  writePicture(out + "/brovey.picture", RGBForm->Image1->Picture()->Bitmap());
  h.nextSaveDialog(out + "/brovey.tif");
  ASSERT_TRUE(h.click("GeoTiff2"));
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({in + "/blue.tif", in + "/green.tif", in + "/red.tif"}));
  ASSERT_TRUE(h.click("Generate742"));
  writePicture(out + "/composite.picture", RGBForm->Image1->Picture()->Bitmap());
  ASSERT_TRUE(h.click("Close1"));

  h.onModal("Form40", [](TForm*) {
    Form40->kernelSizeComboBox->setText("7");
    Form40->TrackBar2->setPosition(333);
    return mrOk;
  });
  ASSERT_TRUE(h.open({in + "/green.tif"}));
  ASSERT_TRUE(h.click("VariableKernelSize1"));
  EXPECT_TRUE(h.logContains("Getting data file back"));
  writePicture(out + "/fourier.picture", ImageForm->Image1->Picture()->Bitmap());
  ASSERT_TRUE(h.click("Close1"));

  std::ofstream messages(out + "/messages.txt");
  for (const RecordedMessage& m : h.messages) messages << m.text << "\n";
}

// Copies started at once on (inputs, outputs) pairs, sharing the cache folder.
void runCopies(const std::string& cache, const std::vector<std::pair<std::string, std::string>>& runs) {
  std::vector<ChildCopy> copies;
  for (const auto& [in, out] : runs)
    copies.push_back(ChildCopy::ofThisTest("CopiesAtOnce.DISABLED_OneCopyRunsTheScratchCommands",
                                           {"XDG_CACHE_HOME=" + cache, "TESSAVIR_TEST_INPUTS=" + in,
                                            "TESSAVIR_TEST_OUTPUTS=" + out}));
  // Both ready before either begins, so that their commands run side by side.
  for (ChildCopy& copy : copies) ASSERT_TRUE(copy.readLineAfter("ready")) << "a copy did not start";
  for (ChildCopy& copy : copies) copy.writeLine("go");
  for (ChildCopy& copy : copies) EXPECT_TRUE(copy.succeeded()) << "a copy failed";
}

TEST(CopiesAtOnce, EachResultIsTheSameAsItsRunAlone) {
  const std::string temp = makeTempDir(), cache = temp + "/cache";
  writeInputs(temp + "/a", 3);
  writeInputs(temp + "/b", 5);
  runCopies(cache, {{temp + "/a", temp + "/a-alone"}});
  runCopies(cache, {{temp + "/b", temp + "/b-alone"}});
  runCopies(cache, {{temp + "/a", temp + "/a-together"}, {temp + "/b", temp + "/b-together"}});

  for (const char* name : outputs) {
    SCOPED_TRACE(name);
    for (const char* copy : {"/a", "/b"}) {
      const std::vector<uint8_t> alone = readBytes(temp + copy + "-alone/" + name);
      EXPECT_FALSE(alone.empty() && std::string(name) != "messages.txt") << copy;
      EXPECT_TRUE(alone == readBytes(temp + copy + "-together/" + name)) << copy;
    }
  }
  EXPECT_NE(readBytes(temp + "/a-alone/brovey.picture"), readBytes(temp + "/b-alone/brovey.picture"))
      << "the copies' inputs differ, so must their results";
  for (const char* copy : {"/a-together/", "/b-together/"}) {
    std::ifstream messages(temp + copy + "messages.txt");
    for (std::string line; std::getline(messages, line);)
      EXPECT_EQ(line.find("cratch"), std::string::npos) << copy << line;
  }
  EXPECT_TRUE(leftInCache(cache + "/tessavir").empty()) << "every copy took its folder with it";
  fs::remove_all(temp);
}

}  // namespace
