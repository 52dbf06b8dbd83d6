// The L1G band loaders of the main window, as the L1G commands call them:
// sizes from the session, the reader made by the command, the main window's
// check boxes and the resample dialog answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BandLoaderSteps.h"
#include "app/MainWindow.h"
#include "display/ImageForm2.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1gReader.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

uint8_t sample(int slot, size_t i) { return uint8_t(i * 3 + size_t(slot) * 50); }

// Slots 1 to 7 hold "bandk.L1G" files of rows x columns bytes.
void fillSlots(Harness& h, int rows, int columns) {
  TMainWindow* w = h.main();
  for (int slot = 1; slot <= 7; ++slot) {
    std::vector<uint8_t> bytes(size_t(rows) * size_t(columns));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = sample(slot, i);
    w->fileNameSlots[slot - 1] = h.tempPath("band" + std::to_string(slot) + ".L1G");
    writeBytes(w->fileNameSlots[slot - 1], bytes);
  }
  w->l1gBandLines = rows;
  w->l1gBandSamples = columns;
  w->l1gPanLines = rows;
  w->l1gPanSamples = columns;
}

int wrongSamples(unsigned char** band, int slot, int rows, int columns, int fileColumns, int step) {
  int wrong = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      wrong += band[r][c] != sample(slot, size_t(r * step) * size_t(fileColumns) + size_t(c * step));
  return wrong;
}

struct ReaderForTheTest {
  ReaderForTheTest() { l1gReader = new L1G_READER; }
  ~ReaderForTheTest() {
    delete l1gReader;
    l1gReader = nullptr;
  }
};

}  // namespace

TEST(L1gBandLoaders, DownSamplingAndTheSizesLeftBehind) {
  Harness h;
  ReaderForTheTest reader;
  TMainWindow* w = h.main();
  fillSlots(h, 8, 7);
  w->resamplingCheckBox->setChecked(true);
  w->grayscaleCheck->setChecked(true);
  h.onModal("ResampleInputBox", [](TForm*) {
    ResampleInputBox->resampleComboBox->setText("2");
    return mrOk;
  });
  // Slot 1: the reduced array; the session keeps the files' size, also in the subset form.
  ASSERT_TRUE(w->loadL1gSlot1());
  EXPECT_EQ(wrongSamples(w->bandSlot1Bytes, 1, 4, 3, 7, 2), 0);
  EXPECT_EQ(w->resampleFactor, 2);
  EXPECT_EQ(w->l1gBandLines, 8);
  EXPECT_EQ(w->l1gBandSamples, 7);
  EXPECT_EQ(Form10->getImageHeight(), 8);
  EXPECT_EQ(Form10->getImageWidth(), 7);
  // Slots 2 and 3, drawn or not, read their whole files at that size and are
  // reduced by slot 1's factor; the loader reports the size it left.
  ASSERT_TRUE(w->loadL1gSlot2());
  EXPECT_EQ(ImageForm2->Image1->Picture()->Bitmap()->Width(), 3);
  w->grayscaleCheck->setChecked(false);
  for (int slot : {2, 3}) {
    const BandSize loaded = loadL1gSlotSized(*w, slot);
    EXPECT_EQ(loaded.rows, 4) << slot;
    EXPECT_EQ(loaded.columns, 3) << slot;
    EXPECT_EQ(wrongSamples(slot == 2 ? w->bandSlot2Bytes : w->bandSlot3Bytes, slot, 4, 3, 7, 2), 0) << slot;
    EXPECT_EQ(w->l1gBandLines, 8);
    EXPECT_EQ(w->l1gBandSamples, 7);
  }
  EXPECT_EQ(h.modalForms, (std::vector<std::string>{"ResampleInputBox"}));
}

TEST(L1gBandLoaders, PlainReadsPanReadsAndAMissingFile) {
  Harness h;
  ReaderForTheTest reader;
  TMainWindow* w = h.main();
  fillSlots(h, 7, 6);
  w->resamplingCheckBox->setChecked(true);  // the later slots never down-sample
  struct Case {
    bool (TMainWindow::*load)();
    unsigned char** TMainWindow::*array;
    int slot;
  } cases[] = {{&TMainWindow::loadL1gSlot5, &TMainWindow::bandSlot5Bytes, 5},
               {&TMainWindow::loadL1gSlot6, &TMainWindow::bandSlot6Bytes, 6},
               {&TMainWindow::loadL1gSlot7, &TMainWindow::bandSlot7Bytes, 7},
               {&TMainWindow::loadL1gPanSlot4, &TMainWindow::bandSlot4Bytes, 4},
               {&TMainWindow::loadL1gPanSlot2, &TMainWindow::bandSlot4Bytes, 2}};
  for (const Case& c : cases) {
    ASSERT_TRUE((w->*c.load)()) << c.slot;
    EXPECT_EQ(wrongSamples(w->*c.array, c.slot, 7, 6, 6, 1), 0) << c.slot;
  }
  EXPECT_EQ(w->panRows, 7);
  EXPECT_EQ(w->panColumns, 6);
  EXPECT_TRUE(h.modalForms.empty());

  // Half the band size both ways, from one read of the whole file; a file one
  // sample short per row keeps its own rows, the last sample standing for the
  // missing one.
  ASSERT_TRUE(w->readL1gSlot3());
  EXPECT_EQ(wrongSamples(w->bandSlot3Bytes, 3, 3, 3, 3, 1), 0);
  std::vector<uint8_t> thermal(3 * 2);
  for (size_t i = 0; i < thermal.size(); ++i) thermal[i] = sample(3, i);
  writeBytes(w->fileNameSlots[2], thermal);
  ASSERT_TRUE(w->readL1gSlot3());
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(w->bandSlot3Bytes[r][c], sample(3, size_t(r * 2 + std::min(c, 1)))) << r << ", " << c;

  // A file that is not there: reported, and the array zeroed.
  w->fileNameSlots[4] = h.tempPath("missing.L1G");
  EXPECT_FALSE(w->loadL1gSlot5());
  EXPECT_TRUE(h.logContains("Unable to open file"));
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 6; ++c) ASSERT_EQ(w->bandSlot5Bytes[r][c], 0);
  w->fileNameSlots[2] = h.tempPath("missing.L1G");
  EXPECT_FALSE(w->readL1gSlot3());
}
