// The L1G band loaders of the main window: slot k's headerless band file,
// at the session's L1G size, into the session's array for the slot, then
// down-sampled, processed and drawn as the main window's check boxes ask.
// The loaders are one procedure told by a row of settings; each reports
// whether its file was read (an unread array is left zeroed). The session's
// L1G sizes stay the files' sizes, so that every slot reads its file whole;
// a down-sampled array is smaller, and the caller takes its size from the
// loader (loadL1gSlotSized).
#include <cstring>

#include "app/BandLoaderSteps.h"
#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/LandsatEnhancementPreset.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "formats/l1g/L1gReader.h"
#include "geometry/SubsetDataEntryForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "session/AllocationManager.h"

namespace {

using namespace loader_windows;

using W = TMainWindow;
using Box = TimageProcessingInputBox;
using Drawer = CREATE_BMP_IMAGE;

struct L1gSlotLoad {
  int slot;
  unsigned char** W::*bytes;
  bool pan;          // the pan size, also kept as panRows/panColumns
  bool reopenPerRow;  // readCharRows
  Resampling resampling;
  bool enhancementPreset;
  Chain chain;
  TTrackBar* Box::*channel;
  bool (Drawer::*draw)(unsigned char**, int, int);  // null: never drawn
  TForm* (*window)();
  int shownFlag;  // index into imageFormShown, or -1
  bool subsetFormSizes;
};

const L1gSlotLoad kSlot1 = {1, &W::bandSlot1Bytes, false, false, Resampling::askFactor, true,
                            Chain::withDialog, &Box::blueChannelTrackBar,
                            &Drawer::writeGray24ToImageForm, window1, W::imageFormIndex,
                            true};
const L1gSlotLoad kSlot1ForFiveFile = {1, &W::bandSlot1Bytes, false, false, Resampling::askFactor,
                                       false, Chain::withoutDialog, &Box::blueChannelTrackBar,
                                       &Drawer::writeGray24ToImageForm, window1,
                                       W::imageFormIndex, true};
const L1gSlotLoad kSlot2 = {2, &W::bandSlot2Bytes, false, false, Resampling::factorOfSlot1, false,
                            Chain::withoutDialog, &Box::greenChannelTrackBar,
                            &Drawer::writeGray24ToImageForm2, window2, W::imageForm2Index,
                            false};
const L1gSlotLoad kSlot3 = {3, &W::bandSlot3Bytes, false, false, Resampling::factorOfSlot1, false,
                            Chain::withoutDialog, &Box::redChannelTrackBar,
                            &Drawer::writeGray24ToImageForm3, window3, W::imageForm3Index,
                            false};
const L1gSlotLoad kSlot5 = {5, &W::bandSlot5Bytes, false, false, Resampling::none, false,
                            Chain::none, nullptr, &Drawer::writeGray24ToImageForm5, window5, -1,
                            false};
const L1gSlotLoad kSlot6 = {6, &W::bandSlot6Bytes, false, false, Resampling::none, false,
                            Chain::withoutDialog, &Box::redChannelTrackBar,
                            &Drawer::writeGray24ToImageForm6, window6, -1, false};
const L1gSlotLoad kSlot7 = {7, &W::bandSlot7Bytes, false, false, Resampling::none, false,
                            Chain::withoutDialog, &Box::redChannelTrackBar, nullptr, noWindow, -1,
                            false};
const L1gSlotLoad kPanSlot4 = {4, &W::bandSlot4Bytes, true, false, Resampling::none, false,
                               Chain::withoutDialog, &Box::redChannelTrackBar,
                               &Drawer::writeGray24ToImageForm4, window4, W::imageForm4Index,
                               true};
const L1gSlotLoad kPanSlot2 = {2, &W::bandSlot4Bytes, true, true, Resampling::none, false,
                               Chain::withoutDialog, &Box::redChannelTrackBar,
                               &Drawer::writeGray24ToImageForm4, window4, W::imageForm4Index,
                               true};

// The slot's array replaced by a new zeroed one of rows x columns; an array
// still held from an earlier load is freed first (each array is one block).
unsigned char** freshSlotArray(unsigned char**& held, int rows, int columns) {
  AllocationManager manager;
  if (held != nullptr) manager.freeByteRows(held, 0);
  held = manager.allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r) std::memset(held[r], 0, size_t(columns));
  return held;
}

// A new zeroed array of rows x columns filled from the slot's file; false
// when the file could not be opened.
bool readSlotFile(TMainWindow& w, int slot, unsigned char** W::*bytes, int rows, int columns,
                  bool reopenPerRow) {
  unsigned char** band = freshSlotArray(w.*bytes, rows, columns);
  const std::string& path = w.fileNameSlots[slot - 1];
  if (reopenPerRow)
    l1gReader->readCharRows(reinterpret_cast<char**>(band), rows, columns, path);
  else
    l1gReader->readRows(band, path, rows, columns);
  return l1gReader->opened;
}

// loaded, when given, receives the size of the array left (after any reduction).
bool loadL1gSlot(TMainWindow& w, const L1gSlotLoad& load, BandSize* loaded = nullptr) {
  const int fileRows = load.pan ? w.l1gPanLines : w.l1gBandLines;
  const int fileColumns = load.pan ? w.l1gPanSamples : w.l1gBandSamples;
  int rows = fileRows, columns = fileColumns;
  unsigned char**& band = w.*load.bytes;
  if (!readSlotFile(w, load.slot, load.bytes, rows, columns, load.reopenPerRow)) return false;
  if (load.pan) {
    w.panColumns = columns;
    w.panRows = rows;
  }

  if (load.resampling != Resampling::none && w.resamplingCheckBox->Checked())
    band = reduceBand(w, band, rows, columns, load.resampling == Resampling::askFactor);

  if (load.enhancementPreset && PanSharpenForm->LandsatEnhancementCheckBox->Checked())
    applyLandsatEnhancementPreset(w);

  if (load.chain != Chain::none && w.imageProcessingCheck->Checked()) {
    Box* box = imageProcessingInputBox;
    if (load.chain == Chain::withDialog) box->ShowModal();
    band = w.applyInputBoxProcessing(band, rows, columns, float((box->*load.channel)->Position()),
                                     float(box->contrastAdjustTrackBar->Position()) * 0.01f,
                                     float(box->sharpnessTrackBar->Position()) * 0.01f,
                                     box->clippingLevelTrackBar2->Position(),
                                     box->desaturationTrackBar->Position());
  }
  if (loaded) *loaded = {rows, columns};

  if (load.draw && w.grayscaleCheck->Checked()) {
    Drawer fallback;
    Drawer& drawer = inputBmpImage ? *inputBmpImage : fallback;
    if ((drawer.*load.draw)(band, rows, columns)) {
      if (load.shownFlag >= 0) w.imageFormShown[load.shownFlag] = true;
      TForm* window = load.window();
      window->Show();
      window->BringToFront();
    }
  }

  if (load.subsetFormSizes) {
    Form10->setImageHeight(fileRows);
    Form10->setImageWidth(fileColumns);
  }
  return true;
}

}  // namespace

bool TMainWindow::loadL1gSlot1() { return loadL1gSlot(*this, kSlot1); }
bool TMainWindow::loadL1gSlot1ForFiveFile() { return loadL1gSlot(*this, kSlot1ForFiveFile); }
bool TMainWindow::loadL1gSlot2() { return loadL1gSlot(*this, kSlot2); }
bool TMainWindow::loadL1gSlot3() { return loadL1gSlot(*this, kSlot3); }
bool TMainWindow::loadL1gSlot5() { return loadL1gSlot(*this, kSlot5); }
bool TMainWindow::loadL1gSlot6() { return loadL1gSlot(*this, kSlot6); }
bool TMainWindow::loadL1gSlot7() { return loadL1gSlot(*this, kSlot7); }
bool TMainWindow::loadL1gPanSlot4() { return loadL1gSlot(*this, kPanSlot4); }
bool TMainWindow::loadL1gPanSlot2() { return loadL1gSlot(*this, kPanSlot2); }

BandSize loadL1gSlotSized(TMainWindow& w, int slot) {
  const L1gSlotLoad* const loads[8] = {nullptr, &kSlot1, &kSlot2, &kSlot3, nullptr, &kSlot5, &kSlot6, &kSlot7};
  BandSize loaded;
  if (slot < 1 || slot > 7 || !loads[slot]) return loaded;
  if (!loadL1gSlot(w, *loads[slot], &loaded)) loaded = {};
  return loaded;
}

bool TMainWindow::readL1gSlot1(int rows, int columns) {
  return readSlotFile(*this, 1, &W::bandSlot1Bytes, rows, columns, false);
}

bool TMainWindow::readL1gSlot2(int rows, int columns) {
  return readSlotFile(*this, 2, &W::bandSlot2Bytes, rows, columns, false);
}

// Half the band size both ways, in one read of the whole file. A file one
// sample short per row (which the cloud mask accepts) keeps its own rows.
bool TMainWindow::readL1gSlot3() {
  const int rows = l1gBandLines / 2, columns = l1gBandSamples / 2;
  freshSlotArray(bandSlot3Bytes, rows, columns);
  l1gReader->readWholeFile(fileNameSlots[2]);
  const bool read = l1gReader->fileBuffer != nullptr;
  const bool oneShort = rows > 0 && columns > 1 &&
                        l1gReader->lastFileSize < int64_t(rows) * columns &&
                        l1gReader->lastFileSize >= int64_t(rows) * (columns - 1);
  l1gReader->copyBufferToRows(bandSlot3Bytes, rows, columns, oneShort ? columns - 1 : 0);
  return read;
}
