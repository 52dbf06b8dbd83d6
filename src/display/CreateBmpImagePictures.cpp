// BMP and JPEG pictures into the image windows, and bands copied back out of
// the windows' pictures. The files are decoded only by the picture classes.
#include <algorithm>
#include <new>

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/BandPlanes.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/ImageWindow.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "vcl/JPEGImage.h"

namespace {

// Shared by the band loaders and the colour loader, and also handed to prepareBandPlanes for the
// split.
const char* const loadProblem =
    "There was a problem opening the BMP or JPEG file.  Check to see that this is a valid file.";

// Fetched anew from the image at each call, so no helper keeps a bitmap pointer from one call to
// the next.
TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

}  // namespace

// The extension is compared exactly, so ".Bmp" goes to the JPEG decoder. A true result means the
// bitmap has a size, which the loaders rely on when they fit their window to it.
bool decodePictureFile(TImage* image, const std::string& path, const std::string& extension) {
  try {
    TBitmap* bitmap = pictureOf(image);
    if (extension == ".bmp" || extension == ".BMP") {
      // Emptied first, so that a picture left from an earlier load cannot satisfy the Empty() test
      // below.
      bitmap->setSize(0, 0);
      return image->Picture()->LoadFromFile(path) && !bitmap->Empty();
    }
    TJPEGImage jpeg;
    // The file is read before the bitmap is cleared, so an unreadable JPEG leaves the window's
    // earlier picture in place. The BMP branch has already dropped it by the time it reads.
    if (!jpeg.LoadFromFile(path)) return false;
    bitmap->setSize(0, 0);
    jpeg.MoveTo(bitmap);
    return !bitmap->Empty();
  } catch (const std::bad_alloc&) {
    // Running out of memory while decoding is reported like an unreadable file, so callers have
    // one failure to handle.
    return false;
  }
}

namespace {

// A band window shows the picture at full size, just before its band is copied out.
int loadIntoBandWindow(TForm* window, TImage* image, const std::string& path,
                       const std::string& extension) {
  // A failed decode returns before the window is resized or raised.
  if (!decodePictureFile(image, path, extension)) {
    Refuse(loadProblem);
    return 0;
  }
  const TBitmap* bitmap = pictureOf(image);
  window->setClientHeight(bitmap->Height());
  window->setClientWidth(bitmap->Width());
  image->pictureChanged();
  window->BringToFront();
  return 1;
}

// The red byte of pixel x: a gray-palette picture holds the level itself.
uint8_t redAt(const TBitmap* bitmap, const uint8_t* line, int x) {
  // Pixels of a 24-bit line are stored blue, green, red. For x = 5 the byte is line[5] in an 8-bit
  // picture and line[17] in a 24-bit one; any format other than pf8bit is read as three bytes a
  // pixel.
  return bitmap->PixelFormat() == pf8bit ? line[x] : line[3 * x + 2];
}

// Drops the pixels for good, so callers copy out everything they need, the picture's size
// included, before calling it.
void emptyWindow(TForm* window, TImage* image) {
  window->Close();
  pictureOf(image)->setSize(0, 0);
}

// Converts the picture to 24 bits, copies its red bytes into a new array and then empties the
// window. The array is handed to the caller and has to outlive the manager that allocated it,
// which is deleted before the return.
unsigned char** extractWhole(CREATE_BMP_IMAGE& drawer, TForm* window, TImage* image,
                             bool rowMajor) {
  drawer.allocationManager = new AllocationManager;
  TBitmap* bitmap = pictureOf(image);
  // After this a gray-palette picture and a colour one are both read at 3 * x + 2, with no format
  // test per pixel.
  bitmap->setPixelFormat(pf24bit);
  // Recorded before the window is emptied; afterwards the drawer's height and width are where the
  // caller finds the array's dimensions.
  drawer.height = bitmap->Height();
  drawer.width = bitmap->Width();
  const int width = drawer.width, height = drawer.height;
  // The first count is the range of the first index. A picture 300 wide and 200 high gives 200
  // rows of 300 bytes when row-major, otherwise 300 rows of 200 bytes.
  unsigned char** band =
      rowMajor ? drawer.allocationManager->allocateByteRows(nullptr, height, width)
               : drawer.allocationManager->allocateByteRows(nullptr, width, height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* line = bitmap->constScanLine(y);
    if (rowMajor) {
      for (int x = 0; x < width; ++x) band[y][x] = line[3 * x + 2];
    } else {
      for (int x = 0; x < width; ++x) band[x][y] = line[3 * x + 2];
    }
  }
  delete drawer.allocationManager;
  drawer.allocationManager = nullptr;
  emptyWindow(window, image);
  return band;
}

// rows x cols from (firstRow, firstColumn) of the band window's picture;
// pixels outside the picture leave the array as it was.
unsigned char** extractWindow(CREATE_BMP_IMAGE& drawer, unsigned char** array, int rows, int cols,
                              int firstRow, int firstColumn) {
  TBitmap* bitmap = pictureOf(ImageForm->Image1);
  // This is the size of the whole picture, not of the window asked for, and it bounds the tests
  // below.
  drawer.height = bitmap->Height();
  drawer.width = bitmap->Width();
  for (int r = 0; r < rows; ++r) {
    const int y = firstRow + r;
    if (y >= 0 && y < drawer.height) {
      const uint8_t* line = bitmap->constScanLine(y);
      for (int c = 0; c < cols; ++c) {
        const int x = firstColumn + c;
        // The picture is not converted to 24 bits here, so redAt picks the byte by format.
        if (x >= 0 && x < drawer.width) array[r][c] = redAt(bitmap, line, x);
      }
    }
    // Called for skipped rows too, so pending window messages are handled throughout a long copy.
    drawer.processMessages();
  }
  emptyWindow(ImageForm, ImageForm->Image1);
  return array;
}

// Byte `channel` of every pixel of a 24-bit picture into the caller's rows.
unsigned char** copyChannel(TImage* image, int channel, unsigned char** array, int rows,
                            int cols) {
  TBitmap* bitmap = pictureOf(image);
  // Changes the window's own picture, which stays open and keeps the 24-bit format after the copy.
  bitmap->setPixelFormat(pf24bit);
  // The copy is cut to what the picture holds. With cols = 100 and a picture 80 wide, columns 80
  // to 99 of the array keep their old values.
  rows = std::min(rows, bitmap->Height());
  cols = std::min(cols, bitmap->Width());
  for (int y = 0; y < rows; ++y) {
    const uint8_t* line = bitmap->constScanLine(y);
    for (int x = 0; x < cols; ++x) array[y][x] = line[3 * x + channel];
  }
  return array;
}

}  // namespace

// ---- Loaders ----------------------------------------------------------------------------

int CREATE_BMP_IMAGE::loadBmpJpegIntoImageForm(TImageForm* window, const std::string& path,
                                               const std::string& extension) {
  return loadIntoBandWindow(window, window->Image1, path, extension);
}

int CREATE_BMP_IMAGE::loadBmpJpegIntoImageForm2(TImageForm2* window, const std::string& path,
                                                const std::string& extension) {
  return loadIntoBandWindow(window, window->Image1, path, extension);
}

int CREATE_BMP_IMAGE::loadBmpJpegIntoImageForm3(TImageForm3* window, const std::string& path,
                                                const std::string& extension) {
  return loadIntoBandWindow(window, window->Image1, path, extension);
}

int CREATE_BMP_IMAGE::loadBmpJpegIntoImageForm4(TImageForm4* window, const std::string& path,
                                                const std::string& extension) {
  return loadIntoBandWindow(window, window->Image1, path, extension);
}

int CREATE_BMP_IMAGE::loadBmpJpegIntoImageForm5(const std::string& path,
                                                const std::string& extension) {
  // Takes the global window instead of a parameter, so ImageForm5 must already exist.
  return loadIntoBandWindow(ImageForm5, ImageForm5->Image1, path, extension);
}

int CREATE_BMP_IMAGE::loadBmpJpegIntoImageForm6(const std::string& path,
                                                const std::string& extension) {
  return loadIntoBandWindow(ImageForm6, ImageForm6->Image1, path, extension);
}

int CREATE_BMP_IMAGE::loadColorBmpJpegIntoRGBForm(const std::string& path,
                                                  const std::string& extension, bool split) {
  if (!decodePictureFile(RGBForm->Image1, path, extension)) {
    Refuse(loadProblem);
    return 0;
  }
  TBitmap* picture = pictureOf(RGBForm->Image1);
  // The split below reads the scan lines of this picture, so a palette picture is brought to three
  // bytes a pixel first.
  picture->setPixelFormat(pf24bit);
  const int width = picture->Width(), height = picture->Height();
  // Height comes first here, while prepareBandPlanes below takes width first.
  sizeImageWindow(RGBForm, height, width);
  RGBForm->Image1->pictureChanged();
  RGBForm->BringToFront();
  picture->Modified();
  if (!split) return 1;

  TBitmap* targets[3];
  // A failure here returns 0 although the RGB window already shows the new picture, which stays
  // there.
  if (!prepareBandPlanes(width, height, loadProblem, targets)) return 0;
  for (int y = 0; y < height; ++y) splitIntoPlanes(picture->constScanLine(y), targets, y, width);
  // Marked as changed only once every row has been split, not row by row.
  for (TBitmap* bitmap : targets) bitmap->Modified();
  return 1;
}

// ---- Whole-band extractors ------------------------------------------------------------------

unsigned char** CREATE_BMP_IMAGE::extractBandFromImageForm() {
  return extractWhole(*this, ImageForm, ImageForm->Image1, false);
}

// Same copy as extractBandFromImageForm with the indexes swapped: the result is read as [y][x], so
// the two arrays are not interchangeable.
unsigned char** CREATE_BMP_IMAGE::extractRowMajorBandFromImageForm() {
  return extractWhole(*this, ImageForm, ImageForm->Image1, true);
}

unsigned char** CREATE_BMP_IMAGE::extractBandFromImageForm2() {
  return extractWhole(*this, ImageForm2, ImageForm2->Image1, false);
}

unsigned char** CREATE_BMP_IMAGE::extractBandFromImageForm3() {
  return extractWhole(*this, ImageForm3, ImageForm3->Image1, false);
}

unsigned char** CREATE_BMP_IMAGE::extractBandFromImageForm4() {
  return extractWhole(*this, ImageForm4, ImageForm4->Image1, false);
}

unsigned char** CREATE_BMP_IMAGE::extractBandFromImageForm5() {
  return extractWhole(*this, ImageForm5, ImageForm5->Image1, false);
}

unsigned char** CREATE_BMP_IMAGE::extractBandFromImageForm6() {
  return extractWhole(*this, ImageForm6, ImageForm6->Image1, false);
}

// ---- Window extractors ----------------------------------------------------------------------

unsigned char** CREATE_BMP_IMAGE::extractRedWindowFromImageForm(unsigned char** array, int rows,
                                                                int cols, int firstRow,
                                                                int firstColumn) {
  return extractWindow(*this, array, rows, cols, firstRow, firstColumn);
}

unsigned char** CREATE_BMP_IMAGE::extractWindowFromImageForm8(unsigned char** array, int rows,
                                                              int cols, int firstRow,
                                                              int firstColumn) {
  return extractWindow(*this, array, rows, cols, firstRow, firstColumn);
}

unsigned char** CREATE_BMP_IMAGE::extractWindowFromImageForm8NoCheck(unsigned char** array,
                                                                     int rows, int cols,
                                                                     int firstRow,
                                                                     int firstColumn) {
  // Goes through the same bounds tests as the other two window extractors.
  return extractWindow(*this, array, rows, cols, firstRow, firstColumn);
}

// ---- Channel copies -----------------------------------------------------------------------

unsigned char** CREATE_BMP_IMAGE::copyBlueFromRGBForm(unsigned char** array, int rows, int cols) {
  return copyChannel(RGBForm->Image1, 0, array, rows, cols);
}

unsigned char** CREATE_BMP_IMAGE::copyGreenFromRGBForm(unsigned char** array, int rows,
                                                       int cols) {
  return copyChannel(RGBForm->Image1, 1, array, rows, cols);
}

unsigned char** CREATE_BMP_IMAGE::copyRedFromRGBForm(unsigned char** array, int rows, int cols) {
  return copyChannel(RGBForm->Image1, 2, array, rows, cols);
}

void CREATE_BMP_IMAGE::copyChannelsFromThumbnail(unsigned char** blue, unsigned char** green,
                                                 unsigned char** red, int rows, int cols) {
  // Each pass clips to the thumbnail's size on its own, so the three arrays are filled over the
  // same area.
  copyChannel(thumbnailForm->Image1, 0, blue, rows, cols);
  copyChannel(thumbnailForm->Image1, 1, green, rows, cols);
  copyChannel(thumbnailForm->Image1, 2, red, rows, cols);
}

unsigned char** CREATE_BMP_IMAGE::copyBandFromImageForm2(unsigned char** array, int rows,
                                                         int cols) {
  // Unlike the extractors, this neither converts nor empties the picture, so the window can be
  // copied from again. A gray-palette picture gives its levels and a 24-bit one its red bytes.
  const TBitmap* bitmap = pictureOf(ImageForm2->Image1);
  rows = std::min(rows, bitmap->Height());
  cols = std::min(cols, bitmap->Width());
  for (int y = 0; y < rows; ++y) {
    const uint8_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < cols; ++x) array[y][x] = redAt(bitmap, line, x);
  }
  return array;
}
