// Start-up: the forms and their order, the start-up hint, the log the main
// window starts with, and what start-up does to the scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/Harness.h"
#include "app/MainWindow.h"
#include "platform/MemoryStatus.h"

namespace fs = std::filesystem;

// Compared whole with the message shown, so the long run of spaces before "Appropriate" is part of
// the expected text.
static const char* const startupHint =
    "To start image processing and enable menu selections, open at least one input file by "
    "clicking 'File' | 'Open' or select a batch file option.                         Appropriate "
    "menu selections will then become enabled as you open additional files. To start over again "
    "processing a new image, click 'Close Graphics Windows and Reset'.  If you do not want to see "
    "these information messages, select 'System' | 'Information Messages' | 'Off'";

TEST(Startup, CreatesEveryFormOnceInOrderWithItsCaption) {
  // Row i stands for the form at index i of Application->forms(), so a form added, dropped or
  // moved in the creation order needs the same change here. Captions must match to the character,
  // including the space that ends "Tile Data ".
  const struct {
    const char* name;
    const char* caption;
  } expected[] = {
      {"MainWindow", "TESSAVIR"},
      {"ImageForm2", "Green Band"},
      {"ImageForm", "Blue Band"},
      {"ImageForm3", "Red Band"},
      {"RGBForm", "RGB Form"},
      {"imageProcessingInputBox", "Image Processing Input Box"},
      {"L1GDataEntryForm", "L1G Width and Length Data Entry Form"},
      {"ImageForm4", "Panchromatic Image"},
      {"ResampleInputBox", "Resample Factor"},
      {"Form10", "Subset Data Entry"},
      {"Form11", "Batch Process Data Entry Form"},
      {"PanSharpenForm", "PanSharpenForm"},
      {"L1GErrorForm", "Error!"},
      {"aboutBox", "About"},
      {"DataEntryForm", "Data Entry"},
      {"displayInformationForm", "Display Information!"},
      {"RGBComparisonForm", "RGBComparisonForm"},
      {"Form19", "Information"},
      {"Form20", "Subset Coordinate Report"},
      {"ColorBalanceForm", "Color Balance Form"},
      {"histogramForm", "Histogram Form"},
      {"Form23", "Resize Data Input Form"},
      {"ImageForm5", "NIR Form"},
      {"bandRatioForm", "Band Ratio Form"},
      {"Form26", "Classification Input Box"},
      {"Form27", "Calibration Data Input"},
      {"gapForm", "Gap Data Form"},
      {"thumbnailForm", "Thumbnail Image"},
      {"ImageForm6", "Band 6 Form"},
      {"Form31", "Image Registration Form"},
      {"Form32", "Tile Data "},
      {"xyScatterPlotForm", "X-Y Scatter Plot Form"},
      {"spectralCriteriaForm", "Spectral Criteria Form"},
      {"spectralForm", "Spectral Form"},
      {"Form36", "Georeferencing Form"},
      {"Form37", "Band Display Selection Form"},
      {"ImageForm10", "Band 4"},
      {"Form39", "FFT Scale Factor"},
      {"Form40", "PSF Parameters Form"},
      {"Form41", "Spectral Unmixing Form"},
      {"Form42", "Exit Form"},
      {"Form43", "Vegitation Index Input Form"},
      {"Form44", "Spectral Analyzer Form"},
      {"colorPixelForm", "Color Pixel Form"},
      {"gammaForm", "Gamma Adjust"},
      {"Form46", "DEM Method Data Box"},
      {"Form47", "Shadow Adjust Data Entry Form"},
      {"Form48", "Histogram Form"},
      {"Form49", "ASTER Band Selection Form"},
      {"Form50", "MODIS 09 Band Form"},
      {"Band8Form", "Band 8"},
      {"Form52", "Sequoia Input Form"},
  };
  Harness h;
  const std::vector<TForm*>& forms = Application->forms();
  // Stops the test on a wrong count, because the loop below indexes both lists with the same i.
  ASSERT_EQ(forms.size(), std::size(expected));
  for (size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(forms[i]->Name(), expected[i].name);
    EXPECT_EQ(forms[i]->Caption(), expected[i].caption);
    // The lookup by name must give the very object found at this position, not just one with an
    // equal name.
    EXPECT_EQ(h.component(expected[i].name, ""), forms[i]);
  }
  EXPECT_EQ(Application->MainForm(), h.main());
}

TEST(Startup, ShowsTheHintFirstWhileTheMainWindowIsNotYetVisible) {
  Harness h;
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, startupHint);
  // Two moments are compared: the flag kept with the message tells how things stood when the hint
  // came up, while Showing() below is asked after start-up has ended.
  EXPECT_FALSE(h.messages[0].mainWindowShowing);
  EXPECT_TRUE(h.main()->Showing());
}

TEST(Startup, MainWindowHasItsDesignedFrameAndControls) {
  Harness h;
  TMainWindow* w = h.main();
  EXPECT_EQ(w->Caption(), "TESSAVIR");
  EXPECT_EQ(w->ClientWidth(), 1015);
  EXPECT_EQ(w->ClientHeight(), 644);
  EXPECT_EQ(w->BorderStyle(), bsSingle);
  // An exact match, so a maximize icon would fail here; together with the single border this is a
  // frame the user cannot resize.
  EXPECT_EQ(w->BorderIcons(), biSystemMenu | biMinimize);
  EXPECT_EQ(w->Menu(), w->MainMenu1);

  EXPECT_TRUE(w->Memo1->ReadOnly());
  EXPECT_EQ(w->Memo1->ScrollBars(), ssVertical);
  EXPECT_EQ(w->Memo1->Font()->Name, "Courier New");
  EXPECT_EQ(w->Memo1->Left(), 80);
  EXPECT_EQ(w->Memo1->Top(), 64);
  EXPECT_EQ(w->Memo1->Width(), 801);
  EXPECT_EQ(w->Memo1->Height(), 401);
  // The bar stands beside the log with the same top and height. The log ends at 80 + 801 = 881,
  // which leaves a gap of 39 pixels before 920.
  EXPECT_EQ(w->ProgressBar1->Left(), 920);
  EXPECT_EQ(w->ProgressBar1->Top(), 64);
  EXPECT_EQ(w->ProgressBar1->Width(), 17);
  EXPECT_EQ(w->ProgressBar1->Height(), 401);
  EXPECT_EQ(w->ProgressBar1->Max(), 100);
  EXPECT_EQ(w->ProgressBar1->Orientation(), pbVertical);
  EXPECT_FALSE(w->ProgressBar1->Visible());

  // Check boxes: all hidden; caption, checked, enabled.
  const struct {
    TCheckBox* box;
    const char* caption;
    bool checked, enabled;
  } boxes[] = {
      {w->grayscaleCheck, "Generate Grayscale Band Images", false, true},
      {w->rgbCheck, "Generate RGB Color Composite Image", true, true},
      {w->imageProcessingCheck, "Activate Image Processing Routines", false, false},
      {w->resamplingCheckBox, "Resample Grayscale Image", false, false},
      {w->rgbDisplayCheckBox, "Display RGB Image", true, true},
      {w->RGBComparisonImageCheckBox, "Maintain RGB Comparison Image", false, true},
      {w->generateBandImages, "Generate Band Images", false, true},
      {w->reverseBandOrder, "Reverse Band Order RGB=BGR", false, true},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.box->Caption(), b.caption);
    EXPECT_EQ(b.box->Checked(), b.checked);
    EXPECT_EQ(b.box->Enabled(), b.enabled);
    // Being hidden holds for every row, so the table has no column for it.
    EXPECT_FALSE(b.box->Visible());
  }

  const struct {
    // Held as TControl so that controls of different classes fit in one table; the loop asks only
    // for Name, Caption and Visible. Captions count on hidden controls as well, such as the "123"
    // of the pixel values.
    TControl* control;
    const char* caption;
    bool visible;
  } labels[] = {
      {w->systemLabel1, "Information  Messages ON", true},
      {w->systemLabel2, "File Size Verification Check  ON", true},
      {w->fileCounterLabel, "File Counter", true},
      {w->fileCounterTextBox, "0", true},
      {w->runningAverageValue, "", true},
      {w->ZoomFactorTag, "Zoom Factor", false},
      {w->zoomFactorValue, "0", false},
      {w->xPositionCaption, "Columns", false},
      {w->yPositionCaption, "Rows", false},
      {w->latitudeCaption, "Latitude", false},
      {w->longitudeCaption, "Longitude", false},
      {w->redPixelValueLabel, "Red Value", false},
      {w->greenPixelValueLabel, "Green Value", false},
      {w->bluePixelValueLabel, "Blue Value", false},
      {w->redPixelValue, "123", false},
      {w->greenPixelValue, "123", false},
      {w->bluePixelValue, "123", false},
      {w->elevationLabel, "Elevation", false},
      {w->elevationTextBox, "0", false},
      {w->runningAverageLabel, "Running Average", false},
      {w->resetButton, "Reset Average", false},
      {w->RadioGroup1, "Latitude Convention", false},
  };
  for (const auto& l : labels) {
    // Traced by name, since some captions repeat ("0", "123") and one is empty.
    SCOPED_TRACE(l.control->Name());
    EXPECT_EQ(l.control->Caption(), l.caption);
    EXPECT_EQ(l.control->Visible(), l.visible);
  }
  EXPECT_TRUE(w->LandsatRadioButton->Checked());
  EXPECT_FALSE(w->UTMRadioButton->Checked());

  // Descriptions and patterns alternate between the bars, giving six file types with JPEG first.
  EXPECT_EQ(w->SaveDialog1->Filter, "JPEG|*.jpg|BMP|*.bmp|TIFF|*.tif|PNG|*.png|IND|*.dat|BIN|*.bin");
  // Options is a set of flags, and only this one is tested; others may be set without failing the
  // check.
  EXPECT_TRUE(w->SaveDialog1->Options & ofOverwritePrompt);
}

TEST(Startup, LogHoldsTheGuideThenTheNineLineMemoryReport) {
  Harness h;
  const std::vector<std::string> log = h.log();
  // The guide takes indexes 0 to 25 and the memory report 26 to 34. The count is asserted first
  // because the checks below index straight into the log.
  ASSERT_EQ(log.size(), 26u + 9u);
  // A sample of the guide: lines not listed, such as 6 and 8 to 16, are covered by the count
  // alone. Blank lines are matched by their exact number of spaces, so "" and " " are different
  // lines.
  const struct {
    size_t line;
    std::string text;
  } guide[] = {
      {0, std::string(33, ' ')},
      {1, std::string(31, ' ') + "----How to Get Started with the Program----" + std::string(29, ' ')},
      {2, std::string(7, ' ')},
      {3, std::string(106, ' ')},
      {4, "1) Get some data.  Click 'Help' | 'Online Help' | 'Sample Data' | 'Pan Sharpening' on the "
          "menu above. "},
      {5, ""},
      {7, "files."},
      {17, "6)  When you are done, click on the 'Launch GLOVIS' menu selection under 'Help' and "
           "download some real "},
      {22, "Congratulations.  Now look at the other videos or the Instruction Manual, which you can "
           "also download from the "},
      {23, "'Help' menu."},
      {24, ""},
      {25, ""},
  };
  for (const auto& g : guide) EXPECT_EQ(log[g.line], g.text) << "guide line " << g.line;

  TMainWindow* w = h.main();
  EXPECT_EQ(log[26], " ");
  EXPECT_EQ(log[27], " Recommended installed memory size =   4096000 KB");
  // Memory sizes differ between machines, so the logged numbers are compared with the values the
  // window stored rather than with constants.
  const struct {
    const char* label;
    int value;
  } report[] = {
      {" Your memory size =", w->installedMemoryKb},
      {" Free memory =", w->freeMemoryKb},
      {" Total paging files =", w->totalPagingKb},
      {" Free paging Files =", w->freePagingKb},
      {" Total virtual memory =", w->totalVirtualKb},
      {" Free virtual memory =", w->freeVirtualKb},
  };
  for (size_t i = 0; i < std::size(report); ++i) {
    std::string label = report[i].label;
    label.resize(39, ' ');
    EXPECT_EQ(log[28 + i], label + std::to_string(report[i].value) + " KB");
  }
  EXPECT_EQ(log[34], " ");

  // A second reading, taken after start-up. Only the total physical memory is compared with it,
  // because the free amounts can change between two readings.
  const MemoryStatus status = readMemoryStatus();
  EXPECT_EQ(w->installedMemoryKb, kilobytesClamped(status.totalPhys));
  EXPECT_EQ(w->getInstalledMemoryKb(), w->installedMemoryKb);
  // Without this, a reading of zero on both sides would satisfy the comparisons above.
  EXPECT_GT(w->installedMemoryKb, 0);
}

// What a scratch folder left by an earlier run looks like after start-up.
struct ScratchCase {
  // Also the last part of the test's name, so it must be unique and hold only characters
  // GoogleTest accepts there.
  const char* name;
  bool folderBefore;
  // Used only when folderBefore is true.
  std::vector<std::string> filesBefore;
  bool folderAfter;
  // Must be listed in sorted order, because the test sorts the names it finds before comparing.
  // Left empty when the folder is expected to be gone.
  std::vector<std::string> filesAfter;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in its
// output; otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const ScratchCase& c, std::ostream* os) { *os << c.name; }

class StartupScratch : public testing::TestWithParam<ScratchCase> {};

TEST_P(StartupScratch, RemovesOnlyTheBand80FileAndAnEmptyFolder) {
  const ScratchCase& c = GetParam();
  // The callback prepares the folder during the harness's construction, ahead of the clean-up
  // under test. Files created after this statement would come too late for start-up to see.
  Harness h([&](Harness& before) {
    if (!c.folderBefore) return;
    fs::create_directories(before.scratchDir());
    // The stream is a temporary, so each file is flushed and closed at the end of its statement,
    // before start-up tries to remove any.
    for (const std::string& f : c.filesBefore) std::ofstream(before.scratchDir() + "/" + f) << "x";
  });
  EXPECT_EQ(fs::exists(h.scratchDir()), c.folderAfter);
  std::vector<std::string> left;
  // Iterating over a missing folder throws, so the cases that end without one skip the loop and
  // compare an empty list.
  if (fs::exists(h.scratchDir()))
    for (const auto& e : fs::directory_iterator(h.scratchDir()))
      left.push_back(e.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, c.filesAfter);
  EXPECT_EQ(h.messages.size(), 1u) << "only the start-up hint";
}

// OnlyBand80 needs the file removed before the folder is tested for being empty, since only then
// can the folder go too. In OtherFilesStay the same removal leaves two files, so the folder stays
// with both.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupScratch,
    testing::Values(
        ScratchCase{"NoFolder", false, {}, false, {}},
        ScratchCase{"EmptyFolder", true, {}, false, {}},
        ScratchCase{"OnlyBand80", true, {"band80ScratchFile.bin"}, false, {}},
        ScratchCase{"OtherFilesStay", true,
                    {"band80ScratchFile.bin", "rArrayScratchFile.bin", "notes.txt"},
                    true,
                    {"notes.txt", "rArrayScratchFile.bin"}}),
    [](const testing::TestParamInfo<ScratchCase>& info) { return std::string(info.param.name); });
