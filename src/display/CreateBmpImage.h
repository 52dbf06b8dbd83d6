#pragma once
// The drawer: turns band arrays into the pictures of the image windows. A
// command makes one with new, calls one writer (rarely a few) and deletes it.
// All gray writers are one row loop (writeGrayBand) told the target window,
// the pixel format, the log lines, the progress stepping and the end step;
// the named writers below only choose those.
#include <cstdint>
#include <string>

class AllocationManager;
class TBitmap;
class TImage;

// A BMP (".bmp"/".BMP") or JPEG file decoded into the image's picture; false
// when it is not a readable picture.
bool decodePictureFile(TImage* image, const std::string& path, const std::string& extension);
class TImageForm;
class TImageForm2;
class TImageForm3;
class TImageForm4;

class CREATE_BMP_IMAGE {
 public:
  // Kept for the band extraction, thumbnails and colour balance.
  AllocationManager* allocationManager = nullptr;
  int width = 0;
  int height = 0;
  const unsigned char* scanLine = nullptr;
  unsigned char** colorBalanceRows = nullptr;  // the unadjusted chip, 3 bytes a pixel
  int colorBalanceBufferRows = 0;              // its size, whatever the chip is now
  int colorBalanceBufferColumns = 0;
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

  // ---- Pictures: BMP and JPEG files into the windows, bands copied back out -------
  // ".bmp" and ".BMP" load as BMP, every other extension as JPEG. Each loader
  // returns 1, or 0 after showing its message.
  int loadBmpJpegIntoImageForm(TImageForm* window, const std::string& path,
                               const std::string& extension);
  int loadBmpJpegIntoImageForm2(TImageForm2* window, const std::string& path,
                                const std::string& extension);
  int loadBmpJpegIntoImageForm3(TImageForm3* window, const std::string& path,
                                const std::string& extension);
  int loadBmpJpegIntoImageForm4(TImageForm4* window, const std::string& path,
                                const std::string& extension);
  int loadBmpJpegIntoImageForm5(const std::string& path, const std::string& extension);
  int loadBmpJpegIntoImageForm6(const std::string& path, const std::string& extension);
  // The picture into the RGB window; with split also its blue, green and red
  // planes into ImageForm, ImageForm2 and ImageForm3 as gray-palette pictures.
  int loadColorBmpJpegIntoRGBForm(const std::string& path, const std::string& extension,
                                  bool split);
  // The red bytes of the window's picture as a new array ([x][y], or [y][x]
  // for the row-major one); width and height keep the picture's size, and the
  // window is closed and emptied.
  unsigned char** extractBandFromImageForm();
  unsigned char** extractRowMajorBandFromImageForm();
  unsigned char** extractBandFromImageForm2();
  unsigned char** extractBandFromImageForm3();
  unsigned char** extractBandFromImageForm4();
  unsigned char** extractBandFromImageForm5();
  unsigned char** extractBandFromImageForm6();
  // rows x cols pixels from (firstRow, firstColumn) of ImageForm's picture
  // into the caller's array; the window is closed and emptied.
  unsigned char** extractRedWindowFromImageForm(unsigned char** array, int rows, int cols,
                                                int firstRow, int firstColumn);
  unsigned char** extractWindowFromImageForm8(unsigned char** array, int rows, int cols,
                                              int firstRow, int firstColumn);
  unsigned char** extractWindowFromImageForm8NoCheck(unsigned char** array, int rows, int cols,
                                                     int firstRow, int firstColumn);
  // One channel of a window's picture into the caller's row-major arrays.
  unsigned char** copyBlueFromRGBForm(unsigned char** array, int rows, int cols);
  unsigned char** copyGreenFromRGBForm(unsigned char** array, int rows, int cols);
  unsigned char** copyRedFromRGBForm(unsigned char** array, int rows, int cols);
  void copyChannelsFromThumbnail(unsigned char** blue, unsigned char** green,
                                 unsigned char** red, int rows, int cols);
  unsigned char** copyBandFromImageForm2(unsigned char** array, int rows, int cols);

  // ---- Colour pictures: three planes into a 24-bit picture -----------------------
  // Byte 0 (blue) from the first plane, 1 from the second, 2 from the third.
  // Each returns false, with a message and nothing drawn, when the picture
  // cannot be allocated or a file cannot be opened.
  bool writeRgb24ToRGBForm(unsigned char** first, unsigned char** second,
                           unsigned char** third, int rows, int cols);
  bool writeRgb24ToRGBFormLogged(unsigned char** first, unsigned char** second,
                                 unsigned char** third, int rows, int cols);
  bool writeRgb24ToForm44Image1(unsigned char** first, unsigned char** second,
                                unsigned char** third, int rows, int cols);
  bool writeRgb24ToForm44Image2(unsigned char** first, unsigned char** second,
                                unsigned char** third, int rows, int cols);
  // Natural-colour composites by band type under the options dialog's sliders;
  // types 2 and 3 leave the drawn blue, green and red planes in the arrays.
  bool writeBandType2Composite(unsigned char** first, unsigned char** second,
                               unsigned char** third, int rows, int cols);
  bool writeBandType3Composite(unsigned char** first, unsigned char** second,
                               unsigned char** third, int rows, int cols);
  bool writeBandType4Composite(unsigned char** first, unsigned char** second,
                               unsigned char** third, int rows, int cols);
  bool writeBandType4CompositeFromFiles(const std::string& firstPath,
                                        const std::string& secondPath,
                                        const std::string& thirdPath, int rows, int cols);
  // Gray, and pure red where the mask is exactly 1.
  bool writeGrayWithRedMaskToRGBForm(unsigned char** gray, unsigned char** mask, int rows,
                                     int cols);
  bool writeGrayWithRedMaskToForm44(unsigned char** gray, unsigned char** mask, int rows,
                                    int cols);
  bool writeGray8ToForm44Image2(unsigned char** band, int rows, int cols);
  bool writeGray8ToForm44Image3(unsigned char** band, int rows, int cols);
  // From raw scratch files of rows records: bytes, two-byte samples (first
  // byte shown), one gray file.
  bool writeRgb24FromFilesToRGBForm(const std::string& bluePath, const std::string& greenPath,
                                    const std::string& redPath, int rows, int cols);
  bool writeRgb24FromFilesToRGBFormByRow(const std::string& bluePath,
                                         const std::string& greenPath,
                                         const std::string& redPath, int rows, int cols);
  bool writeGray24FromFileToImageForm(const std::string& path, int rows, int cols);
  // A 24-bit picture of width x height in the window's bitmap for the PNG
  // readers, which fill it themselves. False (message shown) when too large.
  bool prepareRGBFormBitmap(TBitmap* bitmap, int width, int height);
  bool prepareImageFormBitmap(TBitmap* bitmap, int width, int height);

  // ---- Thumbnails and colour-balance chips ---------------------------------------
  void makeThumbnailFromRGBForm();
  void makeThumbnailFromImageForm();
  void makeThumbnailFromBands(unsigned char** blue, unsigned char** green, unsigned char** red,
                              int rows, int cols);
  // Three planes of the thumbnail's current size into its picture.
  void writeRgb24ToThumbnail(unsigned char** blue, unsigned char** green, unsigned char** red);

  // Chips of at most 256 x 256 cut from the RGB window's picture into the
  // colour balance form. The base chip is cut around the centre asked for
  // (held 128 inside the picture); the adjust chip repeats that window.
  void copyColorBalanceBaseImage(int centreRow, int centreColumn);
  void copyColorBalanceAdjustImage();
  // The buffer keeps the unadjusted chip from which every preview is made.
  void saveColorBalanceAdjustImage();
  void saveColorBalanceBaseImage();
  void freeColorBalanceBuffer();
  // The adjust chip: the buffer plus the offsets, each byte held to 0..255.
  void applyColorBalanceOffsets(int blue, int green, int red);
  // The whole RGB picture: the same, but a byte that is 0 stays 0.
  void applyColorBalanceToRGBForm(int blue, int green, int red);

  // ---- Flip north-south and half turn, in place, of a window's picture -----------
  void flipNorthSouthImageForm24();
  void rotate180ImageForm24();
  void flipNorthSouthImageForm8();
  void rotate180ImageForm8();
  void flipNorthSouthRGBForm();
  void rotate180RGBForm();
  void flipNorthSouthThumbnail();
  void rotate180Thumbnail();
};

// The drawers of the running commands, null otherwise: results, the band
// loaders' BMP and JPEG work, the colour-image display, subsets, batch runs.
extern CREATE_BMP_IMAGE* displayBmpImage;
extern CREATE_BMP_IMAGE* inputBmpImage;
extern CREATE_BMP_IMAGE* colorBmpImage;
extern CREATE_BMP_IMAGE* subsetBmpImage;
extern CREATE_BMP_IMAGE* batchBmpImage;
