#include "display/Zoom.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm2.h"
#include "display/ImageWindow.h"
#include "session/Feedback.h"
#include "vcl/Bitmap.h"

Zoom* zoomImage = nullptr;

namespace {

// A colour reduction beyond this many pixels is refused, as it always was.
constexpr int64_t colorZoomPixelLimit = 100000000;

int bytesPerPixel(const TBitmap& picture) { return picture.PixelFormat() == pf8bit ? 1 : 3; }

void startRows(int rows) {
  feedback().startProgress(rows);
  feedback().logLines({"  ", "Writing image data to the bitmap display object", "  "});
}

void endRow() {
  feedback().stepProgress();
  feedback().pump();
}

// The kept copy, of the format asked for (the source must be of that format).
bool keepCopy(const TBitmap* source, int height, int width, TPixelFormat format) {
  TBitmap* kept = ImageForm2->Image1->Picture()->Bitmap();
  if (source->PixelFormat() != format || source->Height() != height ||
      source->Width() != width)
    return false;
  return copyPictureWithProgress(*source, *kept, nullptr);
}

}  // namespace

bool copyPictureWithProgress(const TBitmap& from, TBitmap& to, TForm* window) {
  const int rows = from.Height();
  const int columns = from.Width();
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
  to.Modified();
  return true;
}

void offerSpectralZoom() {
  if (MainWindow->zoomFactor == 0) MainWindow->findMenuItem("SpectralZoom")->setEnabled(true);
}

bool Zoom::keepGray8Copy(const TBitmap* source, int height, int width) {
  return keepCopy(source, height, width, pf8bit);
}

bool Zoom::keepRgb24Copy(const TBitmap* source, int height, int width) {
  return keepCopy(source, height, width, pf24bit);
}

bool Zoom::reduceBitmap(TBitmap* bitmap, TForm* window, int factor, bool keepOriginal) {
  imageHeight = bitmap->Height();
  imageWidth = bitmap->Width();
  const int bytes = bytesPerPixel(*bitmap);
  if (factor < 1 || bitmap->Empty()) return false;
  if (bytes == 3 && int64_t(imageHeight) * imageWidth >= colorZoomPixelLimit) {
    ShowMessage("Cannot zoom this image.  Windows address space exceeded");
    return false;
  }
  if (keepOriginal) {
    const bool kept = bytes == 1 ? keepGray8Copy(bitmap, imageHeight, imageWidth)
                                 : keepRgb24Copy(bitmap, imageHeight, imageWidth);
    if (!kept) return false;
  }
  const int rows = imageHeight / factor;
  const int columns = imageWidth / factor;
  // Row r / f is never below row r, so each row is read before it is written.
  std::vector<uint8_t> row(size_t(columns) * bytes + 1);
  startRows(rows);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* source = bitmap->ScanLine(r * factor);
    for (int c = 0; c < columns; ++c)
      std::memcpy(&row[size_t(c) * bytes], source + size_t(c) * factor * bytes, bytes);
    std::memcpy(bitmap->ScanLine(r), row.data(), size_t(columns) * bytes);
    endRow();
  }
  feedback().endProgress();
  bitmap->setSize(columns, rows);
  sizeImageWindow(window, rows, columns);
  bitmap->Modified();
  return true;
}
