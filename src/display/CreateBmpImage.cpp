/*
 * Copies 8-bit band arrays into the pictures of the image windows or into bitmaps supplied by the
 * caller. Each writer describes its destination in a Target and hands it to
 * graywriter::writeGrayBand together with a function that yields the pixel values. Small helpers
 * adjust a Target and can be nested, so the writers differ mainly in the window, the pixel format
 * and the options they combine. Plain window writers return whether the write succeeded; the
 * others return the bitmap.
 */
#include "display/CreateBmpImage.h"

#include "app/MainWindow.h"
#include "display/GrayBandWriter.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBForm.h"
#include "session/Feedback.h"

// Shared pointers, null until a command creates an object. displayColorBmpJpeg, for one, creates
// colorBmpImage, then deletes it and sets it back to null.
CREATE_BMP_IMAGE* displayBmpImage = nullptr;
CREATE_BMP_IMAGE* inputBmpImage = nullptr;
CREATE_BMP_IMAGE* colorBmpImage = nullptr;
CREATE_BMP_IMAGE* subsetBmpImage = nullptr;
CREATE_BMP_IMAGE* batchBmpImage = nullptr;

using graywriter::LogLines;
using graywriter::Target;

namespace {

TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

// A new picture in the window itself.
template <class Window>
Target windowPicture(Window* window, TPixelFormat format) {
  // Only the bitmap, window and format are set here. Progress, logging and the subset option keep
  // the defaults declared in Target unless a helper below changes them.
  Target target;
  target.bitmap = pictureOf(window->Image1);
  target.window = window;
  target.format = format;
  return target;
}

// Takes and returns the Target by value, as the next two helpers do, so calls can be nested and
// the argument of the caller stays unchanged.
Target subsetReshown(Target target) {
  target.reshowForSubset = true;
  return target;
}

Target unstepped(Target target) {
  target.stepProgress = false;
  return target;
}

Target logging(Target target, LogLines lines) {
  target.log = lines;
  return target;
}

// The caller's bitmap made 8-bit; the window, when given, sized for it.
Target callersBitmap(TBitmap* bitmap, TForm* window) {
  // The window may be null, as in writeGray8ToBitmap, when no window is to be sized.
  Target target;
  target.bitmap = bitmap;
  target.window = window;
  target.format = pf8bit;
  return target;
}

// The outer function runs per row and fetches the row pointer once; the inner one reads a column
// from it, so r = 2, c = 5 gives band[2][5]. The inner function holds its own copy of the pointer
// and stays valid after the outer one returns. The band needs at least rows row pointers, each to
// at least columns bytes.
bool writeBand(const Target& target, unsigned char** band, int rows, int columns) {
  return graywriter::writeGrayBand(target, rows, columns, [band](int r) {
    return [row = band[r]](int c) { return row[c]; };
  });
}

// Returns the bitmap whether or not the write succeeded, so the pointer tells the caller nothing
// about success.
TBitmap* writeBandInto(const Target& target, unsigned char** band, int rows, int columns) {
  writeBand(target, band, rows, columns);
  return target.bitmap;
}

}  // namespace

// Called after every row: pumps at most every 40 ms.
void CREATE_BMP_IMAGE::processMessages() { feedback().pump(); }

// ---- Window writers -------------------------------------------------------------------

bool CREATE_BMP_IMAGE::writeGray24ToImageForm(unsigned char** band, int rows, int columns) {
  // The band has one byte per pixel here too; 24-bit refers to the window's picture.
  return writeBand(windowPicture(ImageForm, pf24bit), band, rows, columns);
}

// Read from the inside out: the window's picture, marked to be reshown for a subset, with the
// progress steps switched off.
bool CREATE_BMP_IMAGE::writeGray24ToImageFormSubset(unsigned char** band, int rows, int columns) {
  return writeBand(unstepped(subsetReshown(windowPicture(ImageForm, pf24bit))), band, rows,
                   columns);
}

// Differs from the writer for ImageForm3 in its log lines as well as its window.
bool CREATE_BMP_IMAGE::writeGray24ToImageForm2(unsigned char** band, int rows, int columns) {
  return writeBand(logging(subsetReshown(windowPicture(ImageForm2, pf24bit)),
                           LogLines::copyingFirst),
                   band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray24ToImageForm3(unsigned char** band, int rows, int columns) {
  return writeBand(subsetReshown(windowPicture(ImageForm3, pf24bit)), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray24ToImageForm4(unsigned char** band, int rows, int columns) {
  return writeBand(logging(subsetReshown(windowPicture(ImageForm4, pf24bit)), LogLines::bandFour),
                   band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray24ToImageForm5(unsigned char** band, int rows, int columns) {
  return writeBand(subsetReshown(windowPicture(ImageForm5, pf24bit)), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray24ToImageForm6(unsigned char** band, int rows, int columns) {
  return writeBand(subsetReshown(windowPicture(ImageForm6, pf24bit)), band, rows, columns);
}

// Unlike the 24-bit writers for ImageForm2 to ImageForm6, the plain 8-bit ones do not ask for the
// subset reshow. The colour TIFF display calls the first three through a table of member pointers,
// so their signatures must stay alike.
bool CREATE_BMP_IMAGE::writeGray8ToImageForm(unsigned char** band, int rows, int columns) {
  return writeBand(windowPicture(ImageForm, pf8bit), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray8ToImageForm2(unsigned char** band, int rows, int columns) {
  return writeBand(windowPicture(ImageForm2, pf8bit), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray8ToImageForm3(unsigned char** band, int rows, int columns) {
  return writeBand(windowPicture(ImageForm3, pf8bit), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray8ToImageForm4(unsigned char** band, int rows, int columns) {
  return writeBand(windowPicture(ImageForm4, pf8bit), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray8ToImageForm5(unsigned char** band, int rows, int columns) {
  return writeBand(windowPicture(ImageForm5, pf8bit), band, rows, columns);
}

bool CREATE_BMP_IMAGE::writeGray8ToImageForm6(unsigned char** band, int rows, int columns) {
  return writeBand(windowPicture(ImageForm6, pf8bit), band, rows, columns);
}

// The same options as writeGray24ToImageFormSubset, with an 8-bit picture.
bool CREATE_BMP_IMAGE::writeGray8ToImageFormSubset(unsigned char** band, int rows, int columns) {
  return writeBand(unstepped(subsetReshown(windowPicture(ImageForm, pf8bit))), band, rows,
                   columns);
}

bool CREATE_BMP_IMAGE::writeGray8ToImageForm4NoProgress(unsigned char** band, int rows,
                                                        int columns) {
  return writeBand(unstepped(windowPicture(ImageForm4, pf8bit)), band, rows, columns);
}

// A nonzero flag copies the band. Zero draws its empty pixels instead: values 0, 7, 255 become
// 255, 0, 0.
TBitmap* CREATE_BMP_IMAGE::writeGray8ToImageFormOrClear(unsigned char** band, int rows,
                                                        int columns, unsigned char flag) {
  const Target target = windowPicture(ImageForm, pf8bit);
  graywriter::writeGrayBand(target, rows, columns, [band, flag](int r) {
    // The return type is spelled out because the two returns have different types, unsigned char
    // and int, and could not be deduced together.
    return [row = band[r], flag](int c) -> uint8_t {
      if (flag) return row[c];
      return row[c] == 0 ? 255 : 0;
    };
  });
  return target.bitmap;
}

// A nonzero flag blanks the marked pixels and keeps the rest; zero keeps the marked pixels and
// blanks the rest. Mask and band must both cover rows x columns.
TBitmap* CREATE_BMP_IMAGE::writeMaskedGray8ToImageForm(unsigned char** mask, unsigned char** band,
                                                       int rows, int columns, unsigned char flag) {
  const Target target = windowPicture(ImageForm, pf8bit);
  graywriter::writeGrayBand(target, rows, columns, [mask, band, flag](int r) {
    return [marks = mask[r], row = band[r], flag](int c) -> uint8_t {
      const bool marked = marks[c] != 0;
      // With flag 1, a marked pixel compares true with true and gives 0, and an unmarked one keeps
      // its band value. With flag 0 the two results change places.
      return marked == (flag != 0) ? 0 : row[c];
    };
  });
  return target.bitmap;
}

// ---- Caller's-bitmap writers ---------------------------------------------------------------

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmap(unsigned char** band, int rows, int columns,
                                              TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, nullptr), band, rows, columns);
}

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm(unsigned char** band, int rows,
                                                          int columns, TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, ImageForm), band, rows, columns);
}

// The same as writeGray8ToBitmapForImageForm, with the log lines switched off.
TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageFormNoLog(unsigned char** band, int rows,
                                                               int columns, TBitmap* bitmap) {
  return writeBandInto(logging(callersBitmap(bitmap, ImageForm), LogLines::none), band, rows,
                       columns);
}

// This writer and those for ImageForm3, 5, 6 and 10 differ from one another only in the window
// passed along with the bitmap.
TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm2(unsigned char** band, int rows,
                                                           int columns, TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, ImageForm2), band, rows, columns);
}

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm3(unsigned char** band, int rows,
                                                           int columns, TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, ImageForm3), band, rows, columns);
}

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm5(unsigned char** band, int rows,
                                                           int columns, TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, ImageForm5), band, rows, columns);
}

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm6(unsigned char** band, int rows,
                                                           int columns, TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, ImageForm6), band, rows, columns);
}

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForImageForm10(unsigned char** band, int rows,
                                                            int columns, TBitmap* bitmap) {
  return writeBandInto(callersBitmap(bitmap, ImageForm10), band, rows, columns);
}

TBitmap* CREATE_BMP_IMAGE::writeGray8ToBitmapForRGBForm(unsigned char** band, int rows,
                                                        int columns, TBitmap* bitmap) {
  // The result can be dropped, because writeBandInto returns the same bitmap that was passed in.
  writeBandInto(callersBitmap(bitmap, RGBForm), band, rows, columns);
  ImageForm10->Image1->Refresh();
  return bitmap;
}
