/*
 * Corrects the bands of a composite run for haze, in place, and redraws the windows from the
 * result. runHazePasses reads the request flags and runs dark-area subtraction, then the
 * three-band pass, then the multi-band pass, so a later pass works on what an earlier one left.
 * The two haze-transform passes share one path: band statistics give a HazeLine, and removeHaze
 * takes each pixel's haze off the bands. The drawer, the TIFF controller and the graphics
 * processor are shared globals, and the processor lives only while thresholds or statistics are
 * computed.
 */
#include "composite/HazePasses.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "composite/CompositeEngine.h"
#include "display/Band8Form.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBForm.h"
#include "enhance/BandRatioForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using W = TMainWindow;
using Drawer = CREATE_BMP_IMAGE;
using Controller = GEOTIFF_FILE_CONTROLLER;

void log(const std::string& line) { feedback().log(line); }

Drawer& displayDrawer() {
  if (!displayBmpImage) displayBmpImage = new Drawer;
  return *displayBmpImage;
}

// The row loop of a pass: the ".tif" variant shows progress and pumps.
template <class Row>
void eachRow(TMainWindow& w, bool tif, int rows, Row row) {
  if (tif) feedback().startProgress(rows);
  for (int r = 0; r < rows; ++r) {
    row(r);
    if (!tif) continue;
    feedback().stepProgress();
    w.processMessages();
  }
  if (tif) feedback().endProgress();
}

// Draws with the plain RGB writer whatever band type the run was asked for; the flag decides only
// on the thumbnail.
void drawCorrectedBands(TMainWindow& w, const CompositeBands& bands, bool tif) {
  displayDrawer().writeRgb24ToRGBForm(bands.band(0), bands.band(1), bands.band(2), bands.rows,
                                      bands.columns);
  RGBForm->Show();
  enableMenuItems(w, {"Close1"});
  if (tif) w.showRgbThumbnail();
}

// ---- Dark-area subtraction -------------------------------------------------------

void borrowBandRatioForm(bool tif) {
  // The changes stay on the shared form until subtractDarkAreas calls restoreDefaultState, so that
  // call has to follow each use of this one.
  TbandRatioForm* f = bandRatioForm;
  f->setCaption("Dark Area Data Input");
  f->Label3->Hide();
  f->Edit1->Hide();
  f->Label2->setCaption("Dark Area Cutoff Value");
  // The maximum goes up first, since a track bar keeps its position within its range and 500 could
  // be cut down.
  f->TrackBar1->setMax(2000);
  f->TrackBar1->setPosition(500);
  f->CheckBox1->Show();
  if (tif) f->CheckBox2->Hide();
}

void subtractDarkAreas(TMainWindow& w, const CompositeBands& bands, bool tif) {
  borrowBandRatioForm(tif);
  bandRatioForm->ShowModal();
  const int cutoff = bandRatioForm->TrackBar1->Position();
  const uint8_t compute = bandRatioForm->CheckBox1->Checked() ? 1 : 0;
  if (tif) {
    log("Computing thresholds");
    log(" ");
  }
  currentGraphicsProcessor = new graphicsProcessor;
  int thresholds[3];
  for (int k = 0; k < 3; ++k)
    thresholds[k] = currentGraphicsProcessor->findDarkAreaThreshold8(bands.band(k), bands.rows,
                                                                      bands.columns, cutoff, compute);
  log("  ");
  for (int k = 0; k < 3; ++k)
    log("Threshold " + std::to_string(k + 1) + " is:  " + std::to_string(thresholds[k]));
  log("  ");
  delete currentGraphicsProcessor;
  currentGraphicsProcessor = nullptr;
  if (tif) {
    log("Computing haze reduction");
    log(" ");
  }
  eachRow(w, tif, bands.rows, [&](int r) {
    for (int k = 0; k < 3; ++k) {
      unsigned char* row = bands.band(k)[r];
      // The test comes first because the cast back to a byte would wrap a negative result. With a
      // threshold of 20, a value of 50 becomes 30, while 20 and 5 both become 0.
      for (int c = 0; c < bands.columns; ++c)
        row[c] = row[c] > thresholds[k] ? (unsigned char)(row[c] - thresholds[k]) : 0;
    }
  });
  w.histogramInputShown = true;
  drawCorrectedBands(w, bands, false);
  bandRatioForm->restoreDefaultState();
  w.darkImageMode = false;
  if (tif) w.showRgbThumbnail();
}

// ---- Haze optimized transform --------------------------------------------------

template <class T>
HazeLine statistics(T** blue, T** red, int rows, int columns) {
  graphicsProcessor& g = *currentGraphicsProcessor;
  float xBarBlue, xBarRed;
  double sigmaBlue, sigmaRed, r;
  // Picked at compile time by element size, so each instance calls only the functions that take
  // its type. The means come first, as the deviations are computed from them.
  if constexpr (sizeof(T) == 1) {
    xBarBlue = g.mean8(blue, rows, columns, 0);
    xBarRed = g.mean8(red, rows, columns, 0);
    sigmaBlue = g.standardDeviation8(blue, rows, columns, xBarBlue, 0);
    sigmaRed = g.standardDeviation8(red, rows, columns, xBarRed, 0);
    r = g.correlation8(blue, red, rows, columns);
  } else {
    xBarBlue = g.mean16(blue, rows, columns, 0);
    xBarRed = g.mean16(red, rows, columns, 0);
    sigmaBlue = g.standardDeviation16(blue, rows, columns, xBarBlue, 0);
    sigmaRed = g.standardDeviation16(red, rows, columns, xBarRed, 0);
    r = g.correlation16(blue, red, rows, columns);
  }
  const HazeLine line = hazeLine(sigmaBlue, sigmaRed, r);
  log("  ");
  log("xBarBlue is:  " + FloatToStr(xBarBlue));
  log("xBarRed is:  " + FloatToStr(xBarRed));
  log("sigmaBlue is:  " + FloatToStr(sigmaBlue));
  log("sigmaRed is:  " + FloatToStr(sigmaRed));
  log("corellation coefficient is:  " + FloatToStr(r));
  // The slope is worked out again for the log, with 0.0 standing in for a division by zero.
  log("slope is:  " + FloatToStr(line.flat ? 0.0 : sigmaRed / sigmaBlue * r));
  log("alpha is:  " + FloatToStr(line.alpha));
  log("  ");
  return line;
}

// The haze of each pixel from bands 0 and 2 into hot, and out of every band given.
template <class T>
void removeHaze(TMainWindow& w, bool tif, const HazeLine& line, T** hot, T** const* targets,
                int count, int rows, int columns) {
  eachRow(w, tif, rows, [&](int r) {
    for (int c = 0; c < columns; ++c) {
      // Taken before the inner loop, which overwrites targets 0 and 2 themselves; reading them
      // later would mix corrected values into the haze.
      const int h = line.haze(targets[0][r][c], targets[2][r][c]);
      // The haze cannot exceed the blue value, as the sine is at most 1 and the red term only
      // lowers the result, so it fits T.
      hot[r][c] = T(h);
      for (int k = 0; k < count; ++k) {
        T& v = targets[k][r][c];
        v = v > h ? T(v - h) : T(0);
      }
    }
  });
}

HazeLine bandStatistics(bool tif, const std::function<HazeLine()>& compute) {
  if (tif) log("Computing band statistics");
  currentGraphicsProcessor = new graphicsProcessor;
  const HazeLine line = compute();
  delete currentGraphicsProcessor;
  currentGraphicsProcessor = nullptr;
  return line;
}

void threeBandHot(TMainWindow& w, const CompositeBands& bands, bool tif) {
  Controller* c = tif ? geotiffFileController : nullptr;
  // The ".tif" test comes first because c is null for the other variants. One missing 16-bit array
  // is enough to keep the pass on 8-bit data.
  const bool words = tif && w.bitsPerSample >= 16 && c->band1Array16 && c->band2Array16 &&
                     c->band3Array16;
  if (words) {
    // The corrected 16-bit bands stay in the session for the subset GeoTIFF save.
    w.bandSlot1Words = c->band1Array16;
    w.bandSlot2Words = c->band2Array16;
    w.bandSlot3Words = c->band3Array16;
    // Ownership passes to the session here. Left set, these pointers would let runComposite free
    // arrays the session still uses.
    c->band1Array16 = c->band2Array16 = c->band3Array16 = nullptr;
  }
  if (tif) {
    w.bandSlot1Rows = bands.rows;
    w.bandSlot1Columns = bands.columns;
  }
  // The 16-bit arrays give the line when they are held, and that one line then serves both the
  // 8-bit and the 16-bit correction below.
  const HazeLine line = bandStatistics(tif, [&] {
    if (!words) return statistics(bands.band(0), bands.band(2), bands.rows, bands.columns);
    const HazeLine wordLine =
        statistics(w.bandSlot1Words, w.bandSlot3Words, bands.rows, bands.columns);
    w.dataBitDepth = 12;
    return wordLine;
  });
  AllocationManager manager;
  unsigned char** hot = manager.allocateByteRows(nullptr, bands.rows, bands.columns);
  if (tif) log("Computing haze reduction");
  unsigned char** const targets[3] = {bands.band(0), bands.band(1), bands.band(2)};
  removeHaze(w, tif, line, hot, targets, 3, bands.rows, bands.columns);
  if (words) {
    uint16_t** hot16 = manager.allocateUInt16Rows(nullptr, bands.rows, bands.columns);
    uint16_t** const wordTargets[3] = {w.bandSlot1Words, w.bandSlot2Words, w.bandSlot3Words};
    removeHaze(w, tif, line, hot16, wordTargets, 3, bands.rows, bands.columns);
    manager.freeUInt16Rows(hot16, bands.rows);
    enableMenuItems(w, {"GeoTiff3"});
    enableMenuItems(w, {"jpg31", "bmp2"}, false);
  }
  manager.freeByteRows(hot, bands.rows);
  drawCorrectedBands(w, bands, tif);
  w.hotThreeBandMode = false;
}

// One further band of the multi-band pass: its loader, the session array
// that notes it, its window, writer and caption.
struct FurtherBand {
  bool (TMainWindow::*load)();
  unsigned char** Controller::*array;
  unsigned char** W::*noted;
  // Counted from 1, so slot 5 has its file name in fileNameSlots[4].
  int slot;
};

struct GrayWindow {
  TBitmap* (Drawer::*write)(unsigned char**, int, int, TBitmap*);
  TForm* window;
  TImage* image;
  const char* caption;  // null: unchanged
};

const FurtherBand kFurtherBands[5] = {
    {&W::loadGeoTiffSlot5, &Controller::band5Array, &W::bandSlot4Bytes, 5},
    {&W::loadGeoTiffSlot6, &Controller::band6Array, &W::bandSlot5Bytes, 6},
    {&W::loadGeoTiffSlot7, &Controller::band7Array, &W::bandSlot6Bytes, 7},
    {&W::loadGeoTiffSlot8, &Controller::band8Array, &W::bandSlot7Bytes, 8},
    {&W::loadGeoTiffSlot9, &Controller::band9Array, &W::bandSlot8Bytes, 9},
};

// Bands 1 to 3, then the further bands, in the order of their windows.
std::vector<GrayWindow> multiBandWindows() {
  // Must stay in the order of the targets in multiBandHot, which uses one index for both. With
  // seven or eight bands, band 7 is drawn into the RGB window in place of the composite.
  return {
      {&Drawer::writeGray8ToBitmapForImageFormNoLog, ImageForm, ImageForm->Image1, "band 1"},
      {&Drawer::writeGray8ToBitmapForImageForm2, ImageForm2, ImageForm2->Image1, "band 2"},
      {&Drawer::writeGray8ToBitmapForImageForm3, ImageForm3, ImageForm3->Image1, "band 3"},
      {&Drawer::writeGray8ToBitmapForImageForm10, ImageForm10, ImageForm10->Image1, "Band 4"},
      {&Drawer::writeGray8ToBitmapForImageForm5, ImageForm5, ImageForm5->Image1, "band 5"},
      {&Drawer::writeGray8ToBitmapForImageForm6, ImageForm6, ImageForm6->Image1, nullptr},
      {&Drawer::writeGray8ToBitmapForRGBForm, RGBForm, RGBForm->Image1, "band 7"},
      {&Drawer::writeGray8ToBitmapForRGBForm, Band8Form, Band8Form->Image1, nullptr},
  };
}

void releaseArray(unsigned char**& array, int rows) {
  // The reference is to the owner's pointer, so clearing it makes a second release do nothing.
  if (array) geotiffFileController->releaseBandArray8(array, rows);
  array = nullptr;
}

// Six, seven or eight bands; false, with nothing changed, when a further
// band cannot be read or differs in size from bands 1 to 3.
bool multiBandHot(TMainWindow& w, CompositeBands& bands) {
  Controller& c = *geotiffFileController;
  // Slot 4 is the loaders' pan slot: the further bands move one slot up.
  for (int slot = 8; slot >= 4; --slot) w.fileNameSlots[slot] = w.fileNameSlots[slot - 1];
  w.fileNameSlots[3] = "0";
  // The flag for eight bands is tried first; 5, 4 or 3 further bands on top of the first three
  // give eight, seven or six.
  const int further = w.hotEightBandShown ? 5 : w.hotSevenBandShown ? 4 : 3;
  bool sized = true;
  for (int k = 0; k < further && sized; ++k) {
    const FurtherBand& band = kFurtherBands[k];
    sized = (w.*band.load)() && w.currentRows == bands.rows && w.currentColumns == bands.columns;
    log(w.fileNameSlots[band.slot - 1]);
    w.*band.noted = c.*band.array;
  }
  // Bands 1 to 3 are left alone on a refusal; the false result tells runComposite that they are
  // still held, and it frees them itself.
  if (!sized) {
    Refuse("Unexpected row and column sizes.  Check your input files.");
    for (const FurtherBand& band : kFurtherBands) {
      releaseArray(c.*band.array, 0);
      w.*band.noted = nullptr;
    }
    return false;
  }

  // Bands 1 to 3 go in first because removeHaze takes blue from target 0 and red from target 2.
  std::vector<unsigned char**> targets = {bands.band(0), bands.band(1), bands.band(2)};
  for (int k = 0; k < further; ++k) targets.push_back(c.*kFurtherBands[k].array);
  const HazeLine line = bandStatistics(true, [&] {
    return statistics(bands.band(0), bands.band(2), bands.rows, bands.columns);
  });
  AllocationManager manager;
  unsigned char** hot = manager.allocateByteRows(nullptr, bands.rows, bands.columns);
  log("Computing haze reduction");
  removeHaze(w, true, line, hot, targets.data(), int(targets.size()), bands.rows, bands.columns);
  manager.freeByteRows(hot, bands.rows);
  w.use8BitDisplayBitmaps = true;

  const std::vector<GrayWindow> windows = multiBandWindows();
  // Each band is released as soon as it is drawn, so memory use falls from window to window, and
  // the pointer left in targets must not be used again.
  for (size_t k = 0; k < targets.size(); ++k) {
    const GrayWindow& g = windows[k];
    (displayDrawer().*g.write)(targets[k], bands.rows, bands.columns, g.image->Picture()->Bitmap());
    if (k < 3) {
      releaseArray(*bands.planes[k], bands.rows);
    } else {
      releaseArray(c.*kFurtherBands[k - 3].array, bands.rows);
      w.*kFurtherBands[k - 3].noted = nullptr;
    }
    if (g.caption) g.window->setCaption(g.caption);
    g.window->Show();
    g.window->BringToFront();
  }
  enableMenuItems(w, {"Close1", "GeoTiff3"});
  return true;
}

}  // namespace

HazeLine hazeLine(double sigmaBlue, double sigmaRed, double correlation) {
  HazeLine line;
  line.flat = sigmaBlue == 0;
  // Deviations of 10 for blue and 20 for red with a correlation of 0.9 give a slope of 1.8 and an
  // alpha of about 1.064. A flat band skips the division and leaves alpha at 0.
  if (!line.flat) line.alpha = std::atan(sigmaRed / sigmaBlue * correlation);
  return line;
}

int HazeLine::haze(int blue, int red) const {
  if (flat) return 0;
  const double scaledBlue = std::sin(alpha) * blue;
  // With an alpha of 1.064, blue 100 and red 80 give about 87.4 - 38.9 = 48.6, cut to 48; blue 40
  // with red 80 comes out negative and returns 0. A negative alpha, from a negative correlation,
  // also ends at 0 for pixel values.
  const int h = int(scaledBlue - std::cos(alpha) * red);
  return h < 0 ? 0 : h;
}

bool runHazePasses(TMainWindow& w, CompositeBands& bands, bool tif) {
  if (w.darkImageMode) subtractDarkAreas(w, bands, tif);
  if (w.hotThreeBandMode) threeBandHot(w, bands, tif);
  // The result is also false when the multi-band pass was asked for but refused; runComposite then
  // goes on with the three bands as the earlier passes left them.
  if (!tif || !(w.hotSixBandShown || w.hotSevenBandShown || w.hotEightBandShown)) return false;
  return multiBandHot(w, bands);
}
