// The BMP and JPEG band loaders: slot k's picture is loaded into the slot's
// image window, its red bytes copied out into the session's array for the
// slot, and the band then down-sampled, processed and drawn as the main
// window's check boxes ask. The loaders are one procedure told by a row of
// settings.
#include <memory>
#include <string>

#include "session/AllocationManager.h"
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
#include "geometry/SubsetDataEntryForm.h"
#include "pansharpen/PanSharpenForm.h"

namespace {

using namespace loader_windows;

using W = TMainWindow;
using Box = TimageProcessingInputBox;
using Drawer = CREATE_BMP_IMAGE;

// Filled by position in slotOne, colourSlot and plainSlot, so a field added or moved here has to
// change in all three lists. The member pointers let loadBitmapSlot write the slot's own array and
// sizes without branching on the slot number.
struct BitmapSlot {
  int slot;
  int (*load)(Drawer&, const std::string& path, const std::string& extension);
  unsigned char** (Drawer::*extract)();
  unsigned char** W::*bytes;
  int W::*rows;
  int W::*columns;
  const char* lengthLabel;
  const char* widthLabel;
  int shownFlag;  // index into imageFormShown, or -1
  bool panSize;   // also the session's pan size
  Resampling resampling;
  bool enhancementPreset;
  Chain chain;
  TTrackBar* Box::*channel;
  bool (Drawer::*draw)(unsigned char**, int, int);  // null: never drawn
  TForm* (*window)();
  bool subsetFormSizes;
};

// These wrappers give the drawer's loaders the one signature the load field holds; the first four
// also pass the image form, which loaders 5 and 6 do not take.
int loadInto1(Drawer& d, const std::string& p, const std::string& e) {
  return d.loadBmpJpegIntoImageForm(ImageForm, p, e);
}
int loadInto2(Drawer& d, const std::string& p, const std::string& e) {
  return d.loadBmpJpegIntoImageForm2(ImageForm2, p, e);
}
int loadInto3(Drawer& d, const std::string& p, const std::string& e) {
  return d.loadBmpJpegIntoImageForm3(ImageForm3, p, e);
}
int loadInto4(Drawer& d, const std::string& p, const std::string& e) {
  return d.loadBmpJpegIntoImageForm4(ImageForm4, p, e);
}
int loadInto5(Drawer& d, const std::string& p, const std::string& e) {
  return d.loadBmpJpegIntoImageForm5(p, e);
}
int loadInto6(Drawer& d, const std::string& p, const std::string& e) {
  return d.loadBmpJpegIntoImageForm6(p, e);
}

// The five-file row differs in its labels, skips the enhancement preset and takes the processing
// box as it stands instead of opening it. Both rows ask for the resampling factor, which slots 2
// and 3 then reuse, so slot 1 has to be loaded before them.
BitmapSlot slotOne(bool fiveFile) {
  return {1,
          loadInto1,
          &Drawer::extractBandFromImageForm,
          &W::bandSlot1Bytes,
          &W::bandSlot1Rows,
          &W::bandSlot1Columns,
          fiveFile ? "Red band Length is: " : "Band1 band Length is: ",
          fiveFile ? "Red band Width is: " : "Band1 band Width is: ",
          W::imageFormIndex,
          false,
          Resampling::askFactor,
          !fiveFile,
          fiveFile ? Chain::withoutDialog : Chain::withDialog,
          &Box::blueChannelTrackBar,
          &Drawer::writeGray24ToImageForm,
          window1,
          true};
}

// Slots 2 and 3: the factor chosen for slot 1, the chain without the dialog.
BitmapSlot colourSlot(int slot, int (*load)(Drawer&, const std::string&, const std::string&),
                      unsigned char** (Drawer::*extract)(), unsigned char** W::*bytes,
                      int W::*rows, int W::*columns, const char* length, const char* width,
                      int shownFlag, TTrackBar* Box::*channel,
                      bool (Drawer::*draw)(unsigned char**, int, int), TForm* (*window)()) {
  return {slot,  load,  extract, bytes, rows,  columns, length,   width,  shownFlag,
          false, Resampling::factorOfSlot1, false, Chain::withoutDialog, channel, draw, window,
          false};
}

// Slots 5 to 7: read only.
BitmapSlot plainSlot(int slot, int (*load)(Drawer&, const std::string&, const std::string&),
                     unsigned char** (Drawer::*extract)(), unsigned char** W::*bytes,
                     int W::*rows, int W::*columns, const char* length, const char* width) {
  // With -1, Chain::none and a null draw, loadBitmapSlot skips the shown flag, the processing and
  // the drawing, so the null channel is not dereferenced and noWindow is not called.
  return {slot,  load,     extract, bytes, rows,        columns,  length, width, -1, false,
          Resampling::none, false, Chain::none, nullptr, nullptr, noWindow, false};
}

void log(const std::string& line) { MainWindow->Memo1->Lines->Add(line); }

// Each step passes the band to the next through the session's own pointer: load, extract,
// transpose, then reduce, process and draw where the row and the check boxes both ask for it.
void loadBitmapSlot(TMainWindow& w, const BitmapSlot& load) {
  // A command that made no drawer of its own (the resizes and subsets of a
  // picture) reads through one made for the read.
  std::unique_ptr<Drawer> own;
  if (!inputBmpImage) own = std::make_unique<Drawer>();
  // Refers to the running command's drawer when there is one; otherwise to own, which lives until
  // the function returns and so outlasts every use below.
  Drawer& drawer = inputBmpImage ? *inputBmpImage : *own;
  // Slots count from 1 and the name arrays from 0: slot 4 reads fileNameSlots[3].
  const std::string& path = w.fileNameSlots[load.slot - 1];
  // A load that returns 0 ends here, before the slot's array, its sizes or the log are touched.
  if (!load.load(drawer, path, w.extensionSlots[load.slot - 1])) return;
  if (load.shownFlag >= 0) w.imageFormShown[load.shownFlag] = true;

  // References into the session: the assignments below, and reduceBand through its int&
  // parameters, change the slot itself.
  unsigned char**& band = w.*load.bytes;
  int& rows = w.*load.rows;
  int& columns = w.*load.columns;
  band = (drawer.*load.extract)();
  rows = drawer.getHeight();
  columns = drawer.getWidth();
  // The extracted array is indexed [column][row], while the session's bands are [row][column]. The
  // call frees the array it is given, so its result has to replace the pointer.
  band = w.transposeByteArray(band, rows, columns);
  // Taken before any reduction, so these would be the full sizes; the one row that sets panSize
  // also turns resampling off.
  if (load.panSize) {
    w.panColumns = columns;
    w.panRows = rows;
  }
  log(" ");
  log(load.lengthLabel + std::to_string(rows));
  log(load.widthLabel + std::to_string(columns));
  log(" ");

  if (load.resampling != Resampling::none && w.resamplingCheckBox->Checked()) {
    band = reduceBand(w, band, rows, columns, load.resampling == Resampling::askFactor);
    // The drawer still holds the picture's full size, and the processing and drawing below take
    // their sizes from it. With a factor of 2, a 600 x 400 band is now 300 x 200, and the old
    // sizes would run past its rows.
    drawer.setHeight(rows);
    drawer.setWidth(columns);
  }

  if (load.enhancementPreset && PanSharpenForm->LandsatEnhancementCheckBox->Checked())
    applyLandsatEnhancementPreset(w);

  if (load.chain != Chain::none && w.imageProcessingCheck->Checked()) {
    Box* box = imageProcessingInputBox;
    // Modal, so the track bars are read only after the dialog closes. Rows without the dialog read
    // the same box as it was last left.
    if (load.chain == Chain::withDialog) box->ShowModal();
    // Contrast and sharpness positions are hundredths, so 150 is passed as 1.5; the other
    // positions go in unscaled. The returned array takes the slot's place.
    band = w.applyInputBoxProcessing(band, drawer.getHeight(), drawer.getWidth(),
                                     float((box->*load.channel)->Position()),
                                     float(box->contrastAdjustTrackBar->Position()) * 0.01f,
                                     float(box->sharpnessTrackBar->Position()) * 0.01f,
                                     box->clippingLevelTrackBar2->Position(),
                                     box->desaturationTrackBar->Position());
  }

  // The null test comes first, since calling through a null member pointer is undefined. When the
  // draw returns false, no window is raised.
  if (load.draw && w.grayscaleCheck->Checked() &&
      (drawer.*load.draw)(band, drawer.getHeight(), drawer.getWidth())) {
    if (load.shownFlag >= 0) w.imageFormShown[load.shownFlag] = true;
    TForm* window = load.window();
    window->BringToFront();
    window->Show();
    // Raised last, so that the main window is in front of the image window just shown.
    w.BringToFront();
  }

  if (load.subsetFormSizes) {
    // After a reduction these are the reduced sizes, matching the array now in the slot.
    Form10->setImageHeight(rows);
    Form10->setImageWidth(columns);
  }
}

}  // namespace

// Takes an array of `columns` pointers to `rows` bytes each and returns a new one of `rows`
// pointers to `columns` bytes. With 2 rows and 3 columns, array[2][1] ends up in band[1][2]. The
// input is freed, so the caller must not use it again.
unsigned char** TMainWindow::transposeByteArray(unsigned char** array, int rows, int columns) {
  auto* manager = new AllocationManager;
  unsigned char** band = manager->allocateByteRows(nullptr, rows, columns);
  for (int c = 0; c < columns; ++c) {
    const unsigned char* source = array[c];
    for (int r = 0; r < rows; ++r) band[r][c] = source[r];
  }
  // The input's outer count is columns, not rows as in the new band.
  manager->freeByteRows(array, columns);
  delete manager;
  return band;
}

void TMainWindow::loadBitmapSlot1() { loadBitmapSlot(*this, slotOne(false)); }

void TMainWindow::loadBitmapSlot1ForFiveFile() { loadBitmapSlot(*this, slotOne(true)); }

void TMainWindow::loadBitmapSlot2() {
  loadBitmapSlot(*this, colourSlot(2, loadInto2, &Drawer::extractBandFromImageForm2,
                                   &W::bandSlot2Bytes, &W::bandSlot2Rows, &W::bandSlot2Columns,
                                   "Band2 band Length is: ", "Band2 band Width is: ",
                                   imageForm2Index, &Box::greenChannelTrackBar,
                                   &Drawer::writeGray24ToImageForm2, window2));
}

void TMainWindow::loadBitmapSlot3() {
  loadBitmapSlot(*this, colourSlot(3, loadInto3, &Drawer::extractBandFromImageForm3,
                                   &W::bandSlot3Bytes, &W::bandSlot3Rows, &W::bandSlot3Columns,
                                   "Band3 band Length is: ", "Band3 band Width is: ",
                                   imageForm3Index, &Box::redChannelTrackBar,
                                   &Drawer::writeGray24ToImageForm3, window3));
}

// Starts from a colour slot's row and changes two fields: the size is also recorded as the pan
// size, and the band keeps its full resolution even when resampling is ticked.
void TMainWindow::loadBitmapPanSlot4() {
  BitmapSlot load = colourSlot(4, loadInto4, &Drawer::extractBandFromImageForm4,
                               &W::bandSlot4Bytes, &W::bandSlot4Rows, &W::bandSlot4Columns,
                               "Panchromatic band Length is: ", "Panchromatic band Width is: ",
                               imageForm4Index, &Box::redChannelTrackBar,
                               &Drawer::writeGray24ToImageForm4, window4);
  load.panSize = true;
  load.resampling = Resampling::none;
  loadBitmapSlot(*this, load);
}

void TMainWindow::loadBitmapSlot5() {
  loadBitmapSlot(*this, plainSlot(5, loadInto5, &Drawer::extractBandFromImageForm5,
                                  &W::bandSlot5Bytes, &W::bandSlot5Rows, &W::bandSlot5Columns,
                                  "NIR band Length is: ", "NIR band Width is: "));
}

void TMainWindow::loadBitmapSlot6() {
  loadBitmapSlot(*this, plainSlot(6, loadInto6, &Drawer::extractBandFromImageForm6,
                                  &W::bandSlot6Bytes, &W::bandSlot6Rows, &W::bandSlot6Columns,
                                  "Band Length is: ", "Band Width is: "));
}

// Goes through the same loader and extractor as slot 6, but reads slot 7's file name and stores
// the bytes and sizes in slot 7's own fields.
void TMainWindow::loadBitmapSlot7() {
  loadBitmapSlot(*this, plainSlot(7, loadInto6, &Drawer::extractBandFromImageForm6,
                                  &W::bandSlot7Bytes, &W::bandSlot7Rows, &W::bandSlot7Columns,
                                  "Band Length is: ", "Band Width is: "));
}
