#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Types.h"

class QImage;
class TCanvas;
struct ParkedPixels;

// A text TCanvas::TextOut left on a picture: its box from the font's metrics.
struct TDrawnText {
  TRect rect;
  std::string text;
};

// A picture in memory. pf24bit rows are bytes blue, green, red; pf8bit rows
// are indices into a 256-entry gray palette (entry i = (i, i, i)). Width or
// height 0 empties it. A size that cannot be allocated leaves it empty and
// allocationFailed() true; nothing throws.
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void setWidth(int w) { setSize(w, Height()); }
  void setHeight(int h) { setSize(Width(), h); }
  // Resizing keeps the top-left content that still fits.
  void setSize(int w, int h);
  bool Empty() const { return Width() == 0 || Height() == 0; }
  bool allocationFailed() const { return allocationFailed_; }

  TPixelFormat PixelFormat() const { return format_; }
  // Changing 8 to 24 bits converts the pixels through the palette.
  void setPixelFormat(TPixelFormat f);

  // A row to write. Pixels another bitmap holds too (a run's record of the
  // window) are first copied once, so that the other keeps its own.
  uint8_t* ScanLine(int row);
  const uint8_t* ScanLine(int row) const;
  // A row to read: never copies, whoever else holds the pixels.
  const uint8_t* constScanLine(int row) const { return ScanLine(row); }
  int bytesPerLine() const;
  // Before a drawing that writes every pixel: pixels another bitmap holds
  // too are left to it and this picture gets fresh black ones of its size,
  // format and palette, so that nothing is copied. Pixels held here alone
  // stay. A size that cannot be allocated empties it, as setSize does.
  void leaveSharedPixels();
  // The times, in this process, that writing to a picture copied pixels
  // another bitmap held too.
  static uint64_t sharedPixelCopies();

  // Palette entries for pf8bit (0x00BBGGRR); a new 8-bit bitmap gets the gray ramp.
  TColor paletteEntry(int index) const;
  void setPaletteEntry(int index, TColor color);
  void setGrayPalette();

  TCanvas* Canvas();
  // The texts written on the picture that nothing painted over since, in the
  // order written. Copies and swaps take them along; a loaded or emptied
  // picture has none.
  const std::vector<TDrawnText>& drawnTexts() const { return drawnTexts_; }
  void Assign(const TBitmap* other);  // deep copy (format, size, pixels, palette)
  // Becomes other as it is, counts included: its pixels are held by both,
  // and copied only when one of them is drawn on. Records of a window keep
  // its picture so, at no cost whatever its size.
  void holdAsIs(const TBitmap& other);
  // holdAsIs, for a record that gives the picture back should a command end
  // early: when `shown` is then drawn over whole (leaveSharedPixels), this
  // one's pixels move to a file of the scratch folder, so that the drawing
  // goes into the pixels in memory and no second picture is made; they come
  // back from the file when this picture is used.
  void holdForGiveBack(const TBitmap& shown);
  // Tells pixels apart without reading them back from where they wait: the
  // same key while neither picture holding them was drawn on.
  int64_t pixelsKey() const;
  // Exchanges format, pixels and palette with other, without copying a pixel.
  void swapPixels(TBitmap& other);

  // BMP or JPEG chosen by the extension (case-insensitive); false on failure.
  bool LoadFromFile(const std::string& path);
  // Writes BMP in the bitmap's own format; false on failure.
  bool SaveToFile(const std::string& path) const;

  // Pixel colour as 0x00BBGGRR, through the palette for pf8bit.
  TColor pixel(int x, int y) const;

  QImage& image();
  const QImage& image() const;
  void Modified();  // tells the windows showing it to repaint
  uint64_t changeCount() const { return changes_; }
  // Counts the times the picture was made anew: sized (also to its own
  // size, as drawers do before they draw), loaded, assigned or given
  // another's pixels. Drawing on it, through the canvas or its lines, does
  // not count.
  uint64_t remakeCount() const { return remakes_; }
  // Set by the image control showing this bitmap.
  std::function<void()> onModified;

 private:
  void applyPalette();
  bool sharesPixels() const;
  void ownPixels();
  bool park();
  void unpark() const;
  std::unique_ptr<QImage> image_;
  mutable std::unique_ptr<ParkedPixels> parked_;
  bool heldForGiveBack_ = false;
  std::unique_ptr<TCanvas> canvas_;
  std::vector<TColor> palette_;
  std::vector<TDrawnText> drawnTexts_;
  friend class TCanvas;
  TPixelFormat format_ = pf24bit;
  bool allocationFailed_ = false;
  uint64_t changes_ = 0;
  uint64_t remakes_ = 0;
};
