// How a refused or declined write ends a run. A File | Save item's result is
// its file: when the file cannot be written, the person keeps the files
// already there, leaves the save dialog without a file or aborts the save at
// the size warning, the run ends early. A command that writes a file beside
// its result gives the same message and goes on to its result.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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
#include "pansharpen/PanSharpenForm.h"
#include "platform/MemoryStatus.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/Keyboard.h"
#include "support/LibTiffWrite.h"
#include "writers/JpegSizeWarningForm.h"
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

// The save items and File | Open and Close, each with whether it is offered.
std::map<std::string, bool> menuOffers(const Harness& h) {
  std::map<std::string, bool> offered;
  for (const char* item : {"GeoTiff1", "jpg1", "bmp3", "png2", "Savefp32", "GeoTiff2", "jpg2", "bmp1",
                           "png1", "computeNDVI", "Open1", "Close1"})
    offered[item] = h.menuItem(item)->Enabled();
  return offered;
}

// A colour picture in the RGB window, which the colour saves write as shown.
void showColourPicture(TMainWindow& w, int rows, int columns) {
  setUtmGeoreference(w);
  w.bandSlot1Rows = rows;
  w.bandSlot1Columns = columns;
  PanSharpenForm->panImageCheckBox->setChecked(true);
  paintPicture(pictureBitmap(RGBForm), rows, columns, false);
}

}  // namespace

// A save dialog left without a file ends the save there: nothing is told
// or written, the menus stay as they were (the items a save turns off
// too), and the same save with a name then writes its file.
TEST(SaveEnds, LeftWithoutAFileTheSaveEndsAndTheSameSaveThenWrites) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const struct {
    const char* item;
    const char* extension;
    bool colour;
  } cases[] = {{"GeoTiff1", ".tif", false}, {"jpg1", ".jpg", false}, {"bmp3", ".bmp", false},
               {"png2", ".png", false},     {"GeoTiff2", ".tif", true}, {"jpg2", ".jpg", true},
               {"bmp1", ".bmp", true},      {"png1", ".png", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.colour)
      showColourPicture(*h.main(), kRows, kColumns);
    else
      showGrayBand(*h.main(), kRows, kColumns);
    h.menuItem(c.item)->setEnabled(true);
    h.menuItem("computeNDVI")->setEnabled(true);
    const std::map<std::string, bool> offered = menuOffers(h);
    const int before = Application->earlyEnds();
    const size_t messages = h.messages.size();
    h.nextSaveDialog("");
    ASSERT_TRUE(h.click(c.item));
    EXPECT_EQ(Application->earlyEnds(), before + 1) << "the save is not known to have ended early";
    EXPECT_EQ(h.messages.size(), messages) << "nothing failed: nothing is told";
    EXPECT_EQ(menuOffers(h), offered);
    const std::string file = h.tempPath(std::string("after-") + c.item + c.extension);
    EXPECT_FALSE(endedEarly(h, c.item, file));
    EXPECT_TRUE(fileExists(file));
  }
}

// The size warning answered "Abort Save", or closed by Escape or its close
// box, ends the colour JPEG save before its dialog is shown; answered
// "Proceed", the same save writes its file.
TEST(SaveEnds, AbortAtTheSizeWarningEndsTheSave) {
  Harness h;
  const int rows = 40, columns = 30;
  showColourPicture(*h.main(), rows, columns);
  // An eighth of the memory left is less than four bytes a pixel; swap
  // leaves room for the pictures.
  MemoryStatus little;
  little.availPhys = little.totalPhys = 8 * 4 * rows * columns - 8;
  little.availPageFile = little.totalPageFile = uint64_t(1) << 32;
  overrideMemoryStatus(&little);
  const struct {
    const char* answer;
    std::function<void()> act;
    bool proceeds;
  } answers[] = {
      {"Abort Save", [] { clickWithMouse(Form19->Button2->widget()); }, false},
      {"Escape", [] { pressKey(Qt::Key_Escape); }, false},
      {"close box", [] { closeByWindowManager(Form19); }, false},
      {"Proceed", [] { clickWithMouse(Form19->Button1->widget()); }, true},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    h.onModal("Form19", [&a](TForm* form) { return atRealWindow(form, a.act); });
    const std::string file = h.tempPath("warned.jpg");
    const size_t dialogs = h.saveNamesOffered.size();
    EXPECT_EQ(endedEarly(h, "jpg2", file), !a.proceeds);
    EXPECT_EQ(h.modalForms.back(), "Form19");
    EXPECT_EQ(h.saveNamesOffered.size(), dialogs + (a.proceeds ? 1 : 0));
    EXPECT_EQ(fileExists(file), a.proceeds);
  }
  overrideMemoryStatus(nullptr);
}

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
