// The colour-balance chips: one window of at most 256 x 256 pixels cut from
// the RGB window's picture into the base chip and the adjust chip, a buffer
// holding the unadjusted chip so that every preview starts from it, and the
// offsets finally added to the whole picture.
#include <algorithm>
#include <cstring>

#include "session/AllocationManager.h"
#include "display/CreateBmpImage.h"
#include "display/RGBForm.h"
#include "enhance/ColorBalanceForm.h"

namespace {

constexpr int chipSide = 256;
constexpr int halfChip = chipSide / 2;

TBitmap* rgbPicture() { return RGBForm->Image1->Picture()->Bitmap(); }
TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

// First and end (exclusive) of the chip along a side of `size` pixels: 256
// around the centre held 128 inside the picture, or the whole side when it is
// not longer than the chip.
void chipRange(int centre, int size, int& first, int& end) {
  if (centre > size - halfChip) {
    centre = size - halfChip;
  } else if (centre < halfChip) {
    centre = halfChip;
  }
  if (size > chipSide) {
    first = centre - halfChip;
    end = centre + halfChip;
  } else {
    first = 0;
    end = std::max(size, 0);
  }
}

// The chip window of the RGB picture into a new 24-bit chip. A window the
// picture no longer holds (it changed meanwhile) leaves the chip black.
void copyWindowInto(const CREATE_BMP_IMAGE& drawer, TImage* chip) {
  TBitmap* target = pictureOf(chip);
  target->setSize(0, 0);
  target->setPixelFormat(pf24bit);
  target->setSize(drawer.chipColumns, drawer.chipRows);
  const TBitmap* source = rgbPicture();
  const bool inside = !target->Empty() && drawer.chipFirstRow >= 0 &&
                      drawer.chipFirstColumn >= 0 &&
                      drawer.chipFirstRow + drawer.chipRows <= source->Height() &&
                      drawer.chipFirstColumn + drawer.chipColumns <= source->Width();
  const bool gray = source->PixelFormat() == pf8bit;
  for (int r = 0; inside && r < drawer.chipRows; ++r) {
    uint8_t* out = target->ScanLine(r);
    const uint8_t* in = source->ScanLine(drawer.chipFirstRow + r);
    if (!gray) {
      std::memcpy(out, in + 3 * size_t(drawer.chipFirstColumn), size_t(drawer.chipColumns) * 3);
      continue;
    }
    // A palette picture gives each pixel the colour of its entry.
    for (int c = 0; c < drawer.chipColumns; ++c) {
      const TColor colour = source->paletteEntry(in[drawer.chipFirstColumn + c]);
      out[3 * c] = uint8_t(GetBValue(colour));
      out[3 * c + 1] = uint8_t(GetGValue(colour));
      out[3 * c + 2] = uint8_t(GetRValue(colour));
    }
  }
  target->Modified();
  chip->pictureChanged();
}

void allocateBuffer(CREATE_BMP_IMAGE& drawer, int rows, int columns) {
  drawer.freeColorBalanceBuffer();
  drawer.allocationManager = new AllocationManager;
  drawer.colorBalanceRows = drawer.allocationManager->allocateByteRows(nullptr, rows, 3 * columns);
  delete drawer.allocationManager;
  drawer.allocationManager = nullptr;
  drawer.colorBalanceBufferRows = rows;
  drawer.colorBalanceBufferColumns = columns;
}

// The chip's bytes into the buffer, as far as both reach.
void saveChip(CREATE_BMP_IMAGE& drawer, TImage* chip) {
  TBitmap* picture = pictureOf(chip);
  const int rows = std::min(drawer.colorBalanceBufferRows, picture->Height());
  const size_t bytes = size_t(std::min(drawer.colorBalanceBufferColumns, picture->Width())) * 3;
  for (int r = 0; r < rows; ++r) {
    drawer.scanLine = picture->constScanLine(r);
    std::memcpy(drawer.colorBalanceRows[r], drawer.scanLine, bytes);
  }
  drawer.scanLine = nullptr;
}

}  // namespace

void CREATE_BMP_IMAGE::copyColorBalanceBaseImage(int centreRow, int centreColumn) {
  centerRow = centreRow;
  centerColumn = centreColumn;
  const TBitmap* source = rgbPicture();
  chipRange(centreRow, source->Height(), chipFirstRow, chipEndRow);
  chipRange(centreColumn, source->Width(), chipFirstColumn, chipEndColumn);
  chipRows = chipEndRow - chipFirstRow;
  chipColumns = chipEndColumn - chipFirstColumn;
  copyWindowInto(*this, ColorBalanceForm->baseImage);
}

void CREATE_BMP_IMAGE::copyColorBalanceAdjustImage() {
  const TBitmap* source = rgbPicture();
  centerRow = source->Height() / 2;
  centerColumn = source->Width() / 2;
  copyWindowInto(*this, ColorBalanceForm->adjustImage);
}

void CREATE_BMP_IMAGE::saveColorBalanceAdjustImage() {
  const TBitmap* source = rgbPicture();
  chipRows = std::min(source->Height(), chipSide);
  chipColumns = std::min(source->Width(), chipSide);
  allocateBuffer(*this, chipRows, chipColumns);
  saveChip(*this, ColorBalanceForm->adjustImage);
}

void CREATE_BMP_IMAGE::saveColorBalanceBaseImage() {
  // A picture that changed size meanwhile gives a chip of another size.
  const TBitmap* base = pictureOf(ColorBalanceForm->baseImage);
  if (!colorBalanceRows || base->Height() != colorBalanceBufferRows ||
      base->Width() != colorBalanceBufferColumns)
    allocateBuffer(*this, base->Height(), base->Width());
  saveChip(*this, ColorBalanceForm->baseImage);
}

void CREATE_BMP_IMAGE::freeColorBalanceBuffer() {
  if (!colorBalanceRows) return;
  // The manager is held in the drawer's own member while it works.
  releaseRows(colorBalanceRows, colorBalanceBufferRows, allocationManager);
  colorBalanceBufferRows = colorBalanceBufferColumns = 0;
}

void CREATE_BMP_IMAGE::applyColorBalanceOffsets(int blue, int green, int red) {
  if (!colorBalanceRows) return;
  TImage* chip = ColorBalanceForm->adjustImage;
  TBitmap* picture = pictureOf(chip);
  if (picture->PixelFormat() != pf24bit || picture->Height() != colorBalanceBufferRows ||
      picture->Width() != colorBalanceBufferColumns) {
    picture->setSize(0, 0);
    picture->setPixelFormat(pf24bit);
    picture->setSize(colorBalanceBufferColumns, colorBalanceBufferRows);
  }
  picture->leaveSharedPixels();
  if (picture->allocationFailed()) return;
  const int offsets[3] = {blue, green, red};
  for (int r = 0; r < colorBalanceBufferRows; ++r) {
    const uint8_t* saved = colorBalanceRows[r];
    uint8_t* line = picture->ScanLine(r);
    for (int i = 0; i < 3 * colorBalanceBufferColumns; ++i)
      line[i] = uint8_t(std::clamp(saved[i] + offsets[i % 3], 0, 255));
  }
  picture->Modified();
  chip->pictureChanged();
}

void CREATE_BMP_IMAGE::applyColorBalanceToRGBForm(int blue, int green, int red) {
  TBitmap* picture = rgbPicture();
  // A gray-palette picture becomes a colour one, as the offsets differ by channel.
  if (picture->PixelFormat() != pf24bit) picture->setPixelFormat(pf24bit);
  const int offsets[3] = {blue, green, red};
  const int width = picture->Width();
  for (int r = 0; r < picture->Height(); ++r) {
    uint8_t* pixel = picture->ScanLine(r);
    for (int c = 0; c < width; ++c, pixel += 3)
      for (int k = 0; k < 3; ++k) {
        const int value = pixel[k], sum = value + offsets[k];
        // Black background and no-data pixels stay black.
        pixel[k] = sum > 255 ? 255 : sum < 0 ? 0 : value > 0 ? uint8_t(sum) : 0;
      }
  }
  picture->Modified();
}
