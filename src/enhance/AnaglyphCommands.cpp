// Post Process | Create Anaglyph: the first image's red (or luma, or gray)
// with the second image's green and blue, drawn in the RGB window.
#include <cmath>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/PngRowReader.h"
#include "enhance/EnhanceCommandFrame.h"
#include "geometry/SubsetDataEntryForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

using namespace enhance;

namespace {

// The kind decides where the red plane comes from: color keeps the first image's own red,
// halfColor replaces it with luma, and grayscale takes gray TIFF or PNG values as they are, or
// luma when the files are bitmaps.
enum class Anaglyph { color, halfColor, grayscale };

const char* const differentSizes = "Both input files must be exactly the same size";

// Luma of the first picture into its red plane, in extended precision and
// truncated: white gives 254.
void lumaIntoRed(TMainWindow& w, ColorPlanes& first) {
  // Plane 0 is blue, 1 green and 2 red. Only red is overwritten, in place, and each pixel reads
  // its old red before storing the new one: red 100, green 50, blue 200 give 29.9 + 29.35 + 22.8 =
  // 82.05, stored as 82.
  unsigned char** const* p = first.plane;
  showRowProgress(w, first.rows);
  for (int r = 0; r < first.rows; ++r) {
    for (int c = 0; c < first.columns; ++c)
      p[2][r][c] = (unsigned char)std::trunc(
          ((long double)0.299 * p[2][r][c] + (long double)0.587 * p[1][r][c]) +
          (long double)0.114 * p[0][r][c]);
    w.ProgressBar1->StepBy(1);
    w.processMessages();
  }
  w.ProgressBar1->Hide();
}

// A gray PNG of one slot as a plane; other colour types are refused.
bool readGrayPng(TMainWindow& w, int slot, ColorPlanes& planes) {
  PngRowReader png;
  if (!startPngPicture(png, w.fileNameSlots[slot - 1], PngRowReader::Conversion::grayOrRgb))
    return false;
  // Colour type 0 is plain gray in the PNG standard; palette, RGB and alpha pictures end here,
  // before a plane is allocated.
  if (png.colorType() != 0 || !png.readable()) {
    Refuse("Incompatible PNG file type.");
    return false;
  }
  planes.rows = png.height();
  planes.columns = png.width();
  showPngReadingProgress(w, planes.rows);
  AllocationManager manager;
  // Just the red plane is filled, which is where makeAnaglyph looks for the gray values of either
  // image.
  planes.plane[2] = manager.allocateByteRows(nullptr, planes.rows, planes.columns);
  const bool read = png.readRows([&](int row, const uint8_t* data) {
    std::copy_n(data, planes.columns, planes.plane[2][row]);
    w.ProgressBar1->StepBy(1);
    w.processMessages();
  });
  w.ProgressBar1->Hide();
  if (read) log(w, "Done reading .png file.");
  return read;
}

// One image of the pair: colour planes, or (grayscale TIFF and PNG) its gray
// values in the red plane.
bool readImage(TMainWindow& w, Anaglyph kind, Path path, int slot, ColorPlanes& planes) {
  // A bitmap is read as colour planes even for the grayscale kind; makeAnaglyph then turns the
  // first one into luma.
  if (kind != Anaglyph::grayscale || path == Path::bitmap)
    return readColorPlanes(w, path, planes, slot);
  if (path == Path::png) return readGrayPng(w, slot, planes);
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  Bands band;
  // The controller has to exist while loadSlots runs. It is nulled after the delete because the
  // cleanup in anaglyphCommand deletes the same global again.
  const bool read = loadSlots(w, path, {slot}, band) && band.filled(1, false);
  delete geotiffFileController;
  geotiffFileController = nullptr;
  // The gray rows change owner here, before the result is checked, so that planes holds them on
  // success and failure alike.
  planes.plane[2] = band.bytes[0];
  planes.rows = band.rows[0];
  planes.columns = band.columns[0];
  if (!read) {
    // The rows now belong to planes; without this null, releaseBands and releaseColorPlanes would
    // both free them.
    band.bytes[0] = nullptr;
    releaseBands(band);
    releaseColorPlanes(planes);
  }
  return read;
}

// Puts menus, cursor and readouts in their state after the command. With drawn false the save
// entries are left alone, as there is no new picture to save.
void closePath(TMainWindow& w, Path path, bool drawn) {
  if (path != Path::bitmap) enableMenuItems(w, {"DisplayOneFile"}, false);
  imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
  w.resamplingCheckBox->setEnabled(false);
  enableMenuItems(w, {"Close1"});
  defaultCursor();
  w.showCoordinateReadouts();
  if (path == Path::bitmap) {
    w.imageProcessingCheck->Hide();
    w.resamplingCheckBox->Hide();
  }
  if (!drawn) return;
  enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2"});
  if (path == Path::tiff) {
    enableMenuItems(w, {"ColorAdjust1", "Classify1"});
    // The size comes from currentRows and currentColumns, which makeAnaglyph set from the first
    // image.
    Form10->setImageHeight(w.currentRows);
    Form10->setImageWidth(w.currentColumns);
  }
}

void makeAnaglyph(TMainWindow& w, Anaglyph kind, ColorPlanes& first, ColorPlanes& second) {
  // Slot 1 alone settles the path for the pair.
  const Path path = choosePath(w, {1}, colorPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  const bool layout = kind == Anaglyph::grayscale ? isGrayTiff(w) : isRgbTiff(w);
  if (path == Path::tiff && !layout) return Refuse(incorrectTiff);
  // The second file is read as the first is, whatever its own extension.
  if (!readImage(w, kind, path, 1, first)) {
    EndCommandEarly();
    if (path == Path::png) closePath(w, path, false);
    return;
  }
  // Set before the second read, and the slot 1 size is set once more after it, so that what is
  // drawn goes by the first image.
  w.currentRows = w.bandSlot1Rows = first.rows;
  w.currentColumns = w.bandSlot1Columns = first.columns;
  // Gray TIFF and PNG input is skipped because its red plane already holds gray values and its
  // other planes are not filled.
  if (kind == Anaglyph::halfColor || (kind == Anaglyph::grayscale && path == Path::bitmap))
    lumaIntoRed(w, first);
  const bool read = readImage(w, kind, path, 2, second);
  if (!read || second.rows != first.rows || second.columns != first.columns) {
    // Nothing drawn from planes that were not filled or do not match.
    if (read)
      Refuse(differentSizes);
    else
      EndCommandEarly();
    if (path == Path::png) closePath(w, path, false);
    return;
  }
  w.bandSlot1Rows = first.rows;
  w.bandSlot1Columns = first.columns;
  // A gray pair has no blue or green planes, so the second image's one plane serves as both.
  // Bitmaps have all three and use their own blue and green.
  const bool grayPair = kind == Anaglyph::grayscale && path != Path::bitmap;
  unsigned char** blue = grayPair ? second.plane[2] : second.plane[0];
  unsigned char** green = grayPair ? second.plane[2] : second.plane[1];
  const bool drawn = showColorResult(w, blue, green, first.plane[2], first.rows, first.columns);
  closePath(w, path, drawn);
}

// The planes live outside both lambdas because makeAnaglyph returns early in several places
// without freeing them; the second lambda releases whatever was filled by then.
void anaglyphCommand(TMainWindow& w, Anaglyph kind) {
  enableMenuItems(w, {"ZoomOut"});
  w.disableTwoBandMenus();
  w.showCoordinateReadouts();
  if (w.inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  w.inputBoxResetPending = false;
  ColorPlanes first, second;
  guarded([&] { makeAnaglyph(w, kind, first, second); },
          [&] {
            releaseColorPlanes(first);
            releaseColorPlanes(second);
            delete geotiffFileController;
            geotiffFileController = nullptr;
          });
}

}  // namespace

void TMainWindow::RedBlueAnaglyph1Click(TObject*) { anaglyphCommand(*this, Anaglyph::color); }
void TMainWindow::HalfColorRedBlueAnaglyph1Click(TObject*) {
  anaglyphCommand(*this, Anaglyph::halfColor);
}
void TMainWindow::GrayscaleAnaglyph1Click(TObject*) { anaglyphCommand(*this, Anaglyph::grayscale); }
