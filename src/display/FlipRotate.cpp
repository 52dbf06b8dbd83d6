// The flip and half-turn passes of the drawer, and the two Display commands
// that run them on the window holding the last result and on the thumbnail.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageWindow.h"
#include "display/PictureTurns.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "vcl/Bitmap.h"

namespace fliprotate {

enum class Turn { flip, halfTurn };
// How a pixel pair is exchanged: one byte, three bytes together, or the
// first (blue) byte written into all three (the gray 24-bit band picture).
enum class Pixels { gray8, color24, gray24 };

namespace {

int bytesPerPixel(Pixels pixels) { return pixels == Pixels::gray8 ? 1 : 3; }

// Exchanges pixel a of one line with pixel b of the other (same line allowed).
void exchange(uint8_t* top, int a, uint8_t* bottom, int b, Pixels pixels) {
  switch (pixels) {
    case Pixels::gray8:
      std::swap(top[a], bottom[b]);
      break;
    case Pixels::color24:
      for (int k = 0; k < 3; ++k) std::swap(top[3 * a + k], bottom[3 * b + k]);
      break;
    case Pixels::gray24: {
      const uint8_t upper = top[3 * a];
      const uint8_t lower = bottom[3 * b];
      top[3 * a] = top[3 * a + 1] = top[3 * a + 2] = lower;
      bottom[3 * b] = bottom[3 * b + 1] = bottom[3 * b + 2] = upper;
      break;
    }
  }
}

}  // namespace

// Turns every pair of rows of the picture; afterEachPair runs once a pair.
// An odd middle row is reversed by a half turn too, so that two half turns
// restore the picture. False when there was nothing to turn.
template <class AfterEachPair>
bool turnPicture(TBitmap& picture, Turn turn, Pixels pixels, AfterEachPair afterEachPair) {
  const int rows = picture.Height(), columns = picture.Width();
  if (picture.Empty() || picture.bytesPerLine() < columns * bytesPerPixel(pixels)) return false;
  for (int i = 0; i < rows / 2; ++i) {
    uint8_t* top = picture.ScanLine(i);
    uint8_t* bottom = picture.ScanLine(rows - 1 - i);
    for (int c = 0; c < columns; ++c)
      exchange(top, c, bottom, turn == Turn::flip ? c : columns - 1 - c, pixels);
    afterEachPair();
  }
  if (turn == Turn::halfTurn && rows % 2 == 1) {
    uint8_t* middle = picture.ScanLine(rows / 2);
    for (int c = 0; c < columns / 2; ++c) exchange(middle, c, middle, columns - 1 - c, pixels);
    if (pixels == Pixels::gray24 && columns % 2 == 1)
      exchange(middle, columns / 2, middle, columns / 2, pixels);
  }
  picture.Modified();
  return true;
}

}  // namespace fliprotate

namespace {

using fliprotate::Pixels;
using fliprotate::Turn;

// A window's pass: sized, logged and stepped on the progress bar. The
// picture's turn is noted for the saves, which place it where it lies, and
// for the readouts, which name the ground under the cursor.
void turnWindow(TForm* window, TImage* image, Turn turn, Pixels pixels) {
  TBitmap& picture = *image->Picture()->Bitmap();
  const PictureLie before = lieOf(picture);
  const int rows = picture.Height();
  sizeImageWindow(window, rows, picture.Width());
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setMin(0);
  bar->setMax(rows);
  bar->setPosition(0);
  bar->Show();
  feedback().logLines({"  ", "Writing image data to the bitmap display object", "  "});
  const bool turned = fliprotate::turnPicture(picture, turn, pixels, [bar] {
    bar->StepBy(1);
    pumpMessages();
  });
  if (turned) {
    // A zoomed view turns on the grid of the picture it was reduced from.
    const int zoom = std::max(MainWindow->zoomFactor, 1);
    const PictureLie grid =
        before.turn.turned() ? before : PictureLie{{}, rows * zoom, picture.Width() * zoom};
    noteLie(picture, {before.turn.then(turn == Turn::flip ? northSouthFlip : halfTurn), grid.rows,
                      grid.columns});
  }
  bar->Hide();
  image->Refresh();
}

void turnThumbnail(Turn turn) {
  fliprotate::turnPicture(*thumbnailForm->Image1->Picture()->Bitmap(), turn, Pixels::color24,
                          [] { pumpMessages(); });
  MainWindow->ProgressBar1->Hide();
  thumbnailForm->Image1->Refresh();
}

// The band window's pass follows the picture's own format, so that an 8-bit
// picture is never walked as 24-bit lines whatever the display flag says.
Pixels bandWindowPixels() {
  return ImageForm->Image1->Picture()->Bitmap()->PixelFormat() == pf8bit ? Pixels::gray8
                                                                          : Pixels::gray24;
}

}  // namespace

void turnPixels(TBitmap& picture, PictureTurn turn) {
  const Pixels pixels = picture.PixelFormat() == pf8bit ? Pixels::gray8 : Pixels::color24;
  const auto pass = [&](Turn t) { fliprotate::turnPicture(picture, t, pixels, [] {}); };
  if (turn.rowsReversed) pass(turn.columnsReversed ? Turn::halfTurn : Turn::flip);
  if (turn.columnsReversed && !turn.rowsReversed) {
    pass(Turn::flip);
    pass(Turn::halfTurn);
  }
}

void CREATE_BMP_IMAGE::flipNorthSouthImageForm24() {
  turnWindow(ImageForm, ImageForm->Image1, Turn::flip, Pixels::gray24);
}
void CREATE_BMP_IMAGE::rotate180ImageForm24() {
  turnWindow(ImageForm, ImageForm->Image1, Turn::halfTurn, Pixels::gray24);
}
void CREATE_BMP_IMAGE::flipNorthSouthImageForm8() {
  turnWindow(ImageForm, ImageForm->Image1, Turn::flip, Pixels::gray8);
}
void CREATE_BMP_IMAGE::rotate180ImageForm8() {
  turnWindow(ImageForm, ImageForm->Image1, Turn::halfTurn, Pixels::gray8);
}
void CREATE_BMP_IMAGE::flipNorthSouthRGBForm() {
  turnWindow(RGBForm, RGBForm->Image1, Turn::flip, Pixels::color24);
}
void CREATE_BMP_IMAGE::rotate180RGBForm() {
  turnWindow(RGBForm, RGBForm->Image1, Turn::halfTurn, Pixels::color24);
}
void CREATE_BMP_IMAGE::flipNorthSouthThumbnail() { turnThumbnail(Turn::flip); }
void CREATE_BMP_IMAGE::rotate180Thumbnail() { turnThumbnail(Turn::halfTurn); }

namespace {

void turnShownResult(TMainWindow& w, Turn turn) {
  displayBmpImage = new CREATE_BMP_IMAGE;
  const bool flip = turn == Turn::flip;
  if (w.colorImageShown) {
    flip ? displayBmpImage->flipNorthSouthRGBForm() : displayBmpImage->rotate180RGBForm();
    flip ? displayBmpImage->flipNorthSouthThumbnail() : displayBmpImage->rotate180Thumbnail();
    RGBForm->BringToFront();
    thumbnailForm->BringToFront();
  } else {
    if (bandWindowPixels() == Pixels::gray8)
      flip ? displayBmpImage->flipNorthSouthImageForm8() : displayBmpImage->rotate180ImageForm8();
    else
      flip ? displayBmpImage->flipNorthSouthImageForm24()
           : displayBmpImage->rotate180ImageForm24();
    flip ? displayBmpImage->flipNorthSouthThumbnail() : displayBmpImage->rotate180Thumbnail();
    ImageForm->BringToFront();
  }
  delete displayBmpImage;
  displayBmpImage = nullptr;
}

}  // namespace

void TMainWindow::FlipImageNS1Click(TObject*) { turnShownResult(*this, Turn::flip); }
void TMainWindow::RotateImage180Degrees1Click(TObject*) { turnShownResult(*this, Turn::halfTurn); }
