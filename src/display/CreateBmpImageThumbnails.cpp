// Thumbnails: a point-sampled copy, at most 256 x 256, of the RGB window's
// picture, the band window's picture or three band arrays.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"

namespace {

constexpr int thumbnailSide = 256;
const char* const thumbnailProblem = "Problem generating Thumbnail image.  Aborting.";

struct ThumbnailGeometry {
  int width = 0, height = 0;     // of the thumbnail
  int rowStep = 1, columnStep = 1;
  int sampledRows = 0, sampledColumns = 0;  // the filled part, from the top-left corner
};

// Width at most 256; the height follows the aspect ratio and is held to 256 too.
ThumbnailGeometry geometryFor(int sourceWidth, int sourceHeight) {
  ThumbnailGeometry g;
  g.width = sourceWidth <= thumbnailSide ? sourceWidth : thumbnailSide;
  g.height = sourceHeight <= thumbnailSide
                 ? sourceHeight
                 : std::min(thumbnailSide, int(std::ceil(double(sourceHeight) * thumbnailSide /
                                                         double(sourceWidth))));
  g.rowStep = int(std::ceil(double(sourceHeight) / double(g.height)));
  g.columnStep = int(std::ceil(double(sourceWidth) / double(g.width)));
  g.sampledRows = (sourceHeight + g.rowStep - 1) / g.rowStep;
  g.sampledColumns = (sourceWidth + g.columnStep - 1) / g.columnStep;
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
  for (int y = 0; y < g.height; ++y)
    std::memset(thumbnail->ScanLine(y), 0, size_t(g.width) * 3);
  // The window shows the sampled picture whole, without the unfilled edge.
  thumbnailForm->setClientWidth(g.sampledColumns);
  thumbnailForm->setClientHeight(g.sampledRows);
  thumbnailForm->sampledColumns = g.sampledColumns;
  thumbnailForm->sampledRows = g.sampledRows;
  for (int y = 0, ty = 0; y < sourceHeight && ty < g.height; y += g.rowStep, ++ty) {
    uint8_t* line = thumbnail->ScanLine(ty);
    for (int x = 0, tx = 0; x < sourceWidth && tx < g.width; x += g.columnStep, ++tx)
      pixel(x, y, line + 3 * tx);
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
  const int height = thumbnail->Height(), width = thumbnail->Width();
  for (int y = 0; y < height; ++y) {
    uint8_t* line = thumbnail->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      line[3 * x] = blue[y][x];
      line[3 * x + 1] = green[y][x];
      line[3 * x + 2] = red[y][x];
    }
  }
  MainWindow->ProgressBar1->Hide();
  thumbnail->Modified();
  thumbnailForm->Image1->Refresh();
}
