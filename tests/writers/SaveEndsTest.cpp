// How a refused or declined write ends a run. A File | Save item's result is
// its file: when the file cannot be written, or the person keeps the files
// already there, the run ends early. A command that writes a file beside its
// result gives the same message and goes on to its result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "SessionFixture.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "writers/ShownImages.h"

namespace {

constexpr int kRows = 6, kColumns = 5;

const char* const openFailure =
    "Output file could not be opened.  Check to see of another application is using it.";

// Whether the save item, answered with `file`, ended its run early.
bool endedEarly(Harness& h, const std::string& item, const std::string& file) {
  const int before = Application->earlyEnds();
  EXPECT_TRUE(save(h, item, file)) << item;
  return Application->earlyEnds() != before;
}

}  // namespace

TEST(SaveEnds, ASaveThatWritesNothingEndsEarly) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string locked = unwritableFolder(h.tempDir());
  struct Case {
    const char* item;
    const char* extension;
  };
  for (const Case& c : {Case{"GeoTiff1", ".tif"}, Case{"jpg1", ".jpg"}, Case{"bmp3", ".bmp"},
                        Case{"png2", ".png"}}) {
    SCOPED_TRACE(c.item);
    showGrayBand(*h.main(), kRows, kColumns);
    const size_t messages = h.messages.size();
    EXPECT_TRUE(endedEarly(h, c.item, locked + "/gray" + c.extension));
    EXPECT_GT(h.messages.size(), messages) << "the save said why";
  }

  // Three band windows saved as three JPEG files, over files already there.
  const std::string folder = h.tempPath("three");
  std::filesystem::create_directory(folder);
  for (const char* name : {"cband1.jpg", "cband2.jpg", "cband3.jpg"})
    writeBytes(folder + "/" + name, {'o', 'l', 'd'});
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "kept" : "replaced");
    for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(ImageForm2),
                          static_cast<TForm*>(ImageForm3)})
      paintPicture(pictureBitmap(window), kRows, kColumns, true);
    h.main()->currentRows = h.main()->currentColumns = 0;
    h.main()->grayscaleCheck->setChecked(true);
    h.nextMessageAnswer(answer);
    EXPECT_EQ(endedEarly(h, "jpg1", folder + "/c.jpg"), answer == IDNO);
    EXPECT_EQ(readBytes(folder + "/cband1.jpg").size() == 3, answer == IDNO);
  }
}

TEST(SaveEnds, AFileBesideTheResultIsReportedAndTheRunGoesOn) {
  Harness h;
  h.main()->informationMessagesOn = false;
  std::vector<std::string> bands;
  for (int k = 0; k < 6; ++k) {
    bands.push_back(h.tempPath("b" + std::to_string(k) + ".tif"));
    writeLibtiffFile(bands.back(), {.width = 2, .height = 2},
                     LibtiffGeoreference{300000, 5000000, 30, 32633},
                     [k](int r, int c, int) { return unsigned(20 + 9 * k + 13 * r + 5 * c); });
  }
  ASSERT_TRUE(h.open(bands));
  h.onModal("gapForm", [](TForm*) {
    gapForm->writeBand1CheckBox1->setChecked(true);
    gapForm->colorImageCheckBox->setChecked(true);
    gapForm->Button1->Click();
    return mrNone;
  });
  h.nextSaveDialog(unwritableFolder(h.tempDir()) + "/cap.bin");
  const int before = Application->earlyEnds();
  const size_t messages = h.messages.size();
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_TRUE(h.messageShown(openFailure, messages));
  EXPECT_EQ(Application->earlyEnds(), before);
  EXPECT_TRUE(RGBForm->Visible());
  EXPECT_TRUE(h.menuItem("GeoTiff2")->Enabled());
}
