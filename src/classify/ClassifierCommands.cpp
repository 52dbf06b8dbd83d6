// The unsupervised classifier commands: band files of one sensor clustered
// into a class image in the RGB window, and Post Process | Classify on the
// picture the RGB window shows. One driver runs every band set, told by a
// row of the driver table; every menu handler is a row of the handler table.
#include <array>
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "classify/ClassificationInputForm.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/PictureTurns.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using W = TMainWindow;
using C = GEOTIFF_FILE_CONTROLLER;
using Bytes = unsigned char**;
using Words = uint16_t**;

// Band b (0-based) is read from slot 1, 2, 3, then 5 and up: slot 4 is the
// panchromatic slot, which the classifiers leave alone.
struct SlotArrays {
  // One less than the number in the loader's name: band 3 has index 4 and loadGeoTiffSlot5.
  int slotIndex;  // into fileNameSlots
  bool (W::*load)();
  int W::*rows;
  int W::*columns;
  Bytes W::*bytes;
  Words W::*words;
  Bytes C::*controllerBytes;
  Words C::*controllerWords;
};

// Loops index this table by band number, so the row order is the band order. The last row has no
// byte arrays; its two null member pointers must be tested before use.
const SlotArrays bandSlots[9] = {
    {0, &W::loadGeoTiffSlot1, &W::bandSlot1Rows, &W::bandSlot1Columns, &W::bandSlot1Bytes,
     &W::bandSlot1Words, &C::band1Array, &C::band1Array16},
    {1, &W::loadGeoTiffSlot2, &W::bandSlot2Rows, &W::bandSlot2Columns, &W::bandSlot2Bytes,
     &W::bandSlot2Words, &C::band2Array, &C::band2Array16},
    {2, &W::loadGeoTiffSlot3, &W::bandSlot3Rows, &W::bandSlot3Columns, &W::bandSlot3Bytes,
     &W::bandSlot3Words, &C::band3Array, &C::band3Array16},
    {4, &W::loadGeoTiffSlot5, &W::bandSlot5Rows, &W::bandSlot5Columns, &W::bandSlot5Bytes,
     &W::bandSlot5Words, &C::band5Array, &C::band5Array16},
    {5, &W::loadGeoTiffSlot6, &W::bandSlot6Rows, &W::bandSlot6Columns, &W::bandSlot6Bytes,
     &W::bandSlot6Words, &C::band6Array, &C::band6Array16},
    {6, &W::loadGeoTiffSlot7, &W::bandSlot7Rows, &W::bandSlot7Columns, &W::bandSlot7Bytes,
     &W::bandSlot7Words, &C::band7Array, &C::band7Array16},
    {7, &W::loadGeoTiffSlot8, &W::bandSlot8Rows, &W::bandSlot8Columns, &W::bandSlot8Bytes,
     &W::bandSlot8Words, &C::band8Array, &C::band8Array16},
    {8, &W::loadGeoTiffSlot9, &W::bandSlot9Rows, &W::bandSlot9Columns, &W::bandSlot9Bytes,
     &W::bandSlot9Words, &C::band9Array, &C::band9Array16},
    {9, &W::loadGeoTiffSlot10, &W::bandSlot10Rows, &W::bandSlot10Columns, nullptr,
     &W::bandSlot10Words, nullptr, &C::band10Array16},
};

// The order matters, since askSettings fills it by position and distance and method are both char:
// a swap would compile and pass the wrong letter to the classifier.
struct Settings {
  int clusters;
  char distance, method;
  int passes;
};

// The classification of one band set on the session's arrays, bands in order.
using Classification = void (*)(graphicsProcessor&, const std::vector<Bytes>&,
                                const std::vector<Words>&, int rows, int columns, const Settings&);

// Which arrays a driver classifies: bytes, words, or whichever the handler's dataBitDepth calls
// for.
enum class Width { eight, sixteen, byDepth };

// One band set's row, read by runDriver and loadAndClassify. The first entries of bandSlots, as
// many as bands says, are loaded, and sizeCheck gets that number of paths. A classify pointer may
// be null only when width can never choose it, since classifyIntoSlots calls the chosen one
// without a test.
struct Driver {
  int bands;
  Width width;
  long long pixelLimit;
  void (W::*disableGroup)();
  bool (*sizeCheck)(W&, const std::vector<std::string>& paths);
  Classification classify8, classify16;
  const char* wrongTypeMessage;
  bool (*layoutAccepted)(const W&);
};

const char* const needs8Bit = "Wrong file type.  This utility needs 8-bit input data.";
const char* const needs16Bit = "Wrong file type.  This utility needs 16-bit input data.";

// Asks the session whether the probed file is a gray band of the given depth with chunky planes. A
// bits value other than 16 is taken as 8.
bool plainLayout(const W& w, int bits) {
  return w.grayBandProbed(bits == 16 ? ProbedDepth::sixteenBit : ProbedDepth::eightBit,
                          ProbedPlanes::chunkyOnly);
}
bool layout8(const W& w) { return plainLayout(w, 8); }
bool layout16(const W& w) { return plainLayout(w, 16); }
// Takes either sample size because one driver serves both; the arrays used are chosen later by
// sixteenBitArrays.
bool layoutEightBand(const W& w) {
  return (w.photometric == 1 || w.photometric == 3) && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.bitsPerSampleCount == 1 &&
         w.planarConfiguration == 1;
}

// Classify1Click borrows this row too, for its classify8 alone, with the three colour planes of
// the picture as bands.
const Driver three8{3, Width::eight, 16000000, &W::disableThreeBandMenus,
                    [](W& w, const std::vector<std::string>& p) {
                      return w.verifyFileSizes3(p[0], p[1], p[2]);
                    },
                    [](graphicsProcessor& g, const std::vector<Bytes>& b, const std::vector<Words>&,
                       int r, int c, const Settings& s) {
                      g.classifyKMeans3Band8(b[0], b[1], b[2], r, c, s.clusters, s.distance,
                                             s.method, s.passes);
                    },
                    nullptr, needs8Bit, layout8};
// Shares the size check of three8, which therefore has to be defined first.
const Driver three16{3, Width::sixteen, 16000000, &W::disableThreeBandMenus, three8.sizeCheck,
                     nullptr,
                     [](graphicsProcessor& g, const std::vector<Bytes>&,
                        const std::vector<Words>& b, int r, int c, const Settings& s) {
                       g.classifyKMeans3Band16(b[0], b[1], b[2], r, c, s.clusters, s.distance,
                                               s.method, s.passes);
                     },
                     needs16Bit, layout16};
const Driver four8{4, Width::eight, 12000000, &W::disableFourBandMenus,
                   [](W& w, const std::vector<std::string>& p) {
                     return w.verifyFileSizes4(p[0], p[1], p[2], p[3]);
                   },
                   [](graphicsProcessor& g, const std::vector<Bytes>& b, const std::vector<Words>&,
                      int r, int c, const Settings& s) {
                     g.classifyKMeans4Band8(b[0], b[1], b[2], b[3], r, c, s.clusters, s.distance,
                                            s.method, s.passes);
                   },
                   nullptr, needs8Bit, layout8};
bool sixFiles(W& w, const std::vector<std::string>& p) {
  return w.verifyFileSizes6(p[0], p[1], p[2], p[3], p[4], p[5]);
}
// Among the 8-bit rows the limit falls as the bands grow: 3000 x 2700 pixels, 8100000 in all, pass
// for four8 and are refused here.
const Driver six8{6, Width::eight, 8000000, &W::disableSixBandMenus, sixFiles,
                  [](graphicsProcessor& g, const std::vector<Bytes>& b, const std::vector<Words>&,
                     int r, int c, const Settings& s) {
                    g.classifyKMeans6Band8(b[0], b[1], b[2], b[3], b[4], b[5], r, c, s.clusters,
                                           s.distance, s.method, s.passes);
                  },
                  nullptr, needs8Bit, layout8};
const Driver six16{6, Width::sixteen, 6000000, &W::disableSixBandMenus, sixFiles, nullptr,
                   [](graphicsProcessor& g, const std::vector<Bytes>&, const std::vector<Words>& b,
                      int r, int c, const Settings& s) {
                     g.classifyKMeans6Band16(b[0], b[1], b[2], b[3], b[4], b[5], r, c,
                                             s.clusters, s.distance, s.method, s.passes);
                   },
                   needs16Bit, layout16};
// The one row with both classifiers, so neither pointer may be null here.
const Driver eight{8, Width::byDepth, 6000000, &W::disableEightBandMenus,
                   [](W& w, const std::vector<std::string>& p) {
                     return w.verifyFileSizes8(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
                   },
                   [](graphicsProcessor& g, const std::vector<Bytes>& b, const std::vector<Words>&,
                      int r, int c, const Settings& s) {
                     g.classifyKMeans8Band8(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], r, c,
                                            s.clusters, s.distance, s.method, s.passes);
                   },
                   [](graphicsProcessor& g, const std::vector<Bytes>&, const std::vector<Words>& b,
                      int r, int c, const Settings& s) {
                     g.classifyKMeans8Band16(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], r,
                                             c, s.clusters, s.distance, s.method, s.passes);
                   },
                   needs16Bit, layoutEightBand};
// Has to stay 16-bit: the ninth band's slot has no byte member, and loadAndClassify would apply
// that null pointer when it collects bytes.
const Driver nine16{9, Width::sixteen, 6000000, &W::disableNineBandMenus,
                    [](W& w, const std::vector<std::string>& p) {
                      return w.verifyFileSizes9(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                                                p[8]);
                    },
                    nullptr,
                    [](graphicsProcessor& g, const std::vector<Bytes>&,
                       const std::vector<Words>& b, int r, int c, const Settings& s) {
                      g.classifyKMeans9Band16(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                                              b[8], r, c, s.clusters, s.distance, s.method,
                                              s.passes);
                    },
                    needs16Bit, layout16};

void log(const std::string& line) { feedback().log(line); }

// Scales the clock difference by a thousandth, so 2500 is logged as 2.5. Both callers take start
// before the settings dialog and log at their very end, so a cancelled command logs a time too.
void logElapsed(int64_t start) {
  log("Elapsed processing time: " + FloatToStr((processorClock() - start) * 0.001L));
}

// The dialog's settings, or false when it was cancelled: the command ends
// there, early, with nothing read.
bool askSettings(Settings& settings) {
  // OK sets okFlag before its entries are checked, so the flag alone does not prove a finished
  // dialog.
  const bool ok = Form26->ShowModal() == mrOk && Form26->getOkFlag();
  if (!ok) EndCommandEarly();
  // Filled after a cancel as well, with the choice stored before; callers use it only when the
  // result is true.
  settings = {Form26->numberClusters, Form26->distanceAlgorithm, Form26->computationMethod,
              Form26->numberPasses};
  return ok;
}

// The class image's planes into slots 1 to 3 (whatever they held is freed);
// false when the classification made none.
bool takeClassPlanes(W& w, graphicsProcessor& processor, int rows) {
  // Slot 1 takes blue, slot 2 green and slot 3 red, the order in which drawClassImage hands them
  // on.
  Bytes W::*const slots[3] = {&W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes};
  Bytes planes[3] = {processor.classBluePlane, processor.classGreenPlane, processor.classRedPlane};
  for (int d = 0; d < 3; ++d) {
    // In a three-band 8-bit run the slots still hold the input bands, so this frees them and the
    // caller's band pointers are dead afterwards. The second test spares a plane that already sits
    // in its slot, which would otherwise be freed and then kept.
    if (w.*slots[d] && w.*slots[d] != planes[d]) releaseRows(w.*slots[d], rows);
    w.*slots[d] = planes[d];
  }
  // All three slots are set before this test, so a missing plane leaves its slot null instead of
  // pointing at the freed array.
  return planes[0] && planes[1] && planes[2];
}

// Runs the classification on a processor made for it; true when planes came back.
bool classifyIntoSlots(W& w, const Driver& driver, const std::vector<Bytes>& bytes,
                       const std::vector<Words>& words, const Settings& settings) {
  currentGraphicsProcessor = new graphicsProcessor;
  // Empty words mean an 8-bit run, so the caller must fill exactly one of the two vectors.
  const Classification classify =
      words.empty() ? driver.classify8 : driver.classify16;
  classify(*currentGraphicsProcessor, bytes, words, w.currentRows, w.currentColumns, settings);
  // The planes have to be taken over while the processor still exists; from here on they are freed
  // through the slots.
  const bool planes = takeClassPlanes(w, *currentGraphicsProcessor, w.currentRows);
  delete currentGraphicsProcessor;
  currentGraphicsProcessor = nullptr;
  return planes;
}

// Needs currentRows and currentColumns to describe the planes in the slots, which holds because
// the classification ran with the same two values.
bool drawClassImage(W& w) {
  return withDisplayDrawer([&w](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeRgb24ToRGBForm(w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes,
                                      w.currentRows, w.currentColumns);
  });
}

// Runs only after all three planes came back. The highlight and outline tools read their planes
// from slots 1 to 3, which is why the planes are left there after the drawing.
void showClassImage(W& w) {
  drawClassImage(w);
  RGBForm->Show();
  w.imageFormShown[W::rgbFormIndex] = true;
  // Classify1 works on the shown picture, and that is now itself the result of a classification.
  enableMenuItems(w, {"Classify1"}, false);
  showReadoutLabels(w);
  enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1"});
  Form10->setImageHeight(w.currentRows);
  Form10->setImageWidth(w.currentColumns);
  enableMenuItems(w, {"FlipImageNS1", "RotateImage180Degrees1"});
  w.colorImageShown = true;
  for (TMenuItem* item :
       {RGBForm->HighlightSelectedPixels1, RGBForm->Outline2, RGBForm->OutlineAllRegions1})
    item->setEnabled(true);
}

// The controller's arrays of the loaded slots into the session, so that
// whatever was read stays freeable by Close on every path.
void takeControllerArrays(W& w, C& controller, int bands) {
  for (int b = 0; b < bands; ++b) {
    const SlotArrays& slot = bandSlots[b];
    // Generic so that it serves byte and word arrays alike. The pointer is moved, not copied:
    // nulling the controller's side leaves one owner and makes a second call find nothing to do.
    auto take = [&w](auto W::*member, auto C::*from, C& c) {
      if (!member || !(c.*from)) return;
      if (w.*member) releaseRows(w.*member, w.currentRows);
      w.*member = c.*from;
      c.*from = nullptr;
    };
    if (slot.bytes) take(slot.bytes, slot.controllerBytes, controller);
    take(slot.words, slot.controllerWords, controller);
  }
}

// For a byDepth driver a depth of 8 gives bytes, and 11 or 12 gives words; the other drivers
// ignore the depth here.
bool sixteenBitArrays(const W& w, const Driver& driver) {
  return driver.width == Width::sixteen || (driver.width == Width::byDepth && w.dataBitDepth >= 9);
}

// Steps from the size check to the shown class image. A step that fails
// ends the run there, its message given (by the loader for a file it
// could not read).
void loadAndClassify(W& w, const Driver& driver, const Settings& settings) {
  const int N = driver.bands;
  // A copy of the names, made before they are shifted below, so that paths stays in band order
  // without a gap. The check runs even when fileVerificationOff is set; the switch only keeps a
  // failure from ending the run.
  std::vector<std::string> paths(w.fileNameSlots, w.fileNameSlots + N);
  // The size check has said why in the log (three files with a warning too).
  if (!driver.sizeCheck(w, paths) && !w.fileVerificationOff) return EndCommandEarly();
  if (!driver.layoutAccepted(w)) {
    Refuse(driver.wrongTypeMessage);
    return;
  }
  const auto load = [&w](int b) { return readOrSay([&] { return (w.*bandSlots[b].load)(); }, notTiffOrL1gInput); };
  // Bands 0 to 2 use slots 1 to 3, whose names the shift below does not touch.
  for (int b = 0; b < 3; ++b)
    if (!load(b)) return;
  if (N >= 4) {
    // Makes room for the unused slot 4. The loop goes down so that no name is overwritten before
    // it has moved: with N = 6, index 5 goes to 6, then 4 to 5 and 3 to 4. bandSlots expects the
    // name of band 3 at index 4, so this must come before that band is loaded.
    for (int slot = N; slot >= 4; --slot) w.fileNameSlots[slot] = w.fileNameSlots[slot - 1];
    w.fileNameSlots[3] = "0";
    for (int b = 3; b < N; ++b) {
      if (!load(b)) return;
      log(w.fileNameSlots[bandSlots[b].slotIndex]);
    }
  }
  // The bands' size as the loaders left it (reduced when "Resample Grayscale
  // Image" is ticked), not the file's.
  w.currentColumns = w.bandSlot1Columns;
  // Slot 1 gives the size for the whole run; the check below demands the same of every other band.
  w.currentRows = w.bandSlot1Rows;
  takeControllerArrays(w, *geotiffFileController, N);

  const bool sixteen = sixteenBitArrays(w, driver);
  std::vector<Bytes> bytes;
  std::vector<Words> words;
  bool sized = true;
  // Collects pointers to the bands, not copies, and demands that each band has positive sides
  // equal to those of band 0. One band of 99 rows among bands of 100 is enough to clear sized.
  for (int b = 0; b < N; ++b) {
    const SlotArrays& slot = bandSlots[b];
    sized = sized && w.*slot.rows > 0 && w.*slot.columns > 0 &&
            w.*slot.rows == w.*bandSlots[0].rows && w.*slot.columns == w.*bandSlots[0].columns;
    if (sixteen) words.push_back(w.*slot.words);
    else bytes.push_back(w.*slot.bytes);
  }
  sized = sized && w.currentRows == w.*bandSlots[0].rows &&
          w.currentColumns == w.*bandSlots[0].columns;
  // The sizes say nothing about the arrays of the chosen width, so each pointer is tested as well
  // before the classifier gets it.
  for (Bytes band : bytes) sized = sized && band;
  for (Words band : words) sized = sized && band;
  if (!sized) {
    Refuse("Unexpected row and column sizes.  Check your input files.");
    // Bands that cannot be classified together are not kept.
    for (int b = 0; b < N; ++b) {
      const SlotArrays& slot = bandSlots[b];
      // Each band is freed by its own row count, since the counts may be just what differs. The
      // test keeps the null byte member of the ninth slot from being applied.
      if (slot.bytes) releaseRows(w.*slot.bytes, w.*slot.rows);
      releaseRows(w.*slot.words, w.*slot.rows);
    }
    return;
  }
  // The result is false even when only some of the planes came back, and then nothing is shown.
  if (classifyIntoSlots(w, driver, bytes, words, settings))
    showClassImage(w);
  else
    EndCommandEarly();
}

// Every path runs down to the resets at the bottom: a cancelled dialog, a refusal and a failed
// load skip only the work in between. A new early return would leave the file counter, the cursor
// and the input box in the state of the ended run.
void runDriver(W& w, const Driver& driver) {
  // The pending flag is cleared right after its use, so the grayscale defaults return once for
  // each time it was set.
  if (w.inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  w.inputBoxResetPending = false;
  (w.*driver.disableGroup)();
  const int64_t start = processorClock();
  enableMenuItems(w, {"ZoomOut"});
  Settings settings;
  if (askSettings(settings)) {
    const int N = driver.bands;
    bool tif = true;
    // Extensions are indexed straight by band, without the gap for slot 4, and the loop stops at
    // the first one that is not accepted.
    for (int s = 0; s < N && tif; ++s) tif = isOneOf(w.extensionSlots[s], {".tif", ".TIF"});
    // The cast comes before the product, which could exceed an int: 50000 x 50000 is 2500000000. A
    // size exactly at the limit passes. The rows and columns are those the session holds before
    // the loaders run.
    if (static_cast<long long>(w.currentRows) * w.currentColumns > driver.pixelLimit) {
      Refuse("Memory resource requirements exceed those available.");
    } else if (tif) {
      log(w.fileNameSlots[0]);
      for (TLabel* label : {w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel,
                            w.longitudeDataLabel, w.coordinateLabel})
        label->Show();
      w.grayscaleCheck->setChecked(false);
      w.setCursor(crHourGlass);
      // Must exist before loadAndClassify, which takes the loaded arrays out of it.
      geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
      loadAndClassify(w, driver, settings);
      // Needed for runs that ended at a failed load, before the same call in loadAndClassify: the
      // arrays already read pass to the session before the controller is deleted. After a complete
      // run the controller's pointers are null and nothing moves.
      takeControllerArrays(w, *geotiffFileController, N);
      delete geotiffFileController;
      geotiffFileController = nullptr;
    } else {
      Refuse(onlyTiffInput);
    }
  }
  logElapsed(start);
  w.fileCounter = 0;
  w.setCursor(crDefault);
  // With the box unticked, the settings made there hold for one command only, even one that was
  // cancelled or refused.
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
}

// What a menu command adds to its driver. The rows are built inside the call to runHandler, and
// the array behind rgbItems lives only until that call ends, so a copy of a Handler must not be
// kept.
struct Handler {
  const char* hint;  // null: none
  int depth;
  std::initializer_list<TMenuItem* TRGBForm::*> rgbItems;
  void (W::*driver)();
};

void runHandler(W& w, const Handler& h) {
  if (h.hint && w.informationMessagesOn) ShowMessage(h.hint);
  // Set before the driver runs, because sixteenBitArrays reads it to choose the arrays of the
  // eight-band set.
  w.dataBitDepth = h.depth;
  for (TMenuItem* TRGBForm::*item : h.rgbItems) (RGBForm->*item)->setEnabled(true);
  (w.*h.driver)();
}

// Member pointers and not the items themselves, so that a row can name a menu item while RGBForm
// is looked up only on the click.
constexpr auto outline = &TRGBForm::Outline2;
constexpr auto outlineAll = &TRGBForm::OutlineAllRegions1;

}  // namespace

// Thin members that give each driver row a member function address, which is what a Handler
// stores.
void W::unsupervisedClassifier3Band8() { runDriver(*this, three8); }
void W::unsupervisedClassifier3Band16() { runDriver(*this, three16); }
void W::unsupervisedClassifier4Band8() { runDriver(*this, four8); }
void W::unsupervisedClassifier6Band8() { runDriver(*this, six8); }
void W::unsupervisedClassifier6Band16() { runDriver(*this, six16); }
void W::unsupervisedClassifier8Band() { runDriver(*this, eight); }
void W::unsupervisedClassifier9Band16() { runDriver(*this, nine16); }

void W::ThreeBandDN2Click(TObject*) {
  // The row is filled by position: hint, dataBitDepth, items to enable, driver.
  runHandler(*this, {"This utility wants three 8-bit Landsat DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {outline, outlineAll}, &W::unsupervisedClassifier3Band8});
}
void W::SixBandDN1Click(TObject*) {
  runHandler(*this, {"This utility wants six 8-bit Landsat DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {outline}, &W::unsupervisedClassifier6Band8});
}
void W::EightBandLandsat71Click(TObject*) {
  // runDriver disables the group again; this call does it before the hint is shown.
  disableEightBandMenus();
  runHandler(*this, {"This utility wants eight 8-bit Landsat DN input bands.", 8, {outline},
                     &W::unsupervisedClassifier8Band});
}
void W::SixBandReflectance1Click(TObject*) {
  // The depth of 12 does not choose the arrays here, since six16 is a 16-bit row whatever the
  // depth.
  runHandler(*this, {"This utility wants six 16-bit Landsat Reflectance input bands.  Processed "
                     "16-bit dynamic range",
                     12, {outline}, &W::unsupervisedClassifier6Band16});
}
void W::ThreeBandLandsat8DN1Click(TObject*) {
  runHandler(*this, {"This utility wants three 16-bit Landsat DN input bands.  Processed 12-bit "
                     "dynamic range",
                     12, {outline}, &W::unsupervisedClassifier3Band16});
}
void W::EightBandLandsat8DN1Click(TObject*) {
  // The depth of 12 makes the shared eight-band driver use words, where EightBandLandsat71Click
  // gets bytes from the same driver with 8.
  runHandler(*this, {"This utility wants eight 16-bit Landsat DN input bands.  Processed 12-bit "
                     "dynamic range",
                     12, {outline}, &W::unsupervisedClassifier8Band});
}
// Three bands in spite of the handler's name: the hint and the driver both ask for three.
void W::FourBand1Click(TObject*) {
  runHandler(*this, {"This utility wants three 8-bit SPOT DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {outline}, &W::unsupervisedClassifier3Band8});
}
void W::FourBandDN2Click(TObject*) {
  runHandler(*this, {"This utility wants four 8-bit SPOT DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {outline, outlineAll}, &W::unsupervisedClassifier4Band8});
}
void W::ThreeDNBands1Click(TObject*) {
  runHandler(*this, {"This utility wants three 8-bit ASTER DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {outline}, &W::unsupervisedClassifier3Band8});
}
void W::SixBandDN2Click(TObject*) {
  runHandler(*this, {"This utility wants six 8-bit ASTER DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {outlineAll, outline}, &W::unsupervisedClassifier6Band8});
}
void W::ThreeBandDN1Click(TObject*) {
  // No item is enabled beforehand; showClassImage enables the highlight item and both outline
  // items once the classification has succeeded.
  runHandler(*this, {"This utility wants three 16-bit WorldView2 DN input bands.  Processed "
                     "16-bit dynamic range",
                     11, {}, &W::unsupervisedClassifier3Band16});
}
void W::EightBandDN1Click(TObject*) {
  runHandler(*this, {"This utility wants eight 16-bit WorldView2 DN input bands.  Processed "
                     "16-bit dynamic range",
                     11, {}, &W::unsupervisedClassifier8Band});
}
void W::ThreeBandDN4Click(TObject*) {
  runHandler(*this, {"This utility wants three 16-bit EO-1 ALI DN input bands.  Processed 16-bit "
                     "dynamic range",
                     12, {}, &W::unsupervisedClassifier3Band16});
}
void W::NineBandDN1Click(TObject*) {
  runHandler(*this, {"This utility wants nine 16-bit EO-1 ALI DN input bands.  Processed 16-bit "
                     "dynamic range",
                     12, {}, &W::unsupervisedClassifier9Band16});
}
void W::ThreeBandDN13Click(TObject*) {
  runHandler(*this, {"This utility wants three 8-bit NAIP DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {}, &W::unsupervisedClassifier3Band8});
}
void W::FourBandDN31Click(TObject*) {
  runHandler(*this, {"This utility wants four 8-bit NAIP DN input bands.  Processed 8-bit "
                     "dynamic range",
                     8, {}, &W::unsupervisedClassifier4Band8});
}
void W::SixBandLandsat71Click(TObject*) {
  // The null hint means that no message is shown, even with information messages on.
  runHandler(*this, {nullptr, 8, {}, &W::unsupervisedClassifier6Band8});
}

// Classifies the colours of the shown picture: its three planes are copied into slots 1 to 3, run
// as an 8-bit three-band set and drawn back into the same window. No band files are read, so
// runDriver's checks of names, sizes and layout have no place here; only the pixel limit is
// repeated.
void W::Classify1Click(TObject*) {
  const int64_t start = processorClock();
  enableMenuItems(*this, {"ZoomOut"});
  Settings settings;
  if (askSettings(settings)) {
    TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
    // The class image lies as the picture it classifies, turned or not.
    const PictureLie lie = lieOf(*picture);
    // The session takes the picture's size, because the allocation, the classification and the
    // drawing below all work from these two values.
    currentColumns = picture->Width();
    currentRows = picture->Height();
    // The same number as the limit of three8, which is not read here, so the two have to be
    // changed together.
    if (static_cast<long long>(currentRows) * currentColumns > 16000000) {
      Refuse("Memory resource requirements exceed those available.");
    } else {
      Bytes W::*const slots[3] = {&W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes};
      using Copy = Bytes (CREATE_BMP_IMAGE::*)(Bytes, int, int);
      // In the order of slots, blue, green, red, so that index d means the same plane in both
      // tables.
      const Copy copies[3] = {&CREATE_BMP_IMAGE::copyBlueFromRGBForm,
                              &CREATE_BMP_IMAGE::copyGreenFromRGBForm,
                              &CREATE_BMP_IMAGE::copyRedFromRGBForm};
      withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
        for (int d = 0; d < 3; ++d) {
          // Class planes of an earlier run give way to the picture's.
          if (this->*slots[d]) releaseRows(this->*slots[d], currentRows);
          // The rows outlive their manager, which is made for one allocation and deleted at once.
          allocationManager = new AllocationManager;
          this->*slots[d] = allocationManager->allocateByteRows(nullptr, currentRows, currentColumns);
          delete allocationManager;
          allocationManager = nullptr;
          (drawer.*copies[d])(this->*slots[d], currentRows, currentColumns);
        }
        return true;
      });
      // The copies above had to come first, because setting the bitmap's size to 0 drops the
      // pixels they read.
      RGBForm->Close();
      picture->setWidth(0);
      picture->setHeight(0);
      const std::vector<Bytes> planes = {bandSlot1Bytes, bandSlot2Bytes, bandSlot3Bytes};
      // The empty word list selects the 8-bit classifier. The class planes replace the copied ones
      // in the same slots, so the pointers in planes must not be used after this call.
      if (classifyIntoSlots(*this, three8, planes, {}, settings)) {
        drawClassImage(*this);
        // Noted after the drawing and without turning any pixels, since the planes were copied
        // from the picture as it lay and the class image lies the same way.
        noteLie(*picture, lie);
        // Freed only once drawn, because the drawing reads them; the driver commands leave theirs
        // in the slots instead.
        for (Bytes W::*slot : slots) releaseRows(this->*slot, currentRows);
        RGBForm->Show();
        enableMenuItems(*this, {"Classify1"}, false);
      } else {
        EndCommandEarly();
      }
    }
  }
  logElapsed(start);
}
