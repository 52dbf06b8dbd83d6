// File | Save RGB Image | png and File | Save Grayscale Image | png.
#include <cstdint>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm4.h"
#include "raster/tiff/SampleConversion.h"
#include "writers/BitmapRowReader.h"
#include "writers/PngFileWriter.h"
#include "writers/RgbScratchPlanes.h"
#include "writers/SaveFeedback.h"
#include "writers/SaveCommandAvailability.h"
#include "writers/ShownImages.h"

namespace {

constexpr int pngGray = 0, pngRgb = 2;

// A picture's rows as PNG rows: gray bytes, or blue, green, red.
void savePicture(const TBitmap* bitmap, const std::string& fileName, int colorType, bool pump) {
  if (!bitmap || bitmap->Empty()) {
    reportNothingToSave();
    return;
  }
  const BitmapRowReader reader(*bitmap);
  const int width = reader.width();
  std::vector<uint8_t> row(size_t(width) * (colorType == pngRgb ? 3 : 1));
  const PngWriteResult result = writePngFile(fileName, width, reader.height(), colorType,
                                             [&](int r) {
                                               if (colorType == pngRgb)
                                                 reader.bgrRow(r, row.data(), width);
                                               else
                                                 reader.componentRow(r, 2, row.data(), width);
                                               return row.data();
                                             },
                                             pump);
  if (result == PngWriteResult::openFailed) Refuse("Could not open output file");
}

}  // namespace

void TMainWindow::png1Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "PNG|*.png";
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string fileName = SaveDialog1->FileName;
  saveLog(fileName);
  if (getZoomFactor() > 0) copyColorZoomBitmapBack();
  // An analyzer result is saved as its window shows it.
  if (spectralResultShown || panImageDisplayed()) {
    const TBitmap* picture = spectralResultShown ? analyzerShownBitmap() : rgbWindowBitmap();
    savePicture(picture, fileName, pngRgb, true);
    return;
  }
  // The result lives only in the scratch planes, consumed once the file is written.
  const int rows = currentRows, columns = currentColumns;
  RgbScratchPlanes planes;
  if (!planes.open(rows, columns)) {
    reportNothingToSave();
    return;
  }
  const size_t width = static_cast<size_t>(columns);
  std::vector<uint8_t> red(width), green(width), blue(width), row(3 * width);
  const PngWriteResult result = writePngFile(fileName, columns, rows, pngRgb, [&](int r) -> const uint8_t* {
    if (!planes.readRow(r, red.data(), green.data(), blue.data())) return nullptr;
    tiff_samples::joinThreeSamples(blue.data(), green.data(), red.data(), int64_t(width), row.data());
    return row.data();
  }, true);
  planes.close();
  if (result == PngWriteResult::openFailed) Refuse("Could not open output file.");
  if (result == PngWriteResult::written) RgbScratchPlanes::removeSaved();
}

void TMainWindow::png2Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "PNG|*.png";
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string fileName = SaveDialog1->FileName;
  saveLog(fileName);
  if (getZoomFactor() > 0) copyZoomBitmapBack();
  // 8-bit band pictures, else TImageForm's picture. A gray picture gives a
  // gray file, whichever way it is held (a zoom puts 24-bit gray back).
  const bool grayBand = use8BitDisplayBitmaps && (grayscaleResultWindow == 4 || grayscaleResultWindow == 1);
  const TBitmap* bitmap = pictureBitmap(grayPictureWindow(*this));
  if (bitmap && !grayBand) currentColumns = bitmap->Width();
  const bool gray = grayBand || (bitmap && !bitmap->Empty() && BitmapRowReader(*bitmap).gray());
  savePicture(bitmap, fileName, gray ? pngGray : pngRgb, false);
  use8BitDisplayBitmaps = false;
}
