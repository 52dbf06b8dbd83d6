// The RGB composite engine: three band files of the session read, checked
// for agreeing sizes and drawn into the RGB window by band type, with the
// gray band windows, the comparison copy and the menus as the main window
// asks. One flow serves the three file types; what differs is told by a
// row of settings.
#include "composite/CompositeEngine.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/BandLoaderSteps.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "composite/HazePasses.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gReader.h"
#include "platform/Clock.h"
#include "platform/ScratchFolder.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using W = TMainWindow;
using Drawer = CREATE_BMP_IMAGE;
using Controller = GEOTIFF_FILE_CONTROLLER;
using ArrayWriter = bool (Drawer::*)(unsigned char**, unsigned char**, unsigned char**, int, int);

const char* const kSizeMessage = "Unexpected row and column sizes.  Check your input files.";

// The composite writer of each band type that draws from arrays.
struct BandTypeWriter {
  int bandType;
  ArrayWriter write;
};
// Fields are matched by position in the settings rows further down, but this table is matched by
// value, so its order is free.
const BandTypeWriter kBandTypeWriters[] = {
    {1, &Drawer::writeRgb24ToRGBForm},
    {2, &Drawer::writeBandType2Composite},
    {3, &Drawer::writeBandType3Composite},
    {4, &Drawer::writeBandType4Composite},
};

enum class FileType { tif, bitmap, l1g };

// A run reads its differences from one constant row of these settings. The rows below are
// positional, so a field moved here has to be moved in each of them.
struct Variant {
  FileType type;
  bool bandType4FromFiles;     // type 4 through scratch files, freeing each band
  bool bandType5DrawsNothing;  // else "Not a recognized band type"
  bool comparisonKeptWithRgb;  // the comparison flag set whenever rgbCheck is
  bool grayWindowsByEngine;    // else the loaders drew them
  const char* disabledAtEnd;
  // After a successful run the session's photometric value becomes 2, the TIFF code for RGB.
  bool photometric2;
  bool logsElapsed;
};

const Variant kTif = {FileType::tif, true, true, false, true, "LandsatBandCombination", false,
                      false};
const Variant kBitmap = {FileType::bitmap, false, false, true, false, "SPOTBandCombination", true,
                         true};
const Variant kL1g = {FileType::l1g, false, false, true, false, "LandsatBandCombination", true,
                      true};

// Makes the shared drawer on first use. runComposite may delete it at the end of the run, so a
// reference taken here must not outlive that run.
Drawer& displayDrawer() {
  if (!displayBmpImage) displayBmpImage = new Drawer;
  return *displayBmpImage;
}

// Closing alone would leave the last picture's pixels in the image, so the bitmap is also cut to 0
// by 0.
void emptyPicture(TForm* window, TImage* image) {
  window->Close();
  image->Picture()->Bitmap()->setSize(0, 0);
}

// Slots 2 and 3 are compared with slot 1, so testing slot 1 for positive values covers all three.
// Three slots of 0 by 0 agree with each other and are still turned down.
bool sizesAgree(const TMainWindow& w) {
  return w.bandSlot1Rows == w.bandSlot2Rows && w.bandSlot1Rows == w.bandSlot3Rows &&
         w.bandSlot1Columns == w.bandSlot2Columns && w.bandSlot1Columns == w.bandSlot3Columns &&
         w.bandSlot1Rows > 0 && w.bandSlot1Columns > 0;
}

// Takes uncompressed 8- or 16-bit data with one bits-per-sample entry, so a file listing 8, 8, 8
// fails. Planar configuration 2 passes only with one sample per pixel, where separate planes and
// interleaved samples lay out the same bytes.
bool acceptedTifLayout(const TMainWindow& w) {
  return (w.photometric == 1 || w.photometric == 3) &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.compression == 1 &&
         w.bitsPerSampleCount == 1 &&
         (w.planarConfiguration == 1 || (w.planarConfiguration == 2 && w.samplesPerPixel == 1));
}

// Frees each of the arrays that is held and clears its pointer.
void freeBands(const CompositeBands& bands) {
  // Works on the owner's pointers through planes, so a second call skips a band already freed. The
  // entries of planes must not be null themselves; readBitmapBands, which nulls some, does its own
  // freeing.
  AllocationManager manager;
  for (unsigned char*** plane : bands.planes) {
    if (*plane) manager.freeByteRows(*plane, bands.rows);
    *plane = nullptr;
  }
}

// The three-band haze pass nulls these pointers when it hands the arrays to the session, and the
// null test then keeps this from freeing what the session now owns.
void freeController16(Controller& c) {
  AllocationManager manager;
  for (uint16_t** Controller::*band :
       {&Controller::band1Array16, &Controller::band2Array16, &Controller::band3Array16}) {
    if (c.*band) manager.freeUInt16Rows(c.*band, 0);
    c.*band = nullptr;
  }
}

// Band type 4 from ".tif" files: each band into its scratch file and freed
// at once, so that no band array is held while the files are drawn.
void drawBandType4FromFiles(TMainWindow& w, const CompositeBands& bands) {
  createScratchFolder();
  const char* names[3] = {"rArrayScratchFile.bin", "gArrayScratchFile.bin",
                          "bArrayScratchFile.bin"};
  const char* failures[3] = {"could not open routput file", "could not open goutput file",
                             "could not open boutput file"};
  std::ofstream files[3];
  for (int i = 0; i < 3; ++i) {
    files[i].open(scratchPath(names[i]), std::ios::binary | std::ios::trunc);
    if (!files[i]) feedback().log(failures[i]);
  }
  feedback().startProgress(w.bandSlot1Rows);
  // Slot 1 to the b file, slot 2 to g, slot 3 to r.
  for (int k = 0; k < 3; ++k) {
    std::ofstream& out = files[2 - k];
    unsigned char** band = bands.band(k);
    for (int r = 0; r < w.bandSlot1Rows; ++r) {
      if (out) out.write(reinterpret_cast<const char*>(band[r]), w.bandSlot1Columns);
      w.processMessages();
      feedback().stepProgress();
    }
    // The owner's pointer is cleared along with the free, so the freeBands call at the end of
    // runComposite passes over this band.
    AllocationManager().freeByteRows(band, bands.rows);
    *bands.planes[k] = nullptr;
    feedback().setProgressPosition(0);
  }
  feedback().endProgress();
  // Closing flushes what the streams still buffer; the drawer is given the same paths next and
  // could otherwise miss the last rows.
  for (std::ofstream& file : files) file.close();
  feedback().log("Drawing image");
  displayDrawer().writeBandType4CompositeFromFiles(scratchPath(names[2]), scratchPath(names[1]),
                                                   scratchPath(names[0]), w.bandSlot1Rows,
                                                   w.bandSlot1Columns);
  for (const char* name : names) deleteScratchFile(name);
  removeScratchFolder();
  // The band arrays are gone now. With the check left on, runComposite could go on to
  // showGrayWindows and pass it null arrays.
  w.grayscaleCheck->setChecked(false);
}

// The two settings are tried before the table, so a ".tif" run never reaches the type 4 array
// writer or, for type 5, the log line. An unknown type draws nothing but does not fail the run:
// the haze passes and the menus still follow.
void drawByBandType(TMainWindow& w, const Variant& v, Drawer& drawer,
                    const CompositeBands& bands, int bandType) {
  if (bandType == 4 && v.bandType4FromFiles) {
    drawBandType4FromFiles(w, bands);
    return;
  }
  if (bandType == 5 && v.bandType5DrawsNothing) return;
  for (const BandTypeWriter& writer : kBandTypeWriters) {
    if (writer.bandType != bandType) continue;
    (drawer.*writer.write)(bands.band(0), bands.band(1), bands.band(2), bands.rows, bands.columns);
    return;
  }
  feedback().log("Not a recognized band type");
}

void showGrayWindows(TMainWindow& w, const CompositeBands& bands) {
  using GrayWriter = TBitmap* (Drawer::*)(unsigned char**, int, int, TBitmap*);
  struct GrayWindow {
    GrayWriter write;
    TForm* window;
    TImage* image;
  } windows[3] = {
      {&Drawer::writeGray8ToBitmapForImageFormNoLog, ImageForm, ImageForm->Image1},
      {&Drawer::writeGray8ToBitmapForImageForm2, ImageForm2, ImageForm2->Image1},
      {&Drawer::writeGray8ToBitmapForImageForm3, ImageForm3, ImageForm3->Image1},
  };
  w.use8BitDisplayBitmaps = true;
  for (int k = 0; k < 3; ++k) {
    (displayDrawer().*windows[k].write)(bands.band(k), bands.rows, bands.columns,
                                        windows[k].image->Picture()->Bitmap());
    // Raised in slot order, so the window of band 3 ends on top.
    windows[k].window->Show();
    windows[k].window->BringToFront();
  }
}

// Reading: true when the three bands are held with agreeing sizes. A failed
// run has had its message and holds no band of its own.
bool readTifBands(TMainWindow& w, const CompositeBands& bands, int bandType) {
  Controller& controller = *geotiffFileController;
  w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
  if (!acceptedTifLayout(w)) {
    Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
    return false;
  }
  // Set before the slot loaders run. When the gray check is off, both are put back below once the
  // loads are over.
  if (w.bitsPerSample == 16) {
    w.keepBoth8And16Bit = true;
    w.dataBitDepth = 16;
  }
  bool loaded;
  // The check is lifted while the slots load and put back even after a failed load, so
  // runComposite still finds it set and draws the gray windows itself.
  if (w.grayscaleCheck->Checked()) {
    w.grayscaleCheck->setChecked(false);
    loaded = w.loadGeoTiffSlot1() && w.loadGeoTiffSlot2() && w.loadGeoTiffSlot3();
    w.grayscaleCheck->setChecked(true);
  } else {
    loaded = w.loadGeoTiffSlot1() && w.loadGeoTiffSlot2() && w.loadGeoTiffSlot3();
    w.keepBoth8And16Bit = false;
    w.dataBitDepth = 0;
  }
  if (loaded && sizesAgree(w)) return true;
  freeBands(bands);
  freeController16(controller);
  if (loaded && bandType == 4) {
    // The GEOCOVER bands of differing sizes end the run without a word.
    controller.openTiffFile(w.fileNameSlots[0].c_str(), 0);
    EndCommandEarly();
  } else {
    Refuse(kSizeMessage);
  }
  return false;
}

bool readBitmapBands(TMainWindow& w, CompositeBands& bands) {
  // Taken before loading so that a changed pointer shows which slots were filled. If slot 2's
  // loader leaves its pointer as it was, planes[1] is nulled, slots 1 and 3 are freed below, and
  // the older array in slot 2 stays untouched.
  unsigned char** before[3] = {w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes};
  w.loadBitmapSlot1();
  w.loadBitmapSlot2();
  w.loadBitmapSlot3();
  // Arrays this run did not fill are not its to draw or free.
  bool filled = true;
  for (int k = 0; k < 3; ++k) {
    if (*bands.planes[k] != before[k]) continue;
    filled = false;
    bands.planes[k] = nullptr;
  }
  if (filled && sizesAgree(w)) return true;
  for (int k = 0; k < 3; ++k)
    if (bands.planes[k]) {
      AllocationManager().freeByteRows(*bands.planes[k], 0);
      *bands.planes[k] = nullptr;
    }
  Refuse(kSizeMessage);
  w.fileCounter = 0;
  enableMenuItems(w, {"Close1"});
  return false;
}

bool readL1gBands(TMainWindow& w, const CompositeBands& bands) {
  w.l1gMetadataOk = w.loadL1gMetadata();
  w.currentRows = w.bandSlot1Rows = w.l1gBandLines;
  w.currentColumns = w.bandSlot1Columns = w.l1gBandSamples;
  bool sized = w.l1gMetadataOk;
  // Each file is held against the metadata size before the arrays are loaded, so a refusal here
  // has nothing to free. The loop ends at the first misfit.
  for (int k = 0; k < 3 && sized; ++k)
    sized = l1gReader->hasBandSize(w.fileNameSlots[k], w.l1gBandLines, w.l1gBandSamples);
  if (!sized ||
      !l1gReader->checkBandFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2])) {
    Refuse(kSizeMessage);
    return false;
  }
  // The three arrays as loaded: down-sampled alike when asked.
  BandSize loaded;
  // The size kept is that of the last slot tried, so one test after the loop covers all three. If
  // slot 2 returns 0 rows, slot 3 is not read, the test fails and freeBands releases what slot 1
  // holds.
  for (int slot = 1; slot <= 3; ++slot) {
    loaded = loadL1gSlotSized(w, slot);
    if (loaded.rows <= 0 || loaded.columns <= 0) break;
  }
  w.bandSlot1Rows = loaded.rows;
  w.bandSlot1Columns = loaded.columns;
  if (loaded.rows > 0 && loaded.columns > 0) return true;
  freeBands(bands);
  Refuse(kSizeMessage);
  return false;
}

void showComposite(TMainWindow& w, const Variant& v, Drawer& drawer, const CompositeBands& bands,
                   int bandType) {
  drawByBandType(w, v, drawer, bands, bandType);
  if (v.comparisonKeptWithRgb) {
    w.imageFormShown[W::rgbFormIndex] = true;
    w.rgbComparisonKept = true;
    if (w.rgbDisplayCheckBox->Checked()) {
      RGBForm->Show();
      enableMenuItems(w, {"Close1"});
    }
  }
  w.showRgbThumbnail();
}

void enableEndMenus(TMainWindow& w, const Variant& v) {
  if (v.type != FileType::tif || !(w.hotSixBandShown || w.hotSevenBandShown))
    enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2"});
  if (v.photometric2) w.photometric = 2;
  enableMenuItems(w, {v.disabledAtEnd}, false);
  enableMenuItems(w, {"ColorAdjust1"});
  showReadoutLabels(w);
  if (!w.grayscaleCheck->Checked()) return;
  if (v.type != FileType::tif) {
    enableMenuItems(w, {"jpg1", "bmp3"});
    return;
  }
  // The three-band haze pass may have switched these two off in favour of the 16-bit save, so they
  // are not turned back on while its flag is set.
  if (!w.hotThreeBandShown) enableMenuItems(w, {"jpg31", "bmp2"});
  enableMenuItems(w, {"GeoTiff3"});
}

// False when the bands were refused: nothing was made.
bool runComposite(TMainWindow& w, const Variant& v, int bandType) {
  const int64_t start = processorClock();
  // The haze commands may hold a drawer here for the passes' pictures.
  Drawer* const heldDisplayDrawer = displayBmpImage;
  CompositeBands bands;
  const bool tif = v.type == FileType::tif;
  if (tif) {
    enableMenuItems(w, {"ZoomOut"});
    emptyPicture(ImageForm, ImageForm->Image1);
    emptyPicture(ImageForm2, ImageForm2->Image1);
    emptyPicture(ImageForm3, ImageForm3->Image1);
    geotiffFileController = new Controller;
    // The planes hold the addresses of the owner's pointers, not the arrays: the loaders set those
    // pointers later, and band(k) reads the value of the moment.
    bands.planes[0] = &geotiffFileController->band1Array;
    bands.planes[1] = &geotiffFileController->band2Array;
    bands.planes[2] = &geotiffFileController->band3Array;
  } else {
    inputBmpImage = new Drawer;
    bands.planes[0] = &w.bandSlot1Bytes;
    bands.planes[1] = &w.bandSlot2Bytes;
    bands.planes[2] = &w.bandSlot3Bytes;
    if (v.type == FileType::l1g) {
      l1gReader = new L1G_READER;
      allocationManager = new AllocationManager;
    }
  }

  bool read = false;
  switch (v.type) {
    case FileType::tif: read = readTifBands(w, bands, bandType); break;
    case FileType::bitmap: read = readBitmapBands(w, bands); break;
    case FileType::l1g: read = readL1gBands(w, bands); break;
  }
  if (read) {
    // The size of the arrays as loaded (down-sampled when asked).
    switch (v.type) {
      case FileType::tif:
        bands.rows = w.currentRows = w.bandSlot1Rows;
        bands.columns = w.currentColumns = w.bandSlot1Columns;
        break;
      case FileType::bitmap:
      case FileType::l1g:
        bands.rows = w.bandSlot1Rows;
        bands.columns = w.bandSlot1Columns;
        break;
    }
    // Drawn before the haze passes, which change the bands in place; the dark-area and three-band
    // passes then draw their corrected bands over it in the RGB window.
    if (w.rgbCheck->Checked())
      showComposite(w, v, tif ? displayDrawer() : *inputBmpImage, bands, bandType);
    const bool multiBand = runHazePasses(w, bands, tif);
    if (!tif) {
      w.currentColumns = w.bandSlot1Columns;
      w.currentRows = w.bandSlot1Rows;
    }
    // Placed after the passes so that the windows show corrected values. The multi-band pass has
    // by then drawn its own windows and freed the bands.
    if (tif && w.grayscaleCheck->Checked() && !multiBand) showGrayWindows(w, bands);
    if (tif) {
      w.imageFormShown[W::rgbFormIndex] = true;
      if (w.rgbCheck->Checked() && w.rgbDisplayCheckBox->Checked()) {
        RGBForm->Show();
        enableMenuItems(w, {"Close1"});
      }
    }
    // Follows the passes so that the comparison picture includes their corrections.
    keepRgbComparison(w, bands.rows, bands.columns);
    enableEndMenus(w, v);
    if (tif) w.fileCounter = 0;
    // The multi-band pass frees the bands it drew; the 16-bit copies stay
    // only where the three-band pass handed them to the session.
    if (!multiBand) freeBands(bands);
    if (tif) freeController16(*geotiffFileController);
  }

  // Reached when a reader returns false as well, so the globals made above are dropped either way.
  // A ".tif" run drops the display drawer whether it was held before the run or made in it.
  if (tif) {
    delete displayBmpImage;
    displayBmpImage = nullptr;
    delete geotiffFileController;
    geotiffFileController = nullptr;
  } else {
    // A drawer held before the run is reused and survives. If none was held, one made by a haze
    // pass is deleted here and the pointer goes back to null.
    if (displayBmpImage != heldDisplayDrawer) delete displayBmpImage;
    displayBmpImage = heldDisplayDrawer;
    delete inputBmpImage;
    inputBmpImage = nullptr;
    delete l1gReader;
    l1gReader = nullptr;
    delete allocationManager;
    allocationManager = nullptr;
  }
  if (read && v.type == FileType::l1g) imageProcessingInputBox->resetChannelLevels();
  if (v.logsElapsed) logElapsedTime(w, start);
  return read;
}

}  // namespace

void keepRgbComparison(TMainWindow& w, int rows, int columns) {
  if (!w.RGBComparisonImageCheckBox->Checked()) return;
  w.rgbComparisonKept = true;
  enableMenuItems(w, {"CloseRGBComparisonFormandReset1"});
  TImage* image = RGBComparisonForm->Image1;
  image->setBounds(0, 0, columns, rows);
  // Caps the window at 500 pixels while the image keeps its full bounds: 300 columns give 300, 500
  // give 500 and 7000 give 500.
  RGBComparisonForm->setClientWidth(columns > 499 ? 500 : columns);
  RGBComparisonForm->setClientHeight(rows > 499 ? 500 : rows);
  // Must precede the block below, which empties the RGB window's bitmap when that window is not
  // wanted.
  image->Picture()->setBitmap(RGBForm->Image1->Picture()->Bitmap());
  if (!w.rgbDisplayCheckBox->Checked()) {
    RGBForm->Close();
    RGBForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  }
  RGBComparisonForm->Show();
}

// The result is that of runComposite: false for refused bands, true otherwise, even when the band
// type drew nothing.
bool TMainWindow::generateRgbCompositeTif(unsigned bandType) {
  return runComposite(*this, kTif, int(bandType));
}

bool TMainWindow::generateRgbCompositeBmpJpg(int bandType) { return runComposite(*this, kBitmap, bandType); }

bool TMainWindow::generateRgbCompositeL1G(int bandType) { return runComposite(*this, kL1g, bandType); }
