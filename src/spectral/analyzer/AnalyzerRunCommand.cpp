// Pieces both analyzer engines share: slot sizes and loaders by number, the
// header test, the readouts and the release of a run's arrays.
#include "spectral/analyzer/AnalyzerRun.h"

#include <algorithm>
#include <set>

#include "app/MainWindow.h"
#include "platform/FileNames.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace analyzer {

namespace {

using W = TMainWindow;
using C = GEOTIFF_FILE_CONTROLLER;

// Entry 0 is null in this table and the next four, so a slot number indexes them directly. Nothing
// checks the range: callers pass 1 to 13, and slot 0 would go through a null member pointer.
int W::* const rowMembers[14] = {nullptr,          &W::bandSlot1Rows,  &W::bandSlot2Rows,  &W::bandSlot3Rows,
                                 &W::bandSlot4Rows, &W::bandSlot5Rows,  &W::bandSlot6Rows,  &W::bandSlot7Rows,
                                 &W::bandSlot8Rows, &W::bandSlot9Rows,  &W::bandSlot10Rows, &W::bandSlot11Rows,
                                 &W::bandSlot12Rows, &W::bandSlot13Rows};
int W::* const columnMembers[14] = {
    nullptr,           &W::bandSlot1Columns,  &W::bandSlot2Columns,  &W::bandSlot3Columns, &W::bandSlot4Columns,
    &W::bandSlot5Columns, &W::bandSlot6Columns, &W::bandSlot7Columns, &W::bandSlot8Columns, &W::bandSlot9Columns,
    &W::bandSlot10Columns, &W::bandSlot11Columns, &W::bandSlot12Columns, &W::bandSlot13Columns};
bool (W::* const loaders[14])() = {nullptr,           &W::loadGeoTiffSlot1,  &W::loadGeoTiffSlot2,
                                   &W::loadGeoTiffSlot3, &W::loadGeoTiffSlot4, &W::loadGeoTiffSlot5,
                                   &W::loadGeoTiffSlot6, &W::loadGeoTiffSlot7, &W::loadGeoTiffSlot8,
                                   &W::loadGeoTiffSlot9, &W::loadGeoTiffSlot10, &W::loadGeoTiffSlot11,
                                   &W::loadGeoTiffSlot12, &W::loadGeoTiffSlot13};
unsigned char** C::* const bytes[14] = {nullptr,        &C::band1Array,  &C::band2Array,  &C::band3Array,
                                        &C::band4Array, &C::band5Array,  &C::band6Array,  &C::band7Array,
                                        &C::band8Array, &C::band9Array,  &C::band10Array, &C::band11Array,
                                        &C::band12Array, &C::band13Array};
// The 16-bit arrays stop at band 10, so loops over this table must stop there too, while the 8-bit
// table runs to 13.
uint16_t** C::* const words[11] = {nullptr,          &C::band1Array16, &C::band2Array16, &C::band3Array16,
                                   &C::band4Array16, &C::band5Array16, &C::band6Array16, &C::band7Array16,
                                   &C::band8Array16, &C::band9Array16, &C::band10Array16};
// Unlike the tables above, the two session tables start at slot 1 in entry 0. They are only walked
// from end to end, never indexed by a slot number.
unsigned char** W::* const sessionBytes[10] = {&W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes,
                                               &W::bandSlot4Bytes, &W::bandSlot5Bytes, &W::bandSlot6Bytes,
                                               &W::bandSlot7Bytes, &W::bandSlot8Bytes, &W::bandSlot9Bytes,
                                               &W::bandSlot10Bytes};
uint16_t** W::* const sessionWords[5] = {&W::bandSlot1Words, &W::bandSlot2Words, &W::bandSlot3Words,
                                         &W::bandSlot4Words, &W::bandSlot5Words};

}  // namespace

int& slotRows(TMainWindow& w, int slot) { return w.*rowMembers[slot]; }
int& slotColumns(TMainWindow& w, int slot) { return w.*columnMembers[slot]; }

// Every slot is compared with the first in the list, and a size of zero or less fails even when
// all slots agree on it. An empty list gives true, because the loop that reads front() never runs.
bool equalSizes(TMainWindow& w, const std::vector<int>& slots) {
  for (int slot : slots)
    if (slotRows(w, slot) <= 0 || slotColumns(w, slot) <= 0 || slotRows(w, slot) != slotRows(w, slots.front()) ||
        slotColumns(w, slot) != slotColumns(w, slots.front()))
      return false;
  return true;
}

bool loadSlot(TMainWindow& w, int slot) { return (w.*loaders[slot])(); }

unsigned char** controllerBand(int slot) { return geotiffFileController->*bytes[slot]; }

unsigned char** reloadSlot(TMainWindow& w, int slot) {
  // A reference to the controller's own member, so the pointer that loadSlot stores there is the
  // one returned at the end.
  unsigned char**& band = geotiffFileController->*bytes[slot];
  // The old array goes first, with the row count that belongs to it; after loadSlot that count may
  // be the new file's.
  if (band) geotiffFileController->releaseBandArray8(band, slotRows(w, slot));
  band = nullptr;
  if (!loadSlot(w, slot)) return nullptr;
  // File names are stored from index 0, so slot 5 has its name in entry 4.
  w.Memo1->Lines->Add(w.fileNameSlots[slot - 1]);
  return band;
}
void clearControllerBand(int slot) { geotiffFileController->*bytes[slot] = nullptr; }

// The flag is raised just for this load and then put back to the caller's setting, whether the
// load worked or not.
bool loadSlot1With8BitView(TMainWindow& w) {
  const bool keepBoth = w.keepBoth8And16Bit;
  w.keepBoth8And16Bit = true;
  const bool loaded = w.loadGeoTiffSlot1();
  w.keepBoth8And16Bit = keepBoth;
  return loaded;
}

void showReadouts(TMainWindow& w) {
  w.imageProcessingCheck->setChecked(false);
  w.imageProcessingCheck->setEnabled(false);
  for (TLabel* label : {w.xPositionCaption, w.yPositionCaption, w.xPositionLabel, w.yPositionLabel,
                        w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel, w.longitudeDataLabel,
                        w.coordinateLabel, w.redPixelValueLabel, w.greenPixelValueLabel, w.bluePixelValueLabel,
                        w.redPixelValue, w.greenPixelValue, w.bluePixelValue})
    label->setVisible(true);
}

void refreshCriteriaLabels(const std::vector<int>& bands) {
  for (int band : bands) {
    // There is no label for band 6, so bands from 7 up move down by two: band 5 is position 4,
    // band 7 is position 5 and band 10 is position 8. A 6 in the list would overwrite band 5's
    // label.
    const int position = band <= 5 ? band - 1 : band - 2;
    spectralCriteriaForm->bandValueLabels[position]->setCaption(
        FloatToStr(spectralCriteriaForm->bandTrackBars[position]->Position() * 0.0001));
  }
}

bool acceptableHeader(const TMainWindow& w, bool rgbAllowed, int samples) {
  const bool photometric = w.photometric == 1 || (rgbAllowed && w.photometric == 3);
  // Planar configuration 2 keeps each sample in a plane of its own. With one sample a pixel that
  // is the same layout as configuration 1, so only then is it accepted.
  return photometric && w.bitsPerSampleCount == samples && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) &&
         (w.planarConfiguration == 1 || (w.planarConfiguration == 2 && w.samplesPerPixel == 1));
}

// Every input file is probed: a layout tested on one file says nothing of the
// others, and a band file is not a bundle nor a bundle a band file.
bool probeInputFiles(TMainWindow& w, const std::vector<std::string>& files, bool rgbAllowed, int samples) {
  for (const std::string& file : files) {
    const std::string extension = ExtractFileExt(file);
    // Only these two spellings pass: a name ending in .tiff or .Tif is turned down before it is
    // probed.
    if (extension != ".tif" && extension != ".TIF") return false;
    // The probe leaves its findings in the session, where the next file's probe replaces them, so
    // each header has to be judged before the loop moves on.
    w.probeTiffHeader(file);
    if (!acceptableHeader(w, rgbAllowed, samples)) return false;
  }
  return true;
}

SlotNamesKept::SlotNamesKept(TMainWindow& w)
    : w_(w), names_(w.fileNameSlots, w.fileNameSlots + W::slotCount), pastPanSlot_(w.namesPastPanSlot) {}

// Runs on every way out of the owner's scope, so an early return in a run also gets its names
// back.
SlotNamesKept::~SlotNamesKept() {
  std::copy(names_.begin(), names_.end(), w_.fileNameSlots);
  w_.namesPastPanSlot = pastPanSlot_;
}

// Slot 4 holds what the move put there; files 4 and up stand one slot on.
void namesInOpenOrder(TMainWindow& w) {
  std::string* slots = w.fileNameSlots;
  // With six files the range is entries 3 to 6: the names of files 4 to 6 move from entries 4 to 6
  // down to 3 to 5, and the old entry 3 ends up in entry 6.
  if (const int files = w.namesPastPanSlot) std::rotate(slots + 3, slots + 4, slots + files + 1);
  // Zero marks the names as being in open order, so that a second call does not rotate them again.
  w.namesPastPanSlot = 0;
}

// The run, its controller and the session may all point at the same array. The pointers are
// therefore first gathered into sets, which hold each address once, and nulled where they were
// found; only then is each array freed, a single time.
void releaseRun(TMainWindow& w, RunData& run) {
  std::set<unsigned char**> byteArrays;
  std::set<uint16_t**> wordArrays;
  for (unsigned char**& band : run.runBandBytes) {
    if (band) byteArrays.insert(band);
    band = nullptr;
  }
  if (C* c = run.controller) {
    for (int slot = 1; slot <= 13; ++slot) {
      if (c->*bytes[slot]) byteArrays.insert(c->*bytes[slot]);
      c->*bytes[slot] = nullptr;
    }
    for (int slot = 1; slot <= 10; ++slot) {
      if (c->*words[slot]) wordArrays.insert(c->*words[slot]);
      c->*words[slot] = nullptr;
    }
  }
  // The session's word slots belong to this run only when the flag is set; otherwise they are left
  // alone.
  if (run.rapidEyeWords)
    for (uint16_t** W::*member : sessionWords) {
      if (w.*member) wordArrays.insert(w.*member);
      w.*member = nullptr;
    }
  run.rapidEyeWords = false;
  // A session member is nulled only if its array is in the set about to be freed. One that points
  // at another array keeps it.
  for (unsigned char** W::*member : sessionBytes)
    if (byteArrays.count(w.*member)) w.*member = nullptr;
  AllocationManager manager;
  for (unsigned char** band : byteArrays) manager.freeByteRows(band, 0);
  for (uint16_t** band : wordArrays) manager.freeUInt16Rows(band, 0);
  // A stage may have freed these already and left null behind, as runDistanceStage does, hence the
  // test.
  for (int16_t**& band : run.runBandWords) {
    if (band) manager.freeInt16Rows(band, 0);
    band = nullptr;
  }
  // The global pointer is cleared only when it is this run's controller, so another controller
  // stays in place.
  if (run.controller == geotiffFileController) geotiffFileController = nullptr;
  delete run.controller;
  run.controller = nullptr;
}

}  // namespace analyzer
