// The L1G band loaders of the main window: slot k's headerless band file,
// at the session's L1G size, into the session's array for the slot, then
// down-sampled, processed and drawn as the main window's check boxes ask.
// The loaders are one procedure told by a row of settings; each reports
// whether its file was read (an unread array is left zeroed).
#include <cstring>

#include "app/BandLoaderSteps.h"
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

// When the L1G size, divided by down-sampling, is put back.
enum class SizeBack { always, whenDrawn, never };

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
  SizeBack sizeBack;
  bool subsetFormSizes;
};


const L1gSlotLoad kSlot1 = {1, &W::bandSlot1Bytes, false, false, Resampling::askFactor, true,
                            Chain::withDialog, &Box::blueChannelTrackBar,
                            &Drawer::writeGray24ToImageForm, window1, W::imageFormIndex,
                            SizeBack::always, true};
const L1gSlotLoad kSlot1ForFiveFile = {1, &W::bandSlot1Bytes, false, false, Resampling::askFactor,
                                       false, Chain::withoutDialog, &Box::blueChannelTrackBar,
                                       &Drawer::writeGray24ToImageForm, window1,
                                       W::imageFormIndex, SizeBack::always, true};
const L1gSlotLoad kSlot2 = {2, &W::bandSlot2Bytes, false, false, Resampling::factorOfSlot1, false,
                            Chain::withoutDialog, &Box::greenChannelTrackBar,
                            &Drawer::writeGray24ToImageForm2, window2, W::imageForm2Index,
                            SizeBack::whenDrawn, false};
const L1gSlotLoad kSlot3 = {3, &W::bandSlot3Bytes, false, false, Resampling::factorOfSlot1, false,
                            Chain::withoutDialog, &Box::redChannelTrackBar,
                            &Drawer::writeGray24ToImageForm3, window3, W::imageForm3Index,
                            SizeBack::never, false};
const L1gSlotLoad kSlot5 = {5, &W::bandSlot5Bytes, false, false, Resampling::none, false,
                            Chain::none, nullptr, &Drawer::writeGray24ToImageForm5, window5, -1,
                            SizeBack::never, false};
const L1gSlotLoad kSlot6 = {6, &W::bandSlot6Bytes, false, false, Resampling::none, false,
                            Chain::withoutDialog, &Box::redChannelTrackBar,
                            &Drawer::writeGray24ToImageForm6, window6, -1, SizeBack::never, false};
const L1gSlotLoad kSlot7 = {7, &W::bandSlot7Bytes, false, false, Resampling::none, false,
                            Chain::withoutDialog, &Box::redChannelTrackBar, nullptr, noWindow, -1,
                            SizeBack::never, false};
const L1gSlotLoad kPanSlot4 = {4, &W::bandSlot4Bytes, true, false, Resampling::none, false,
                               Chain::withoutDialog, &Box::redChannelTrackBar,
                               &Drawer::writeGray24ToImageForm4, window4, W::imageForm4Index,
                               SizeBack::never, true};
const L1gSlotLoad kPanSlot2 = {2, &W::bandSlot4Bytes, true, true, Resampling::none, false,
                               Chain::withoutDialog, &Box::redChannelTrackBar,
                               &Drawer::writeGray24ToImageForm4, window4, W::imageForm4Index,
                               SizeBack::never, true};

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
  int& rows = load.pan ? w.l1gPanLines : w.l1gBandLines;
  int& columns = load.pan ? w.l1gPanSamples : w.l1gBandSamples;
  const int fileRows = rows, fileColumns = columns;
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

  bool drawn = false;
  if (load.draw && w.grayscaleCheck->Checked()) {
    Drawer fallback;
    Drawer& drawer = inputBmpImage ? *inputBmpImage : fallback;
    drawn = (drawer.*load.draw)(band, rows, columns);
    if (drawn) {
      if (load.shownFlag >= 0) w.imageFormShown[load.shownFlag] = true;
      TForm* window = load.window();
      window->Show();
      window->BringToFront();
    }
  }

  if (load.sizeBack == SizeBack::always || (load.sizeBack == SizeBack::whenDrawn && drawn)) {
    rows = fileRows;
    columns = fileColumns;
  }
  if (load.subsetFormSizes) {
    Form10->setImageHeight(load.pan ? w.l1gPanLines : fileRows);
    Form10->setImageWidth(load.pan ? w.l1gPanSamples : fileColumns);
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
  const int lines = w.l1gBandLines, samples = w.l1gBandSamples;
  if (!loadL1gSlot(w, *loads[slot], &loaded)) loaded = {};
  w.l1gBandLines = lines;
  w.l1gBandSamples = samples;
  return loaded;
}

bool TMainWindow::readL1gSlot1(int rows, int columns) {
  return readSlotFile(*this, 1, &W::bandSlot1Bytes, rows, columns, false);
}

bool TMainWindow::readL1gSlot2(int rows, int columns) {
  return readSlotFile(*this, 2, &W::bandSlot2Bytes, rows, columns, false);
}

// Half the band size both ways, in one read of the whole file.
bool TMainWindow::readL1gSlot3() {
  const int rows = l1gBandLines / 2, columns = l1gBandSamples / 2;
  freshSlotArray(bandSlot3Bytes, rows, columns);
  l1gReader->readWholeFile(fileNameSlots[2]);
  const bool read = l1gReader->fileBuffer != nullptr;
  l1gReader->copyBufferToRows(bandSlot3Bytes, rows, columns);
  return read;
}
