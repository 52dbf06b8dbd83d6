// Pre Process | Register Images: the base band (slot 1) and the band to be
// adjusted (slot 2) shown side by side, and the registration form opened
// for three control-point pairs. "Landsat Images" registers the 8-bit
// bands; "Parrot Sequoia/Rededge Images" carries 16-bit copies along.
#include <new>
#include <string>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "geometry/RegistrationForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using W = TMainWindow;

const char* const kLayoutMessage =
    "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression must=1), "
    "incompatible bit depth, etc.";

// Only these two spellings pass; ".Tif" or ".tiff" does not.
bool isTif(const std::string& e) { return e == ".tif" || e == ".TIF"; }

// The pair at 16 bits, handed to the form; false when a file could not be read.
bool readSixteenBitPair(W& w) {
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  // Member pointers let one loop fill the session fields of both slots.
  uint16_t** W::*words[2] = {&W::bandSlot1Words, &W::bandSlot2Words};
  int W::*sizes[2][2] = {{&W::bandSlot1Rows, &W::bandSlot1Columns},
                         {&W::bandSlot2Rows, &W::bandSlot2Columns}};
  bool read = true;
  for (int k = 0; k < 2; ++k) {
    // Cleared first, so that a bad size or a failed allocation leaves null, which turns read false
    // below.
    w.*words[k] = nullptr;
    w.probeTiffSize(w.fileNameSlots[k]);
    w.*sizes[k][0] = w.currentRows;
    w.*sizes[k][1] = w.currentColumns;
    // After a failure on the first file, the second is still probed and its size stored, but no
    // rows are allocated for it.
    if (read && w.currentRows > 0 && w.currentColumns > 0) {
      try {
        w.*words[k] =
            AllocationManager().allocateUInt16Rows(nullptr, w.currentRows, w.currentColumns);
      } catch (const std::bad_alloc&) {
        Refuse("Insufficient memory.  Unable to read the 16-bit bands.");
      }
    }
    read = read && w.*words[k];
  }
  // Reading starts only once both arrays exist; a failed first read skips the second.
  for (int k = 0; k < 2; ++k)
    read =
        read && c.readBand16IntoRows(w.fileNameSlots[k].c_str(), w.*words[k], 1, 0, 0) != nullptr;
  // Handed over even when read is false, so that registerImages can have the form release a partly
  // prepared pair.
  Form31->setFirstBand16(w.bandSlot1Words);
  Form31->setSecondBand16(w.bandSlot2Words);
  Form31->firstBand16Rows = w.bandSlot1Rows;
  Form31->secondBand16Rows = w.bandSlot2Rows;
  w.ownsSlot1Words = false;
  return read;
}

// Mode 1 works from the 8-bit arrays alone; mode 2 must first read the 16-bit pair. Refusals
// before the controller is created return at once, while later failures run through the shared
// cleanup before the function leaves.
void registerImages(W& w, int mode) {
  if (w.informationMessagesOn)
    ShowMessage(
        "This utility wants the base image (i.e. one that will not be changed) entered "
        "first, followed by the image to be adjusted.  Select a GCP on the base image "
        "first, followed by a corresponding GCP on the adjusted image.");
  // A new registration frees what the last one left.
  Form31->releaseBands();
  if (mode == 2) w.gcpRegistrationResultShown = true;
  w.disableTwoBandMenus();
  Form31->setMode(mode);
  w.imageProcessingCheck->Hide();
  imageProcessingInputBox->removeHighlightsCheckBox->setChecked(false);
  ImageForm->setCaption("Band1 Image");
  ImageForm2->setCaption("Band2 Image");
  // Picking starts on the base image, matching the order the message asks for.
  ImageForm->setGcpPicking(true);
  ImageForm2->setGcpPicking(false);
  if (w.inputBoxResetPending) imageProcessingInputBox->resetColorDefaults();
  w.inputBoxResetPending = false;
  if (!isTif(w.extensionSlots[0]) || !isTif(w.extensionSlots[1])) return Refuse(onlyTiffInput);
  // Mode 1 takes 8-bit or 16-bit files, mode 2 only 16-bit ones.
  const ProbedDepth depth = mode == 2 ? ProbedDepth::sixteenBit : ProbedDepth::eightOrSixteen;
  if (!w.probeGrayTiffs({1, 2}, depth)) {
    return Refuse(kLayoutMessage);
  }

  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  // From here loaded gathers every step, and && skips the remaining loads after the first failure.
  bool loaded = mode != 2 || readSixteenBitPair(w);
  // Every pixel takes part: the pair is read at full size.
  const bool resampling = w.resamplingCheckBox->Checked();
  // No return lies between this line and the restore below, so the person's setting comes back
  // after a failed load too.
  w.resamplingCheckBox->setChecked(false);
  loaded = loaded && w.loadGeoTiffSlot1();
  if (loaded) w.Memo1->Lines->Add(w.fileNameSlots[0]);
  loaded = loaded && w.loadGeoTiffSlot2();
  if (loaded) w.Memo1->Lines->Add(w.fileNameSlots[1]);
  w.resamplingCheckBox->setChecked(resampling);
  // A loader that reports success but leaves no array still counts as a failure.
  loaded = loaded && c.band1Array && c.band2Array;

  if (loaded) {
    CREATE_BMP_IMAGE drawer;
    // Drawing and handing over come before the controller's arrays are released further down in
    // this call.
    drawer.writeGray8ToImageForm(c.band1Array, w.bandSlot1Rows, w.bandSlot1Columns);
    Form31->setFirstBand8(c.band1Array, w.bandSlot1Rows, w.bandSlot1Columns);
    drawer.writeGray8ToImageForm2(c.band2Array, w.bandSlot2Rows, w.bandSlot2Columns);
    ImageForm2->Show();
    w.imageFormShown[Session::imageFormIndex] = true;
    ImageForm->Show();
  } else {
    // A pair that could not be read leaves nothing to register.
    EndCommandEarly();
    // In mode 2 the form may already hold 16-bit rows although an 8-bit load failed.
    Form31->releaseBands();
    w.gcpRegistrationResultShown = false;
  }
  // Runs on both paths: when slot 2 fails, slot 1's array may still be held by the controller.
  if (c.band1Array) c.releaseBandArray8(c.band1Array, w.bandSlot1Rows);
  if (c.band2Array) c.releaseBandArray8(c.band2Array, w.bandSlot2Rows);
  c.band1Array = c.band2Array = nullptr;
  w.findMenuItem("GeoTiff1")->setEnabled(loaded);
  w.findMenuItem("Close1")->setEnabled(true);
  w.fileCounter = 0;
  w.grayscaleCheck->setChecked(false);
  delete geotiffFileController;
  // The pointer is global, so it is cleared with the delete and does not dangle.
  geotiffFileController = nullptr;
  // Everything above, including the menu states and the file counter, has to be settled for a
  // failed load as well.
  if (!loaded) return;
  w.showCoordinateReadouts();
  Form31->Show();
  Form31->setFirstRows(w.bandSlot1Rows);
  Form31->setFirstColumns(w.bandSlot1Columns);
  Form31->setSecondRows(w.bandSlot2Rows);
  Form31->setSecondColumns(w.bandSlot2Columns);
  Form31->BringToFront();
  w.use8BitDisplayBitmaps = true;
  // Mode 1 raises its flag only after a successful load; mode 2 raised its own at the start, which
  // is why the failure branch clears that one.
  if (mode == 1) w.registrationResultShown = true;
  // Closed without a registration, the bands shown are only the inputs.
  awaitForm(*Form31, [&w] {
    // Both flags are cleared, whichever mode set one. The callback holds w by reference, so the
    // main window must outlive the wait.
    Form31->releaseBands();
    w.registrationResultShown = w.gcpRegistrationResultShown = false;
    ImageForm->setGcpPicking(false);
    ImageForm2->setGcpPicking(false);
  });
}

}  // namespace

void TMainWindow::RegisterTwoImages1Click(TObject*) { registerImages(*this, 1); }

// Here the 16-bit pair must be read completely before either band is shown.
void TMainWindow::RededgeClick(TObject*) { registerImages(*this, 2); }
