// The main menu as the main window builds it: names, captions, places and
// the state at start.
#include <gtest/gtest.h>

#include <set>

#include "support/Harness.h"
#include "app/MainWindow.h"

// Checks the menu tree of a newly built main window: order, names, captions, parents and enabled
// state, then how clicks respond to that state. Each test builds its own Harness and reaches items
// by name through menuItem or by walking down from the root of MainMenu1. The walk rests on this
// helper, which lists one level in menu order, separators included, and on a recursive collector
// built over it. The last tests change an item's state or handler and click through the Harness,
// whose bool result tells whether the click was accepted.
static std::vector<TMenuItem*> children(TMenuItem* item) {
  std::vector<TMenuItem*> items;
  for (int i = 0; i < item->Count(); ++i) items.push_back(item->Items(i));
  return items;
}

// Appends the descendants depth first, each parent ahead of its own children. The starting item is
// left out, so a walk from the menu root holds only what hangs below it. An item without children
// ends the recursion.
static void collect(TMenuItem* item, std::vector<TMenuItem*>& all) {
  for (TMenuItem* child : children(item)) {
    all.push_back(child);
    collect(child, all);
  }
}

TEST(MainMenu, HeadersLeftToRight) {
  Harness h;
  // Rows pair a component name with its caption, in bar order. The two can differ widely: Help1
  // shows Pan Sharpening and Help3 shows Display Files, while the menu captioned Help is Help5.
  const char* const headers[][2] = {
      {"File1", "File"},
      {"run2", "Subset Utilities"},
      {"Help1", "Pan Sharpening"},
      {"Help3", "Display Files"},
      {"DecomposeBundles1", "Decompose Bundles"},
      {"GapFill1", "Gap Fill"},
      {"SpectralAnalysis1", "Spectral Analysis"},
      {"FFT3", "Fourier Analysis"},
      {"PreProcess1", "Pre Process"},
      {"PostProcess1", "Post Process"},
      {"System1", "System"},
      {"Display1", "Display"},
      {"Help5", "Help"},
  };
  const std::vector<TMenuItem*> bar = children(h.main()->MainMenu1->Items());
  // Must stop the test on a mismatch: the loop runs over bar, so a fourteenth header would read
  // past the 13 rows.
  ASSERT_EQ(bar.size(), std::size(headers));
  for (size_t i = 0; i < bar.size(); ++i) {
    EXPECT_EQ(bar[i]->Name(), headers[i][0]);
    EXPECT_EQ(bar[i]->Caption(), headers[i][1]);
    EXPECT_TRUE(bar[i]->Enabled());
  }
}

TEST(MainMenu, FileMenuInOrderWithItsSeparators) {
  Harness h;
  std::vector<std::string> names;
  // A separator is recorded as a dash in place of its name, so the expected list also fixes where
  // the two stand, third and ninth.
  for (TMenuItem* item : children(h.menuItem("File1")))
    names.push_back(item->isSeparator() ? "-" : item->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Open1", "Close1", "-",
                                             "CloseRGBComparisonFormandReset1", "SaveImage1",
                                             "SaveRGBImage1", "SaveSubsetImages1",
                                             "SaveIndexFile1", "-", "Exit1"}));
  // Whole vectors are compared below, so an added, missing or moved child fails, not just a
  // renamed one.
  const auto childNames = [&](const char* submenu) {
    std::vector<std::string> n;
    for (TMenuItem* item : children(h.menuItem(submenu))) n.push_back(item->Name());
    return n;
  };
  EXPECT_EQ(childNames("SaveImage1"),
            (std::vector<std::string>{"jpg1", "bmp3", "png2", "GeoTiff1", "Savefp32"}));
  EXPECT_EQ(childNames("SaveRGBImage1"),
            (std::vector<std::string>{"jpg2", "bmp1", "png1", "GeoTiff2"}));
  EXPECT_EQ(childNames("SaveSubsetImages1"),
            (std::vector<std::string>{"jpg31", "bmp2", "GeoTiff3"}));
  EXPECT_EQ(childNames("System1"),
            (std::vector<std::string>{"TurnOffFileSizeMessages1", "FileVerification1"}));
}

TEST(MainMenu, EveryItemOnceWithACaption) {
  Harness h;
  std::vector<TMenuItem*> all;
  collect(h.main()->MainMenu1->Items(), all);
  // Headers and submenus count like commands, so adding or removing an item at any depth changes
  // this total.
  EXPECT_EQ(all.size(), 414u);  // 412 items and the two separators of File
  std::set<std::string> names;
  for (TMenuItem* item : all) {
    // insert returns false in second when the name is already in the set. Separators go through
    // both checks too, so they also need a unique name and a caption that is not empty.
    EXPECT_TRUE(names.insert(item->Name()).second) << "twice: " << item->Name();
    EXPECT_FALSE(item->Caption().empty()) << item->Name();
  }
}

TEST(MainMenu, RepresentativeItemsHaveTheirCaptionPlaceAndState) {
  Harness h;
  // Captions are compared exactly, including double and trailing spaces, as in "SPECTRAL ". Lookup
  // goes by name: HistogramEqualize1 carries the caption Histogram Stretch and is the parent of
  // LinearStretch1.
  const struct {
    const char* name;
    const char* caption;
    const char* parent;
    bool enabled;
  } items[] = {
      {"Open1", "Open <-- Start Here By Opening a Data File - Then Select a Menu Item", "File1", true},
      {"Close1",
       "Close Graphics Window and Reset<--Click Here to End this Session and Start a New One",
       "File1", false},
      {"CloseRGBComparisonFormandReset1", "Close RGB Comparison Form", "File1", false},
      {"Exit1", "Exit", "File1", true},
      {"SaveImage1", "Save Grayscale Image", "File1", false},
      {"Savefp32", "Save fp32 as 8Bit GeoTiff", "SaveImage1", false},
      {"SRTMDTED1File1", "SRTM DTED File", "SaveIndexFile1", false},
      {"BroveyTransform", "Brovey Transform", "Help1", false},
      {"SPECTRAL1", "SPECTRAL ", "Help1", true},
      {"XYScatterPlot", "X-Y Band  Scatter Plot", "PreProcess1", false},
      {"NineDNBandFiles", "Nine  16-Bit DN Bands", "EO1ALIHyperionPointSpectrumGenerator1", false},
      {"HistogramEqualize1", "Histogram Stretch", "PreProcess1", false},
      {"HistogramStretch1", "Histogram Equalize", "PreProcess1", false},
      {"LinearStretch1", "Linear Stretch", "HistogramEqualize1", true},
      {"SubsetImages1", "Subset Images", "run2", true},
      {"SubsetSixBands2", "Subset Six Bands", "BatchSubset1", true},
      {"Zoom1", "Zoom", "Display1", true},
      {"ZoomOut", "Zoom Out", "Zoom1", false},
      {"DrawBox1", "Draw Box", "Display1", false},
      {"On3", "On", "DrawBox1", true},
      {"TurnOffFileSizeMessages1", "Information Messages", "System1", true},
      {"Off2", "Off", "FileVerification1", true},
      {"Manual", "Download  PDF Manual", "Help5", true},
      {"Help6", "Online Help", "Help5", true},
      {"SubsetImages2", "Subset Images", "Videos1", true},
      {"Tiling1", "Tiling", "PreProcess1", false},
      {"CalibrateImage1", "Calibrate Band Files", "PreProcess1", true},
      {"CalibrateEO1ALIBand1", "Calibrate EO-1 ALI Band", "CalibrateImage1", false},
      {"FourBandMethod1", "Four 8-Bit DN Bands", "SPOTSpectralAnalyzer1", true},
      {"HyperionRadiance1", "Hyperion Radiance", "ComputeRadiometricCorrections1", false},
      {"Five12BitBands2", "Five 12-Bit Bands", "RedEdgeSpectralAnalyzer1", false},
      {"Test1", "Test", "FFT3", false},
  };
  for (const auto& e : items) {
    SCOPED_TRACE(e.name);
    TMenuItem* item = h.menuItem(e.name);
    // Ends the whole test before a null item is dereferenced, so rows after a missing name are not
    // checked in that run.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), e.caption);
    ASSERT_NE(item->Parent(), nullptr);
    EXPECT_EQ(item->Parent()->Name(), e.parent);
    // This is the item's own flag, not whether a user can reach it: LinearStretch1 is expected
    // enabled although its parent HistogramEqualize1 is disabled, and CalibrateEO1ALIBand1
    // disabled under an enabled CalibrateImage1.
    EXPECT_EQ(item->Enabled(), e.enabled);
  }
}

TEST(MainMenu, ItemsPlacedLastStayLast) {
  Harness h;
  const char* const lastItems[][2] = {{"Help5", "LaunchProductWebSite1"},
                                      {"DecomposeBundles1", "DecomposeLandsatGEOCOVER"}};
  for (const auto& last : lastItems) {
    TMenuItem* menu = h.menuItem(last[0]);
    // Only the final position is fixed, so items may be added ahead of it. The menu must not be
    // empty, or the index would be -1.
    EXPECT_EQ(menu->Items(menu->Count() - 1)->Name(), last[1]);
  }
}

TEST(MainMenu, SaveSubmenusOpenOnceACommandInsideIsEnabled) {
  Harness h;
  EXPECT_FALSE(h.menuItem("SaveRGBImage1")->Enabled());
  EXPECT_FALSE(h.click("jpg2"));
  // Enabling the one command is the only change made here; the checks that follow expect its
  // submenu to become enabled as a result.
  h.menuItem("jpg2")->setEnabled(true);
  EXPECT_TRUE(h.menuItem("SaveRGBImage1")->Enabled());
  EXPECT_TRUE(h.menuItem("File1")->Enabled());
  // The sibling submenu has had no command enabled, so it must stay disabled.
  EXPECT_FALSE(h.menuItem("SaveImage1")->Enabled());
}

// The batch commands start enabled and the start-up hint offers them, so
// their submenus open from the start.
TEST(MainMenu, BatchCommandsAreReachableAtStart) {
  Harness h;
  for (const char* item : {"SubsetSixBands2", "BatchProcessPanSharpenFiles1", "BatchProcessFiveFiles1",
                           "BatchProcessFiveFilesAJISANEAlgorithm1",
                           "BatchProcessRGBTrueColorCompositeETM1", "BatchProcess1", "BatchProcess2"}) {
    SCOPED_TRACE(item);
    TMenuItem* command = h.menuItem(item);
    command->OnClick = nullptr;  // reachability only, not the command itself
    // The handler was cleared above, so a true result means the click was accepted, not that a
    // command ran.
    EXPECT_TRUE(h.click(item));
  }
}

TEST(MainMenu, DisabledCommandsRefuseTheClick) {
  Harness h;
  bool ran = false;
  // Replaces the handler of Close1, which starts disabled. The flag catches a handler that runs
  // even though click reports a refusal.
  h.menuItem("Close1")->OnClick = [&](TObject*) { ran = true; };
  EXPECT_FALSE(h.click("Close1"));
  EXPECT_FALSE(ran);
}
