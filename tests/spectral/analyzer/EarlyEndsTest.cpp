// What ends an analyzer run early, and what every end leaves: both forms
// restored, File Verification on, the slot names as they were opened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

// Messages are compared as whole texts, so this must match the program's wording to the letter,
// double spaces included.
const char* const bitDepthMessage =
    "Your input file format (i.e. 8-bit versus 16-bit) may be incompatible with your menu selection.  Please "
    "check your files.";

// One way for a run to end early: the files to open, the engine and mode to start, and what should
// be seen. cancelled and message are both null-able, and a row with a message cancels no form.
struct EarlyEnd {
  const char* name;
  // Writes and opens the files; returns them.
  std::function<std::vector<std::string>(Harness&)> files;
  // 'A' starts spectralAnalyzer(), anything else fourBandSpectralAnalyzer().
  char engine;
  int mode;
  const char* cancelled;  // the form whose Cancel ends the run, or null
  const char* message;    // null: no message
};

// Kept as a named constant because the test recognises its row by this pointer, not by the text.
const char* const notTiffOrL1g =
    "Input files are not acceptable TIFF or L1G format.  You may have input the wrong format or the file bit "
    "count may be incompatible with your menu selection.";

// The files renamed to ".tiff", which the analyzers do not take for TIFF.
std::vector<std::string> renamedTiff(std::vector<std::string> files) {
  for (std::string& file : files) {
    // "b1.tif" becomes "b1.tiff", on disk and in the list, so the list can still be opened and
    // compared with the slots.
    const std::string renamed = file + "f";
    std::rename(file.c_str(), renamed.c_str());
    file = renamed;
  }
  return files;
}

// Hands the paths back unchanged, for the test to compare with the slot names after the run.
std::vector<std::string> openBands(Harness& h, const std::vector<std::string>& files) {
  EXPECT_TRUE(h.open(files));
  return files;
}

// count 3 x 3 8-bit bands, the one at index odd written by change().
std::vector<std::string> bandsWithOddOne(Harness& h, int count, int odd, const LibtiffLayout& oddLayout,
                                         const std::string& extension = ".tif") {
  // All count files are written first; the odd one then takes over an entry of the list under its
  // own name. The index starts at 0, so 3 is the fourth file, and a negative one leaves the list
  // uniform.
  std::vector<std::string> files = writeBands(h, "b", count, 3, 3);
  if (odd >= 0) {
    files[size_t(odd)] = h.tempPath("odd" + extension);
    writeLibtiffFile(files[size_t(odd)], oddLayout, std::nullopt, [](int r, int c, int) { return unsigned(r + c); });
  }
  return files;
}

// The rows run in turn under one Harness, so a form or flag left changed by one end can also upset
// the rows after it.
const EarlyEnd earlyEnds[] = {
    {"criteria form cancelled", [](Harness& h) { return openBands(h, writeBands(h, "b", 6, 3, 3)); }, 'A', 5,
     "spectralCriteriaForm", nullptr},
    {"parameter form cancelled", [](Harness& h) { return openBands(h, writeBands(h, "b", 6, 3, 3)); }, 'A', 5,
     "gapForm", nullptr},
    {"compressed fourth file",
     [](Harness& h) {
       return openBands(h, bandsWithOddOne(h, 6, 3, {.width = 3, .height = 3, .compression = COMPRESSION_LZW}));
     },
     'A', 5, nullptr, "Incompatible file type"},
    {"file of another size",
     [](Harness& h) { return openBands(h, bandsWithOddOne(h, 6, 4, {.width = 4, .height = 3})); }, 'A', 1, nullptr,
     "One or more of your files appears to be inconsistent"},
    {"seventh file of another size",
     [](Harness& h) { return openBands(h, bandsWithOddOne(h, 7, 6, {.width = 4, .height = 3})); }, 'A', 1, nullptr,
     "Row and column counts for all input files must be equal"},
    {"ninth file of another size",
     [](Harness& h) { return openBands(h, bandsWithOddOne(h, 9, 8, {.width = 4, .height = 3})); }, 'A', 66,
     nullptr, "Row and column counts for all input files must be equal"},
    {"16-bit files under an 8-bit item",
     [](Harness& h) { return openBands(h, writeBands(h, "w", 6, 3, 3, 16)); }, 'A', 5, nullptr, bitDepthMessage},
    {"MODIS file without a product name",
     [](Harness& h) {
       // A TIFF under an .hdf name: the file exists and can be opened, but carries no MODIS
       // product name to be found.
       const std::string file = h.tempPath("surface.hdf");
       writeLibtiffFile(file, {.width = 3, .height = 3}, std::nullopt, [](int, int, int) { return 1u; });
       return openBands(h, {file});
     },
     'A', 1001, nullptr, "Incompatible file type"},
    {"one-band file under the RapidEye bundle",
     [](Harness& h) { return openBands(h, writeBands(h, "w", 1, 3, 3, 16)); }, 'A', 227, nullptr,
     "Incompatible file type"},
    {"six .tiff files", [](Harness& h) { return openBands(h, renamedTiff(writeBands(h, "b", 6, 3, 3))); }, 'A', 5,
     nullptr, notTiffOrL1g},
    {"four-band .tiff files", [](Harness& h) { return openBands(h, renamedTiff(writeBands(h, "b", 4, 3, 3))); },
     'B', 44, nullptr,
     "Your input file type is incompatible with your menu selection (i.e. you input a 16-bit data file).  Please "
     "check your data"},
    {"four-band criteria form cancelled", [](Harness& h) { return openBands(h, writeBands(h, "b", 4, 3, 3)); }, 'B',
     44, "spectralCriteriaForm", nullptr},
};

// Calls the engine directly, past the menu item, so what the menu does around a run is not part of
// these checks.
void run(char engine, int mode) {
  if (engine == 'A')
    MainWindow->spectralAnalyzer(mode);
  else
    MainWindow->fourBandSpectralAnalyzer(mode);
}

}  // namespace

TEST(AnalyzerEarlyEnds, EachEndRestoresAndTheNextRunWorks) {
  Harness h;
  for (const EarlyEnd& e : earlyEnds) {
    SCOPED_TRACE(e.name);
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    const std::vector<std::string> files = e.files(h);
    // Set after opening and before the run, so that finding it false at the end tells about the
    // run alone.
    MainWindow->fileVerificationOff = false;
    const int counter = MainWindow->fileCounter;
    // Cleared after the files are opened, leaving only the run's own messages to compare.
    h.messages.clear();
    const std::string cancelled = e.cancelled ? e.cancelled : "";
    // Both forms get an answer in every row, even where the run should end before showing them.
    // Button2 is Cancel and Button1 is OK.
    answer(h, "spectralCriteriaForm", {}, cancelled == "spectralCriteriaForm" ? "Button2" : "Button1");
    answer(h, "gapForm", {}, cancelled == "gapForm" ? "Button2" : "Button1");
    run(e.engine, e.mode);

    std::vector<std::string> shown;
    for (const RecordedMessage& m : h.messages) shown.push_back(m.text);
    // The whole list is compared, so a second message fails as well as a missing one.
    EXPECT_EQ(shown, e.message ? std::vector<std::string>{e.message} : std::vector<std::string>{});
    // A run borrows the gap form and changes the criteria form; from here on, both must look as
    // they did before it.
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
    EXPECT_TRUE(gapForm->Button2->Visible());
    EXPECT_FALSE(spectralCriteriaForm->euclideanCutoffGroupBox->Visible());
    EXPECT_EQ(spectralCriteriaForm->bandTrackBars[0]->Position(), 0);
    EXPECT_FALSE(MainWindow->fileVerificationOff);
    for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(MainWindow->fileNameSlots[k], files[k]) << k;
    // A comparison of pointers, true only for the row that uses the constant itself. The same
    // words typed into another row would not match.
    if (e.message == notTiffOrL1g) {
      EXPECT_FALSE(h.menuItem("Open1")->Enabled());
    }
    // Made a std::string so that the text is compared and not the address.
    if (std::string(e.name) == "file of another size") {
      // The refusal leaves the open files as they were; the menu's give-back
      // is the run's, not the engine's.
      EXPECT_EQ(MainWindow->fileCounter, counter);
    }

    if (e.cancelled) {
      // A Cancel ends only its own run: the next one loads the bands.
      answer(h, "spectralCriteriaForm");
      // The second run uses the files still open from the first, with both forms now accepted.
      answer(h, "gapForm");
      const size_t before = h.log().size();
      run(e.engine, e.mode);
      EXPECT_GT(h.log().size(), before);
      // The second band's path in the log shows that loading got past the first file. Rows with a
      // Cancel open at least four files, so index 1 exists.
      EXPECT_TRUE(h.logContains(files[1]));
    }
  }
}
