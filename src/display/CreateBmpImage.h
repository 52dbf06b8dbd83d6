#pragma once
// The drawer: turns band arrays into the pictures of the image windows. A
// command makes one with new, calls one writer (rarely a few) and deletes it.
// All gray writers are one row loop (writeGrayBand) told the target window,
// the pixel format, the log lines, the progress stepping and the end step;
// the named writers below only choose those.
#include <cstdint>

class AllocationManager;
class TBitmap;

class CREATE_BMP_IMAGE {
 public:
  // Kept for the band extraction, thumbnails and colour balance.
  AllocationManager* allocationManager = nullptr;
  int width = 0;
  int height = 0;
  unsigned char* scanLine = nullptr;
  unsigned char** colorBalanceRows = nullptr;
  int chipRows = 0;
  int chipColumns = 0;
  int centerRow = 0;
  int centerColumn = 0;
  int chipFirstRow = 0;
  int chipFirstColumn = 0;
  int chipEndRow = 0;
  int chipEndColumn = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  void setWidth(int value) { width = value; }
  void setHeight(int value) { height = value; }

  // Dispatches every pending window message; the writers call it after each row.
  void processMessages();

  // ---- Window writers: a new picture of rows x columns in the window -------------
  // Each returns false, with a message and nothing drawn, when the picture
  // cannot be allocated; the session goes on.
  bool writeGray24ToImageForm(unsigned char** band, int rows, int columns);
  bool writeFloatGray24ToImageForm(float** band, int rows, int columns);
  bool writeGray24ToImageFormSubset(unsigned char** band, int rows, int columns);
  bool writeGray24ToImageForm2(unsigned char** band, int rows, int columns);
  bool writeGray24ToImageForm3(unsigned char** band, int rows, int columns);
  bool writeGray24ToImageForm4(unsigned char** band, int rows, int columns);
  bool writeGray24ToImageForm5(unsigned char** band, int rows, int columns);
  bool writeGray24ToImageForm6(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm2(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm3(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm4(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm5(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm6(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageFormSubset(unsigned char** band, int rows, int columns);
  bool writeGray8ToImageForm4NoProgress(unsigned char** band, int rows, int columns);
  // Flag set: the band as it is. Flag clear (negative mask): zero samples
  // white, the others black. Returns the window's bitmap.
  TBitmap* writeGray8ToImageFormOrClear(unsigned char** band, int rows, int columns,
                                        unsigned char flag);
  // Flag set: black where the mask is not zero, else the band. Flag clear
  // (negative mask): black where the mask is zero. Returns the window's bitmap.
  TBitmap* writeMaskedGray8ToImageForm(unsigned char** mask, unsigned char** band, int rows,
                                       int columns, unsigned char flag);

  // ---- Caller's-bitmap writers: an 8-bit gray picture in the bitmap passed ---------
  // The "For" variants also size that window's scroll ranges and client area.
  // Each returns the bitmap (left empty when it could not be allocated).
  TBitmap* writeGray8ToBitmap(unsigned char** band, int rows, int columns, TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageForm(unsigned char** band, int rows, int columns,
                                          TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageFormNoLog(unsigned char** band, int rows, int columns,
                                               TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageForm2(unsigned char** band, int rows, int columns,
                                           TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageForm3(unsigned char** band, int rows, int columns,
                                           TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageForm5(unsigned char** band, int rows, int columns,
                                           TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageForm6(unsigned char** band, int rows, int columns,
                                           TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForImageForm10(unsigned char** band, int rows, int columns,
                                            TBitmap* bitmap);
  TBitmap* writeGray8ToBitmapForRGBForm(unsigned char** band, int rows, int columns,
                                        TBitmap* bitmap);
};

// The drawers of the running commands, null otherwise: results, the band
// loaders' BMP and JPEG work, the colour-image display, subsets, batch runs.
extern CREATE_BMP_IMAGE* displayBmpImage;
extern CREATE_BMP_IMAGE* inputBmpImage;
extern CREATE_BMP_IMAGE* colorBmpImage;
extern CREATE_BMP_IMAGE* subsetBmpImage;
extern CREATE_BMP_IMAGE* batchBmpImage;
