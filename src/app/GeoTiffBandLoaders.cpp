// The GeoTIFF band loaders of the main window: slot k's file through the
// running command's controller into its 8-bit array k, then, as the main
// window's check boxes ask, down-sampled, processed and drawn into the
// slot's window. The loaders are one procedure told by a row of settings.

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
#include "geometry/SubsetDataEntryForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

using namespace loader_windows;

// Chooses how drawBand shows the finished band, and through none that no window comes up. With
// bandWindowByDepth the bit depth of the data picks the routine; with otherWindow the row's own
// drawOther is called, so drawOther must be set there and may stay null elsewhere.
enum class Display { none, bandWindowByDepth, bandWindow24, otherWindow };

// One row of settings for loadSlot. plainSlot, windowSlot and slotOne fill it by position, so a
// field added or moved here has to be matched in all three. Arrays and sizes are named by pointers
// to members and looked up during the load.
struct SlotLoad {
  int slot;  // band slot 1 .. 13
  bool (GEOTIFF_FILE_CONTROLLER::*read)(const char*);
  unsigned char** GEOTIFF_FILE_CONTROLLER::*band;
  bool panSize;  // the size of the controller's pan header
  bool panSession;  // the size goes to panRows/panColumns, not to the current size
  int TMainWindow::*slotRows;
  int TMainWindow::*slotColumns;
  Resampling resampling;
  bool enhancementPreset;
  // Slots without the dialog take the box's bars as they stand, for instance as the person left
  // them at slot 1.
  bool optionsDialog;
  TTrackBar* TimageProcessingInputBox::*channel;
  // Multiplies the channel bar's position before processing: position 50 counts as 50 at 1.0 and
  // as 5 at 0.1.
  float channelScale;
  Display display;
  bool (CREATE_BMP_IMAGE::*drawOther)(unsigned char**, int, int);
  TForm* (*window)();
  int shownFlag;  // index into imageFormShown, or -1
  bool subsetFormSizes;
};

using Box = TimageProcessingInputBox;
using Controller = GEOTIFF_FILE_CONTROLLER;
using W = TMainWindow;

// A slot without down-sampling or window: only read and, when asked, processed.
SlotLoad plainSlot(int slot, bool (Controller::*read)(const char*),
                   unsigned char** Controller::*band, int W::*rows, int W::*columns) {
  // The channel bar is set although nothing is drawn, because loadSlot still reads it when
  // processing is ticked.
  return {slot,  read,  band,  false, false, rows, columns, Resampling::none, false, false,
          &Box::redChannelTrackBar, 1.0f, Display::none, nullptr, noWindow, -1, false};
}

// Slots 2 to 6: the factor chosen for slot 1, and their own window.
SlotLoad windowSlot(int slot, bool (Controller::*read)(const char*),
                    unsigned char** Controller::*band, int W::*rows, int W::*columns,
                    TTrackBar* Box::*channel, bool (CREATE_BMP_IMAGE::*draw)(unsigned char**, int, int),
                    TForm* (*window)(), int shownFlag) {
  // The factor is reused without asking, so slot 1 has to be loaded before these slots for its
  // choice to be the one applied.
  return {slot,  read,    band,  false,  false, rows, columns, Resampling::factorOfSlot1, false,
          false, channel, 1.0f,  Display::otherWindow, draw, window, shownFlag, false};
}

// Slot 1 is where the person is asked: for the down-sampling factor in both variants, for the
// processing options when fiveFile is false. The five-file variant also skips the enhancement
// preset and draws through the 24-bit routine at any depth.
SlotLoad slotOne(bool fiveFile) {
  return {1,
          &Controller::loadBandSlot1,
          &Controller::band1Array,
          false,
          false,
          &W::bandSlot1Rows,
          &W::bandSlot1Columns,
          Resampling::askFactor,
          !fiveFile,
          !fiveFile,
          &Box::blueChannelTrackBar,
          1.0f,
          fiveFile ? Display::bandWindow24 : Display::bandWindowByDepth,
          nullptr,
          window1,
          W::imageFormIndex,
          true};
}

// Returns true when the window holds a picture worth bringing up. False, for none or a failed
// drawing, leaves the window alone in loadSlot.
bool drawBand(const SlotLoad& load, unsigned char** band, int rows, int columns,
              const TMainWindow& w) {
  CREATE_BMP_IMAGE fallback;
  CREATE_BMP_IMAGE* drawer = displayBmpImage ? displayBmpImage : &fallback;
  switch (load.display) {
    case Display::bandWindowByDepth:
      // Slot 1 gets here with deeper data only when both arrays are kept, since otherwise
      // eightBitFilled has already ruled out drawing.
      if (w.dataBitDepth > 8) {
        TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
        drawer->writeGray8ToBitmapForImageFormNoLog(band, rows, columns, picture);
        // Success is read from the bitmap itself: a picture too large to allocate must not be
        // shown.
        return !picture->allocationFailed();
      }
      return drawer->writeGray24ToImageForm(band, rows, columns);
    case Display::bandWindow24:
      return drawer->writeGray24ToImageForm(band, rows, columns);
    case Display::otherWindow:
      return (drawer->*load.drawOther)(band, rows, columns);
    case Display::none:
      break;
  }
  return false;
}

// Runs the steps in a fixed order: read, reduce, preset, process, record the slot's size, draw.
// Each step works on what the one before left in band, rows and columns, so moving one changes
// what the later ones see.
bool loadSlot(TMainWindow& w, const SlotLoad& load) {
  Controller* controller = geotiffFileController;
  const std::string& path = w.fileNameSlots[load.slot - 1];
  // A failed read leaves before any size, flag or window is touched, so the main window's record
  // of the earlier load stays.
  if (!(controller->*load.read)(path.c_str())) return false;

  int rows = load.panSize ? controller->getPanRows() : controller->getRows();
  int columns = load.panSize ? controller->getPanColumns() : controller->getColumns();
  // Captures rows and columns by reference, so a later call stores their values at that moment,
  // not those of the file.
  auto recordSize = [&] {
    if (load.panSession) {
      w.panRows = rows;
      w.panColumns = columns;
    } else {
      w.currentRows = rows;
      w.currentColumns = columns;
    }
  };
  recordSize();
  // A reference to the controller's own pointer: assigning to band below replaces the array in the
  // controller, where the running command finds it.
  unsigned char**& band = controller->*load.band;
  // Deeper data without the keep-both flag fills only the 16-bit array:
  // down-sampling, processing and drawing then have no 8-bit band.
  const bool eightBitFilled =
      load.slot >= 11 || (load.panSize ? w.dataBitDepth <= 8
                                       : w.keepBoth8And16Bit || w.dataBitDepth <= 8);

  // For 16-bit data with the keep-both flag set, slot 2 passes this test but slot 4 does not,
  // because the flag is not consulted for pan-sized slots. Slots 11 to 13 count as filled at any
  // depth.
  if (eightBitFilled && load.resampling != Resampling::none && w.resamplingCheckBox->Checked()) {
    band = reduceBand(w, band, rows, columns, load.resampling == Resampling::askFactor);
    // Records the size again, since the reduced band no longer has the size read from the header.
    recordSize();
  }

  // Comes before the dialog opens and before the bars are read, so that whatever the preset sets
  // there can take effect in this load.
  if (load.enhancementPreset && PanSharpenForm->LandsatEnhancementCheckBox->Checked())
    applyLandsatEnhancementPreset(w);

  if (eightBitFilled && w.imageProcessingCheck->Checked()) {
    Box* box = imageProcessingInputBox;
    // The dialog's result is not looked at: the bars are read below however it was closed.
    if (load.optionsDialog) box->ShowModal();
    // Contrast and sharpness bars count in hundredths, so position 120 gives 1.2; clipping and
    // desaturation are passed as whole positions.
    band = w.applyInputBoxProcessing(
        band, rows, columns, float((box->*load.channel)->Position()) * load.channelScale,
        float(box->contrastAdjustTrackBar->Position()) * 0.01f,
        float(box->sharpnessTrackBar->Position()) * 0.01f, box->clippingLevelTrackBar2->Position(),
        box->desaturationTrackBar->Position());
  }

  // Stored after reduction, so the slot's size matches the array now in the controller.
  w.*load.slotRows = rows;
  w.*load.slotColumns = columns;

  // Drawing comes last in the condition, so it runs only when the other tests pass, and the window
  // is raised only if it succeeded. A failed drawing does not fail the load.
  if (eightBitFilled && load.display != Display::none && w.grayscaleCheck->Checked() &&
      drawBand(load, band, rows, columns, w)) {
    TForm* window = load.window();
    if (load.shownFlag >= 0) w.imageFormShown[load.shownFlag] = true;
    if (load.display != Display::otherWindow) window->Show();
    window->BringToFront();
  }

  // The subset form gets the size after any reduction, the one its limits must fit.
  if (load.subsetFormSizes) {
    Form10->setImageHeight(rows);
    Form10->setImageWidth(columns);
  }
  return true;
}

}  // namespace

bool TMainWindow::loadGeoTiffSlot1() { return loadSlot(*this, slotOne(false)); }

bool TMainWindow::loadGeoTiffSlot1ForFiveFile() { return loadSlot(*this, slotOne(true)); }

bool TMainWindow::loadGeoTiffSlot2() {
  return loadSlot(*this, windowSlot(2, &Controller::loadBandSlot2, &Controller::band2Array,
                                    &W::bandSlot2Rows, &W::bandSlot2Columns,
                                    &Box::greenChannelTrackBar,
                                    &CREATE_BMP_IMAGE::writeGray24ToImageForm2, window2,
                                    imageForm2Index));
}

bool TMainWindow::loadGeoTiffSlot3() {
  return loadSlot(*this, windowSlot(3, &Controller::loadBandSlot3, &Controller::band3Array,
                                    &W::bandSlot3Rows, &W::bandSlot3Columns,
                                    &Box::redChannelTrackBar,
                                    &CREATE_BMP_IMAGE::writeGray24ToImageForm3, window3,
                                    imageForm3Index));
}

// Slot 4 takes its size from the pan header yet stores it as the current size, because panSession
// stays false. It is still reduced by slot 1's factor.
bool TMainWindow::loadGeoTiffSlot4() {
  SlotLoad load = windowSlot(4, &Controller::loadBandSlot4, &Controller::band4Array,
                             &W::bandSlot4Rows, &W::bandSlot4Columns, &Box::redChannelTrackBar,
                             &CREATE_BMP_IMAGE::writeGray24ToImageForm4, window4,
                             imageForm4Index);
  load.panSize = true;
  return loadSlot(*this, load);
}

bool TMainWindow::loadGeoTiffSlot5() {
  return loadSlot(*this, windowSlot(5, &Controller::loadBandSlot5, &Controller::band5Array,
                                    &W::bandSlot5Rows, &W::bandSlot5Columns,
                                    &Box::redChannelTrackBar,
                                    &CREATE_BMP_IMAGE::writeGray24ToImageForm5, window5, -1));
}

bool TMainWindow::loadGeoTiffSlot6() {
  return loadSlot(*this, windowSlot(6, &Controller::loadBandSlot6, &Controller::band6Array,
                                    &W::bandSlot6Rows, &W::bandSlot6Columns,
                                    &Box::redChannelTrackBar,
                                    &CREATE_BMP_IMAGE::writeGray24ToImageForm6, window6, -1));
}

bool TMainWindow::loadGeoTiffSlot7() {
  return loadSlot(*this, plainSlot(7, &Controller::loadBandSlot7, &Controller::band7Array,
                                   &W::bandSlot7Rows, &W::bandSlot7Columns));
}

bool TMainWindow::loadGeoTiffSlot8() {
  return loadSlot(*this, plainSlot(8, &Controller::loadBandSlot8, &Controller::band8Array,
                                   &W::bandSlot8Rows, &W::bandSlot8Columns));
}

bool TMainWindow::loadGeoTiffSlot9() {
  return loadSlot(*this, plainSlot(9, &Controller::loadBandSlot9, &Controller::band9Array,
                                   &W::bandSlot9Rows, &W::bandSlot9Columns));
}

bool TMainWindow::loadGeoTiffSlot10() {
  return loadSlot(*this, plainSlot(10, &Controller::loadBandSlot10, &Controller::band10Array,
                                   &W::bandSlot10Rows, &W::bandSlot10Columns));
}

// From this slot on, loadSlot treats the 8-bit array as filled whatever the bit depth, so ticked
// processing also runs on deep data.
bool TMainWindow::loadGeoTiffSlot11() {
  return loadSlot(*this, plainSlot(11, &Controller::loadBandSlot11, &Controller::band11Array,
                                   &W::bandSlot11Rows, &W::bandSlot11Columns));
}

bool TMainWindow::loadGeoTiffSlot12() {
  return loadSlot(*this, plainSlot(12, &Controller::loadBandSlot12, &Controller::band12Array,
                                   &W::bandSlot12Rows, &W::bandSlot12Columns));
}

bool TMainWindow::loadGeoTiffSlot13() {
  return loadSlot(*this, plainSlot(13, &Controller::loadBandSlot13, &Controller::band13Array,
                                   &W::bandSlot13Rows, &W::bandSlot13Columns));
}

// The pan-session form of slot 4: the size goes to panRows and panColumns, leaving the current
// size of the other bands untouched. The band keeps its full resolution even when down-sampling is
// ticked.
bool TMainWindow::loadGeoTiffPanSlot4() {
  SlotLoad load = windowSlot(4, &Controller::loadBandSlot4, &Controller::band4Array,
                             &W::bandSlot4Rows, &W::bandSlot4Columns, &Box::redChannelTrackBar,
                             &CREATE_BMP_IMAGE::writeGray24ToImageForm4, window4,
                             imageForm4Index);
  load.panSize = true;
  load.panSession = true;
  load.resampling = Resampling::none;
  // The red bar counts a tenth here: position 80 gives 8, where loadGeoTiffSlot4 would pass 80.
  load.channelScale = 0.1f;
  load.subsetFormSizes = true;
  return loadSlot(*this, load);
}
