// File | Save Grayscale Image | jpg and File | Save RGB Image | jpg: small
// pictures through the JPEG image object, large ones through libjpeg from one
// buffer of the whole image.
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/RGBForm.h"
#include "enhance/GammaForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "raster/tiff/SampleConversion.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "writers/BitmapRowReader.h"
#include "writers/JpegSizeWarningForm.h"
#include "writers/JpegFileWriter.h"
#include "writers/OutputFile.h"
#include "writers/RgbScratchPlanes.h"
#include "writers/SaveFeedback.h"
#include "writers/PictureSaves.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SaveFileNames.h"
#include "writers/SessionMemory.h"
#include "writers/SaveCommandAvailability.h"
#include "writers/ShownImages.h"

// A picture through the JPEG image object; quality 0 keeps the object's default.
bool saveWithJpegImage(const TBitmap* bitmap, const std::string& fileName, int quality) {
  if (!bitmap || bitmap->Empty()) {
    reportNothingToSave();
    return false;
  }
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  if (quality > 0) jpeg.CompressionQuality = quality;
  OutputFile file;
  if (file.open(fileName) && jpeg.SaveToStream(file.stream()) && file.finish()) return true;
  // Nothing of it is left by the time the person reads why.
  file.discard();
  if (!file.failureShown())
    reportRefusal("could not write output file",
                  "The JPEG file could not be written (check the folder and the free disk "
                  "space).  No file was written.");
  return false;
}

namespace {

// The output file of the large model; a file that cannot be created ends the save.
bool openLargeModelFile(OutputFile& file, const std::string& fileName) {
  if (file.open(fileName)) return true;
  if (file.refusedAsInput()) return false;
  std::printf("could not open file\n");
  reportOpenFailure("could not open file");
  return false;
}

// The buffer of the whole image, or an empty one after the memory message.
bool allocateImage(std::vector<uint8_t>& image, size_t bytes, OutputFile& file) {
  try {
    image.resize(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    file.discard();
    reportRefusal("could not allocate the image buffer",
                  "Processing error.  Memory resources may have been exceeded.");
    return false;
  }
}

void finishLargeModel(const std::string& fileName) {
  saveLog(fileName);
  saveLog("Done");
  saveLog(" ");
}

// The large grayscale model: the result window's picture, one component a
// pixel when the session draws 8-bit band pictures, else three equal ones.
void saveGrayJpegLarge(TMainWindow& w, const std::string& fileName) {
  OutputFile file;
  if (!openLargeModelFile(file, fileName)) return;
  const bool eightBit = w.use8BitDisplayBitmaps;
  const TBitmap* bitmap = pictureBitmap(grayPictureWindow(w));
  if (!bitmap || bitmap->Empty()) {
    file.discard();
    reportNothingToSave();
    return;
  }
  const BitmapRowReader reader(*bitmap);
  const int rows = reader.height(), columns = reader.width();
  if (eightBit) w.currentColumns = columns;
  const int components = eightBit ? 1 : 3;
  std::vector<uint8_t> image;
  if (!allocateImage(image, size_t(rows) * size_t(columns) * size_t(components), file)) return;
  {
    RowProgress progress(rows);
    std::vector<uint8_t> gray(static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r) {
      reader.componentRow(r, 2, gray.data(), columns);
      uint8_t* out = image.data() + size_t(r) * size_t(columns) * size_t(components);
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < components; ++k) out[x * components + k] = gray[size_t(x)];
      progress.stepAndPump();
    }
  }
  if (!compressJpeg(file, image.data(), columns, rows, components, 100)) return;
  // The 24-bit picture's window closes, but the picture stays: the other
  // save items, still offered, write what was shown.
  if (!eightBit) ImageForm->Close();
  finishLargeModel(fileName);
}

// The small RGB model: the picture of a window through the JPEG image object.
void saveRgbJpegSmall(TMainWindow& w, TForm* sourceWindow, const TBitmap* bitmap) {
  w.SaveDialog1->Filter = "JPEG|*.jpg";
  logFreeMemory();
  // Four bytes a pixel against an eighth of the free memory: beyond it the
  // person decides whether to go on.
  const double pixels = bitmap ? double(bitmap->Width()) * double(bitmap->Height()) : 0;
  if (4 * pixels > double(w.freeMemoryKb) * 1024.0 / 8) {
    // Only "Proceed" goes on: "Abort Save", Escape and the close box end the save.
    if (Form19->ShowModal() != mrOk || !Form19->getProceed()) return EndCommandEarly();
  }
  if (!chooseResultFile(*w.SaveDialog1)) return;
  w.lastSaveFileName = w.SaveDialog1->FileName;
  closeAndEmptyWindows({ImageForm, ImageForm2, ImageForm3});
  Application->setCursor(crHourGlass);
  bool written = false;
  try {
    written = saveWithJpegImage(bitmap, w.lastSaveFileName, 100);
  } catch (...) {
    w.closeBandWindows();
    withdrawSavesOfEmptyPictures(w);
    if (sourceWindow) sourceWindow->BringToFront();
    throw;
  }
  w.closeBandWindows();
  withdrawSavesOfEmptyPictures(w);
  if (sourceWindow) sourceWindow->BringToFront();
  if (written) saveLog(w.lastSaveFileName);
  Application->setCursor(crDefault);
}

// The large RGB model: the RGB scratch planes, consumed once the file is written.
void saveRgbJpegLarge(TMainWindow& w) {
  if (!chooseResultFile(*w.SaveDialog1)) return;
  const std::string fileName = w.SaveDialog1->FileName;
  const int rows = w.currentRows, columns = w.currentColumns;
  OutputFile file;
  if (!openLargeModelFile(file, fileName)) return;
  RgbScratchPlanes planes;
  if (!planes.open(rows, columns)) {
    file.discard();
    reportNothingToSave();
    return;
  }
  std::vector<uint8_t> image;
  if (!allocateImage(image, size_t(rows) * size_t(columns) * 3, file)) return;
  saveLog("Recovering data from scratch files");
  saveLog(" ");
  {
    RowProgress progress(rows);
    const size_t width = static_cast<size_t>(columns);
    std::vector<uint8_t> red(width), green(width), blue(width);
    for (int r = 0; r < rows; ++r) {
      if (!planes.readRow(r, red.data(), green.data(), blue.data())) {
        file.discard();
        reportReadFailure();
        return;
      }
      uint8_t* out = image.data() + size_t(r) * width * 3;
      tiff_samples::joinThreeSamples(red.data(), green.data(), blue.data(), int64_t(width), out);
      progress.stepAndPump();
    }
  }
  planes.close();
  if (!compressJpeg(file, image.data(), columns, rows, 3, 100)) return;
  finishLargeModel(fileName);
  RgbScratchPlanes::removeSaved();
  for (TTrackBar* bar : {gammaForm->blueChannelTrackBar, gammaForm->greenChannelTrackBar,
                         gammaForm->redChannelTrackBar})
    bar->setPosition(10);
  gammaForm->lockChannels->Show();
  gammaForm->lockChannels->setChecked(true);
}

}  // namespace

void TMainWindow::jpg1Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "JPEG|*.jpg";
  logFreeMemory();
  if (getZoomFactor() > 0) copyZoomBitmapBack();
  const bool smallModel = int64_t(currentRows) * currentColumns < inMemoryPixelLimit;
  saveLog(smallModel ? "Small JPEG model" : "Large JPEG model");
  saveLog(" ");
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string chosen = SaveDialog1->FileName;
  if (!smallModel) {
    saveGrayJpegLarge(*this, chosen);
  } else if (grayscaleCheck->Checked()) {
    if (replacingConfirmed(bandFileNames(chosen, {"1.jpg", "2.jpg", "3.jpg"}))) {
      saveLog("three files");
      Application->setCursor(crHourGlass);
      const std::pair<TForm*, const char*> files[] = {
          {ImageForm, "1.jpg"}, {ImageForm2, "2.jpg"}, {ImageForm3, "3.jpg"}};
      for (const auto& [window, suffix] : files) {
        const std::string name = bandFileName(chosen, suffix);
        if (saveWithJpegImage(pictureBitmap(window), name, 0)) saveLog(name);
      }
    }
  } else if (saveWithJpegImage(pictureBitmap(ImageForm), chosen, 0)) {
    saveLog(chosen);
  }
  Application->setCursor(crDefault);
  findMenuItem("computeNDVI")->setEnabled(false);
  use8BitDisplayBitmaps = false;
}

void TMainWindow::jpg2Click(TObject* /*Sender*/) {
  // Before the size warning, which weighs the picture to be saved.
  if (getZoomFactor() > 0) copyColorZoomBitmapBack();
  const bool smallModel =
      panImageDisplayed() || int64_t(inMemoryPixelLimit) >= int64_t(currentRows) * currentColumns;
  if (smallModel && !plotWindowShown && !spectralResultShown)
    saveRgbJpegSmall(*this, RGBForm, rgbWindowBitmap());
  else if (plotWindowShown)
    saveRgbJpegSmall(*this, xyScatterPlotForm, pictureBitmap(xyScatterPlotForm));
  else if (spectralResultShown)
    saveRgbJpegSmall(*this, Form44, analyzerShownBitmap());
  else
    saveRgbJpegLarge(*this);
}
