// Every input is written as a picture file of the extension the target is
// built for (PICTURE_EXTENSION) and loaded as the display commands load it:
// PNG rows through the row reader in both conversions into a picture of the
// declared size, BMP and JPEG into the band window and the colour window.
// Any crash, leak, sanitizer report, hang or process exit is a finding.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzedProgram.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/PngRowReader.h"
#include "display/RGBForm.h"
#include "session/AllocationManager.h"
#include "support/Harness.h"

namespace {

void loadPng(const std::string& path, PngRowReader::Conversion conversion) {
  PngRowReader png;
  if (png.start(path, conversion) != PngRowReader::Start::ready || !png.readable()) return;
  TBitmap picture;
  picture.setPixelFormat(png.pixelBytes() == 1 ? pf8bit : pf24bit);
  picture.setSize(png.width(), png.height());
  if (picture.Empty()) return;
  png.readRows([&](int row, const uint8_t* data) {
    if (png.pixelBytes() == 1)
      std::copy(data, data + png.width(), picture.ScanLine(row));
    else
      rgbRowToPicture(data, picture.ScanLine(row), png.width());
  });
}

void loadPicture(const uint8_t* data, size_t size) {
  const std::string extension = PICTURE_EXTENSION;
  const std::string path = writeInput(data, size, "input" + extension);
  readGuarded([&] {
    if (extension == ".png") {
      loadPng(path, PngRowReader::Conversion::grayOrRgb);
      loadPng(path, PngRowReader::Conversion::rgb);
      return;
    }
    CREATE_BMP_IMAGE drawer;
    if (drawer.loadBmpJpegIntoImageForm(ImageForm, path, extension)) {
      unsigned char** band = drawer.extractBandFromImageForm();  // a row a column
      AllocationManager().freeByteRows(band, drawer.getWidth());
    }
    // The last byte chooses whether the colour window also splits its planes.
    drawer.loadColorBmpJpegIntoRGBForm(path, extension, size > 0 && (data[size - 1] & 1));
  });
  ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  RGBForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  fuzzHarness().messages.clear();
  MainWindow->Memo1->Clear();
  pumpMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A 1 x 1 BMP: Qt's image reader sets itself up on its first picture.
  static const uint8_t warmUp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                   0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0,
                                   0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 9, 9, 9, 0};
  startFuzzedProgram([] { loadPicture(warmUp, sizeof warmUp); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loadPicture(data, size);
  return 0;
}
