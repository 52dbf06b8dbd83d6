// Decompose Bundles and Tiling write files named after the chosen name
// ("-1", "0-1" ...): an earlier result is replaced only when the person
// agrees, and the bundle is never written over, whatever name leads to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "BundleFixture.h"
#include "app/MainWindow.h"
#include "geometry/TileDialog.h"
#include "support/AskedBeforeReplacing.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/PathForms.h"
#include "writers/SplitFileNames.h"

namespace {

// Slot 1 closed, then file opened and item clicked (enabled first: a run
// disables it) with its save dialog answered by chosen.
void runOn(Harness& h, const std::string& file, const std::string& item,
           const std::string& chosen) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({file}));
  h.menuItem(item)->setEnabled(true);
  h.nextSaveDialog(chosen);
  ASSERT_TRUE(h.click(item));
}

BundleLayout fourBandBundle() {
  BundleLayout layout;
  layout.samples = 4;
  layout.planar = true;
  return layout;
}

}  // namespace

TEST(DerivedOutputs, ABundleDecomposedAgainAsksBeforeReplacingItsBands) {
  Harness h;
  const std::string bundle = h.tempPath("bundle.tif");
  writeBundle(bundle, fourBandBundle());
  const std::string folder = h.tempPath("out");
  std::filesystem::create_directory(folder);
  std::vector<std::string> outputs;
  for (int k = 1; k <= 4; ++k) outputs.push_back(folder + "/d-" + std::to_string(k) + ".tif");
  expectAskedBeforeReplacing(h, folder, outputs, [&] {
    runOn(h, bundle, "DecomposeFourFileGEOEYEBundle1", folder + "/d.tif");
  });
}

TEST(DerivedOutputs, ABandTiledAgainAsksBeforeReplacingItsTiles) {
  Harness h;
  const std::string band = writeGrayBand(h.tempPath("band.tif"), 20, 30, 8, [](int r, int c) {
    return unsigned(r * 9 + c * 4) % 256;
  });
  answerTwoByThreeTiles(h);
  const std::string folder = h.tempPath("out");
  std::filesystem::create_directory(folder);
  std::vector<std::string> outputs;
  for (int i = 0; i < 2; ++i)
    for (int n = 0; n < 3; ++n)
      outputs.push_back(folder + "/t" + std::to_string(i) + "-" + std::to_string(n) + ".jpg");
  expectAskedBeforeReplacing(h, folder, outputs,
                             [&] { runOn(h, band, "CreateGrayscaleTiles", folder + "/t.jpg"); });
}

// A name that is the bundle, or whose band files are, however it reaches it:
// refused with the message the plain name gets (a band file's: the batches'
// message naming it); the bundle keeps its bytes and nothing is written
// beside it.
TEST(DerivedOutputs, TheBundleIsNeverWrittenOverWhateverTheName) {
  Harness h;
  const struct {
    const char* bundle;  // in its own folder
    const char* plain;   // the name typed that reaches it
    std::string (*derive)(const std::string&);
    std::string (*message)(const std::string&);  // from the name typed
  } cases[] = {
      {"bundle.tif", "bundle.tif", [](const std::string& chosen) { return chosen; },
       [](const std::string&) {
         return std::string("The output name is the bundle itself: please choose another name.");
       }},
      {"in-1.tif", "in.tif",
       [](const std::string& chosen) { return insertBeforeLastFour(chosen, "-1"); },
       [](const std::string& chosen) {
         return "The output file " + insertBeforeLastFour(chosen, "-1") +
                " is one of the input files.  Choose another output name.";
       }},
  };
  for (const auto& c : cases) {
    const std::string folder = h.tempPath(std::string("data-") + c.plain);
    std::filesystem::create_directory(folder);
    const std::string bundle = folder + "/" + c.bundle;
    writeBundle(bundle, fourBandBundle());
    for (const PathForm& name : inputReachingNames(folder, c.plain, bundle, c.derive)) {
      SCOPED_TRACE(std::string(c.plain) + " " + name.form);
      const auto before = folderFiles(folder);
      h.messages.clear();
      runOn(h, bundle, "DecomposeFourFileGEOEYEBundle1", name.chosen);
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages.front().text, c.message(name.chosen));
      EXPECT_TRUE(folderFiles(folder) == before) << "a file of the bundle's folder was written";
    }
  }
}
