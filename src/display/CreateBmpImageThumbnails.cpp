// Thumbnails: a point-sampled copy, at most 256 x 256, of the RGB window's
// picture, the band window's picture or three band arrays.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "raster/tiff/SampleConversion.h"

namespace {

constexpr int thumbnailSide = 256;
const char* const thumbnailProblem = "Problem generating Thumbnail image.  Aborting.";

struct ThumbnailGeometry {
  int width = 0, height = 0;  // of the thumbnail: every step-th row and column
  int step = 1;
};

// One step for both axes, so that the thumbnail keeps the picture's shape:
// the smallest that brings the longer side to 256 or less.
ThumbnailGeometry geometryFor(int sourceWidth, int sourceHeight) {
  ThumbnailGeometry g;
  const int64_t longer = std::max<int64_t>(sourceWidth, sourceHeight);
  g.step = int((longer + thumbnailSide - 1) / thumbnailSide);
  g.width = int((int64_t(sourceWidth) + g.step - 1) / g.step);
  g.height = int((int64_t(sourceHeight) + g.step - 1) / g.step);
  return g;
}

// pixel(x, y, bgr) gives the source pixel; false when nothing could be drawn.
template <class Pixel>
bool buildThumbnail(int sourceWidth, int sourceHeight, CREATE_BMP_IMAGE& drawer, Pixel pixel,
                    bool storeSize) {
  if (sourceWidth <= 0 || sourceHeight <= 0) return false;
  const ThumbnailGeometry g = geometryFor(sourceWidth, sourceHeight);
  drawer.chipColumns = g.width;
  drawer.chipRows = g.height;
  if (storeSize) {
    MainWindow->setThumbnailWidth(g.width);
    MainWindow->setThumbnailHeight(g.height);
  }
  TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
  thumbnail->setSize(0, 0);
  thumbnail->setPixelFormat(pf24bit);
  thumbnail->setSize(g.width, g.height);
  if (thumbnail->allocationFailed()) return false;
  // Never so narrow that the title bar cuts the caption short.
  thumbnailForm->setClientWidth(std::max(g.width, thumbnailForm->captionWidth()));
  thumbnailForm->setClientHeight(g.height);
  for (int ty = 0; ty < g.height; ++ty) {
    uint8_t* line = thumbnail->ScanLine(ty);
    for (int tx = 0; tx < g.width; ++tx) pixel(tx * g.step, ty * g.step, line + 3 * tx);
  }
  thumbnailForm->Image1->pictureChanged();
  thumbnail->Modified();
  return true;
}

// The picture of a window, whichever of the two kinds it holds.
bool thumbnailOfPicture(CREATE_BMP_IMAGE& drawer, TImage* image) {
  const TBitmap* source = image->Picture()->Bitmap();
  drawer.sourceWidth = source->Width();
  drawer.sourceHeight = source->Height();
  const bool gray = source->PixelFormat() == pf8bit;
  return buildThumbnail(
      drawer.sourceWidth, drawer.sourceHeight, drawer,
      [source, gray](int x, int y, uint8_t* bgr) {
        const uint8_t* line = source->ScanLine(y);
        if (gray) {
          bgr[0] = bgr[1] = bgr[2] = line[x];
        } else {
          std::memcpy(bgr, line + 3 * x, 3);
        }
      },
      false);
}

void reportFailure(bool built) {
  if (!built) ShowMessage(thumbnailProblem);
}

}  // namespace

void CREATE_BMP_IMAGE::makeThumbnailFromRGBForm() {
  try {
    reportFailure(thumbnailOfPicture(*this, RGBForm->Image1));
  } catch (const std::bad_alloc&) {
    reportFailure(false);
  }
}

void CREATE_BMP_IMAGE::makeThumbnailFromImageForm() {
  try {
    reportFailure(thumbnailOfPicture(*this, ImageForm->Image1));
  } catch (const std::bad_alloc&) {
    reportFailure(false);
  }
}

void CREATE_BMP_IMAGE::makeThumbnailFromBands(unsigned char** blue, unsigned char** green,
                                              unsigned char** red, int rows, int cols) {
  try {
    reportFailure(buildThumbnail(
        cols, rows, *this,
        [=](int x, int y, uint8_t* bgr) {
          bgr[0] = blue[y][x];
          bgr[1] = green[y][x];
          bgr[2] = red[y][x];
        },
        true));
  } catch (const std::bad_alloc&) {
    reportFailure(false);
  }
}

void CREATE_BMP_IMAGE::writeRgb24ToThumbnail(unsigned char** blue, unsigned char** green,
                                             unsigned char** red) {
  TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
  thumbnail->setPixelFormat(pf24bit);
  thumbnail->leaveSharedPixels();
  const int height = thumbnail->Height(), width = thumbnail->Width();
  for (int y = 0; y < height; ++y) {
    tiff_samples::joinThreeSamples(blue[y], green[y], red[y], width, thumbnail->ScanLine(y));
  }
  MainWindow->ProgressBar1->Hide();
  thumbnail->Modified();
  thumbnailForm->Image1->Refresh();
}
