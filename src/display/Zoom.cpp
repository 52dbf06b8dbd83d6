/*
 * Reduces, restores and magnifies the pictures of the image windows, with the picture in
 * ImageForm2 serving both as store and as zoom view. reduceBitmap can swap the full-size pixels
 * there before it puts a smaller picture in the window, and copyPictureWithProgress copies them
 * back. spectralZoom draws its doubled view into that same picture, so showZoomCounter and
 * offerSpectralZoom keep Spectral Zoom off while a reduction is shown.
 */
#include "display/Zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "display/ImageWindow.h"
#include "display/PictureTurns.h"
#include "imageops/ParallelRowBlocks.h"
#include "session/Feedback.h"
#include "vcl/Bitmap.h"

Zoom* zoomImage = nullptr;

namespace {

// A colour reduction beyond this many pixels is refused, as it always was.
constexpr int64_t colorZoomPixelLimit = 100000000;

// Every format but pf8bit counts as 3 bytes, so a picture passed here must be 8-bit or 24-bit.
int bytesPerPixel(const TBitmap& picture) { return picture.PixelFormat() == pf8bit ? 1 : 3; }

void startRows(int rows) {
  feedback().startProgress(rows);
  feedback().logLines({"  ", "Writing image data to the bitmap display object", "  "});
}

void endRow() {
  feedback().stepProgress();
  feedback().pump();
}

// The source's pixels handed to the second band window's picture, without
// copying them (the source must be of the format asked for); the source is
// left with that picture's old pixels.
bool keepCopy(TBitmap* source, int height, int width, TPixelFormat format) {
  TBitmap* kept = ImageForm2->Image1->Picture()->Bitmap();
  if (source->PixelFormat() != format || source->Height() != height ||
      source->Width() != width)
    return false;
  // Read before the swap, after which source holds the other picture's pixels.
  const PictureLie lie = lieOf(*source);
  kept->swapPixels(*source);
  noteLie(*kept, lie);
  if (format == pf8bit) kept->setGrayPalette();
  feedback().logLines({"  ", "Writing image data to the bitmap display object", "  "});
  return true;
}

// Where the magnified view starts along one axis (the click held a quarter
// of the size inside), and its first source position.
struct Placement {
  int origin, start;
};

// The origin is the view's left or top edge in the coordinates of source. The start returned is
// the held click itself; spectralZoom steps back a quarter of the size from it to find the first
// pixel to read.
Placement place(int click, int origin, int source, int factor, int size) {
  const int quarter = size / 4;
  if (click > size - quarter) {
    const int clicked = click;
    click = size - quarter;
    // With size 400, click and source 350 and origin 0, the click is held at 300 and the origin
    // becomes half of 400, 200. The division needs the click as it was before it was moved.
    origin += (int(origin + double(source - origin) / clicked * size) - origin) / 2;
  } else if (click < quarter) {
    click = quarter;
  } else {
    // The view covers size / factor source pixels, half of them before the click: source 200, size
    // 400 and factor 2 give 200 - 100 = 100.
    origin = source - size / (2 * factor);
  }
  return {origin, click};
}

// One pixel of the source line into out (outBytes 1: gray, 3: colour),
// read by the source picture's own format.
void readPixel(const TBitmap& source, const uint8_t* line, int c, uint8_t* out, int outBytes) {
  if (source.PixelFormat() == pf8bit) {
    std::memset(out, line[c], size_t(outBytes));
  } else {
    // With outBytes 1 only the first byte of a 24-bit pixel is taken.
    std::memcpy(out, line + 3 * c, size_t(outBytes));
  }
}

// The magnification of both kinds: bytes 3 draws a 24-bit view, 1 an 8-bit gray one.
void spectralZoom(const TBitmap* source, int bytes, int x, int y, int originY, int originX,
                  int sourceY, int sourceX, int factor, bool first, int width, int height) {
  if (!source || source->Empty() || width <= 0 || height <= 0) return;
  const Placement across = place(x, originX, sourceX, factor, width);
  const Placement down = place(y, originY, sourceY, factor, height);
  ImageForm2->setZoomOriginX(across.origin);
  ImageForm2->setZoomOriginY(down.origin);
  // The whole view is built before it is drawn: later zooms read the window itself.
  std::vector<uint8_t> work(size_t(height) * width * bytes);
  const int startColumn = std::max(0, across.start - width / 4);
  // Rounding the quarter up keeps the rows inside the picture: at height 10 the click is at most
  // 8, and 8 - 3 = 5 gives rows 5 to 9.
  const int startRow = std::max(0, int(down.start - std::ceil(height / 4.0)));
  for (int i = 0; i < height / 2; ++i) {
    const int row = std::min(startRow + i, source->Height() - 1);
    const uint8_t* line = source->ScanLine(row);
    uint8_t* upper = &work[size_t(2 * i) * width * bytes];
    for (int k = 0; k < width; ++k) {
      // Halving k shows each source column twice; the bounds repeat the last column where the view
      // would run past it.
      const int column = std::min({k / 2 + startColumn, width - 1, source->Width() - 1});
      readPixel(*source, line, column, upper + size_t(k) * bytes, bytes);
    }
    std::memcpy(upper + size_t(width) * bytes, upper, size_t(width) * bytes);
  }
  // An odd height repeats the last work row.
  if (height % 2 == 1 && height > 1)
    std::memcpy(&work[size_t(height - 1) * width * bytes],
                &work[size_t(height - 2) * width * bytes], size_t(width) * bytes);
  // On a later zoom source is this same picture, which may be emptied below, so from here on only
  // work is read.
  TBitmap* view = ImageForm2->Image1->Picture()->Bitmap();
  if (first || view->Width() != width || view->Height() != height ||
      view->PixelFormat() != (bytes == 1 ? pf8bit : pf24bit)) {
    view->setSize(0, 0);
    view->setPixelFormat(bytes == 1 ? pf8bit : pf24bit);
    view->setSize(width, height);
    if (view->allocationFailed()) {
      Refuse("Processing error.  Memory resources may have been exceeded.");
      return;
    }
  }
  view->leaveSharedPixels();
  if (bytes == 1) view->setGrayPalette();
  sizeImageWindow(ImageForm2, height, width);
  ImageForm2->updateZoomExtent();
  feedback().log("range  is:  " + std::to_string(height / 2));
  for (int r = 0; r < height; ++r)
    std::memcpy(view->ScanLine(r), &work[size_t(r) * width * bytes], size_t(width) * bytes);
  view->Modified();
  ImageForm2->Show();
  ImageForm2->BringToFront();
  ImageForm2->Image1->Refresh();
}

}  // namespace

void Zoom::spectralZoomColor(int x, int y, int originY, int originX, int sourceY, int sourceX,
                             int factor, bool first, int width, int height) {
  // The first zoom reads the RGB window; later ones double what the last one drew in the zoom
  // window.
  const TBitmap* source =
      first ? RGBForm->Image1->Picture()->Bitmap() : ImageForm2->Image1->Picture()->Bitmap();
  spectralZoom(source, 3, x, y, originY, originX, sourceY, sourceX, factor, first, width, height);
}

void Zoom::spectralZoomBand(int x, int y, int zoomBand, int originY, int originX, int sourceY,
                            int sourceX, int factor, bool first, int width, int height) {
  const TBitmap* source = !first         ? ImageForm2->Image1->Picture()->Bitmap()
                          : zoomBand == 5 ? ImageForm5->Image1->Picture()->Bitmap()
                                          : ImageForm->Image1->Picture()->Bitmap();
  spectralZoom(source, 1, x, y, originY, originX, sourceY, sourceX, factor, first, width, height);
}

bool copyPictureWithProgress(const TBitmap& from, TBitmap& to, TForm* window) {
  const PictureLie lie = lieOf(from);
  const int rows = from.Height();
  const int columns = from.Width();
  // The target is emptied before the source is read, so the two must be different pictures.
  to.setSize(0, 0);
  to.setPixelFormat(from.PixelFormat());
  if (from.PixelFormat() == pf8bit) to.setGrayPalette();
  to.setSize(columns, rows);
  if (to.allocationFailed()) {
    ShowMessage("Processing error.  Memory resources may have been exceeded.");
    return false;
  }
  if (window) sizeImageWindow(window, rows, columns);
  const size_t lineBytes = size_t(columns) * bytesPerPixel(from);
  startRows(rows);
  for (int r = 0; r < rows; ++r) {
    std::memcpy(to.ScanLine(r), from.ScanLine(r), lineBytes);
    endRow();
  }
  feedback().endProgress();
  noteLie(to, lie);
  to.Modified();
  return true;
}

void showZoomCounter() {
  TMainWindow& w = *MainWindow;
  w.zoomFactorValue->setCaption(std::to_string(w.zoomFactor));
  // At 0 Spectral Zoom is not turned back on here; offerSpectralZoom does that. While a reduction
  // is shown Zoom Out is left as it is, since the picture can be reduced again.
  if (w.zoomFactor == 0) {
    w.findMenuItem("ZoomOut")->setEnabled(true);
    w.findMenuItem("ZoomIn1")->setEnabled(false);
  } else {
    w.findMenuItem("ZoomIn1")->setEnabled(true);
    // A Spectral Zoom would draw over the kept full-size picture.
    w.findMenuItem("SpectralZoom")->setEnabled(false);
  }
}

void offerSpectralZoom() {
  if (MainWindow->zoomFactor == 0) MainWindow->findMenuItem("SpectralZoom")->setEnabled(true);
}

bool Zoom::keepGray8Copy(TBitmap* source, int height, int width) {
  return keepCopy(source, height, width, pf8bit);
}

bool Zoom::keepRgb24Copy(TBitmap* source, int height, int width) {
  return keepCopy(source, height, width, pf24bit);
}

bool Zoom::reduceBitmap(TBitmap* bitmap, TForm* window, int factor, bool keepOriginal) {
  imageHeight = bitmap->Height();
  imageWidth = bitmap->Width();
  const int bytes = bytesPerPixel(*bitmap);
  if (factor < 1 || bitmap->Empty()) return false;
  // The product is taken in 64 bits because 50000 x 50000 would overflow a 32-bit int. 10000 x
  // 10000 is refused, 10000 x 9999 is not; 8-bit pictures have no such limit.
  if (bytes == 3 && int64_t(imageHeight) * imageWidth >= colorZoomPixelLimit) {
    Refuse("Cannot zoom this image.  Windows address space exceeded");
    return false;
  }
  // 1001 rows by 2 give 500, the last read from row 998; the remainder is dropped.
  const int rows = imageHeight / factor;
  const int columns = imageWidth / factor;
  // The reduced view lies as the picture it is reduced from.
  const PictureLie lie = lieOf(*bitmap);
  // Allocated before the original is handed over, so a failure leaves both pictures as they were.
  TBitmap reduced;
  reduced.setPixelFormat(bitmap->PixelFormat());
  for (int i = 0; i < 256; ++i) reduced.setPaletteEntry(i, bitmap->paletteEntry(i));
  reduced.setSize(columns, rows);
  if (reduced.allocationFailed()) {
    Refuse("Processing error.  Memory resources may have been exceeded.");
    return false;
  }
  const TBitmap* source = bitmap;
  if (keepOriginal) {
    TBitmap* kept = ImageForm2->Image1->Picture()->Bitmap();
    if (!(bytes == 1 ? keepGray8Copy(bitmap, imageHeight, imageWidth)
                     : keepRgb24Copy(bitmap, imageHeight, imageWidth)))
      return false;
    // After the swap bitmap holds the second band window's old pixels; the full-size ones are in
    // kept.
    source = kept;
  }
  feedback().logLines({"  ", "Writing image data to the bitmap display object", "  "});
  const int rowsPerPart = imageops::rowsPerPart(int64_t(columns) * bytes);
  // Each block writes its own rows of reduced and only reads source, so the blocks need no
  // locking.
  imageops::forEachRowBlockInParallel(0, rows, rows, rowsPerPart, [&](int from, int to) {
    for (int r = from; r < to; ++r) {
      const uint8_t* in = source->ScanLine(r * factor);
      uint8_t* out = reduced.ScanLine(r);
      if (bytes == 1) {
        for (int c = 0; c < columns; ++c) out[c] = in[size_t(c) * factor];
      } else {
        for (int c = 0; c < columns; ++c)
          std::memcpy(out + 3 * size_t(c), in + 3 * size_t(c) * factor, 3);
      }
    }
  });
  // This must follow all the blocks, because without keepOriginal source is bitmap itself. The
  // pixels bitmap held until now go with reduced when the method ends.
  bitmap->swapPixels(reduced);
  noteLie(*bitmap, lie);
  sizeImageWindow(window, rows, columns);
  bitmap->Modified();
  return true;
}
