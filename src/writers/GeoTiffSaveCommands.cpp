// File | Save Grayscale Image | GeoTiff and | Save fp32 as 8Bit GeoTiff, and
// File | Save RGB Image | GeoTiff.
#include <functional>
#include <string>
#include <vector>

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "geometry/RegistrationForm.h"
#include "writers/SaveFeedback.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SaveFileNames.h"

void TMainWindow::GeoTiff1Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "TIFF|*.tif";
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string chosen = SaveDialog1->FileName;
  if (getZoomFactor() > 0) copyZoomBitmapBack();
  const int savedPhotometric = photometric;
  // Each file is written on its own; the name is logged once it is there.
  auto save = [&](const std::string& suffix, int source) {
    const std::string name = bandFileName(chosen, suffix);
    if (saveBandGeoTiff("", name, source)) saveLog(name);
  };
  // A save of several gray files, logged as a group, under the hourglass.
  // Files already there are replaced only when the person agrees.
  auto several = [&](const char* count, const std::vector<std::string>& suffixes,
                     const std::function<void()>& files) {
    if (!replacingConfirmed(bandFileNames(chosen, suffixes))) return;
    photometric = 1;
    saveLog(count);
    Application->setCursor(crHourGlass);
    files();
    photometric = savedPhotometric;
  };
  if (grayscaleCheck->Checked()) {
    several("three files", {"2.tif", "3.tif", "1.tif"}, [&] {
      const struct {
        const char* suffix;
        int band;
        unsigned char** TMainWindow::*rows;
      } bands[] = {{"2.tif", 2, &TMainWindow::bandSlot2Bytes},
                   {"3.tif", 3, &TMainWindow::bandSlot3Bytes},
                   {"1.tif", 1, &TMainWindow::bandSlot1Bytes}};
      for (const auto& band : bands) {
        if (!largeFileOpened) {
          save(band.suffix, band.band);
          continue;
        }
        // The bands of a large colour file, kept in the session for this save.
        const std::string name = bandFileName(chosen, band.suffix);
        if (saveRowsGeoTiff8(this->*band.rows, "", band.band, name)) saveLog(name);
        if (this->*band.rows) releaseRows(this->*band.rows, currentRows);
      }
      // The bands are given back, and no window shows them.
      if (largeFileOpened) findMenuItem("GeoTiff1")->setEnabled(false);
    });
  } else if (registrationResultShown) {
    several("two files", {"2.tif", "1.tif"}, [&] {
      const int slot1Rows = bandSlot1Rows, slot1Columns = bandSlot1Columns;
      bandSlot1Rows = bandSlot2Rows;
      bandSlot1Columns = bandSlot2Columns;
      save("2.tif", 2);
      bandSlot1Rows = slot1Rows;
      bandSlot1Columns = slot1Columns;
      save("1.tif", 1);
    });
  } else if (gcpRegistrationResultShown) {
    several("two files", {"2.tif", "1.tif"}, [&] {
      // Both files at the pair's common size, which the session keeps.
      dataBitDepth = 16;
      bandSlot1Rows = Form31->getCommonRows();
      bandSlot1Columns = Form31->getCommonColumns();
      save("2.tif", 2);
      save("1.tif", 1);
    });
  } else if (geocoverDecomposed) {
    several("three files", {"4.tif", "7.tif", "2.tif"}, [&] {
      save("4.tif", 8);
      save("7.tif", 9);
      save("2.tif", 7);
      Application->setCursor(crDefault);
    });
  } else {
    saveLog(chosen);
    photometric = 1;
    saveBandGeoTiff("", chosen, grayscaleResultWindow);
    photometric = savedPhotometric;
    grayscaleResultWindow = 1;
    oneBandSubsetActive = false;
  }
  Application->setCursor(crDefault);
  ImageForm->setSubsetRows(0);
  largeFileOpened = false;
}

void TMainWindow::Savefp32Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "TIFF|*.tif";
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string chosen = SaveDialog1->FileName;
  if (getZoomFactor() > 0) copyZoomBitmapBack();
  saveLog(chosen);
  const int savedPhotometric = photometric;
  photometric = 1;
  // The 8-bit display image, not the float band. The float band stays
  // marked as shown, so that Close still frees it.
  const bool floatShown = floatElevationShown;
  const int probedBits = bitsPerSample;
  floatElevationShown = false;
  saveBandGeoTiff("", chosen, grayscaleResultWindow);
  floatElevationShown = floatShown;
  // The float band's depth stays for Normal and Flipped.
  if (floatShown) bitsPerSample = probedBits;
  photometric = savedPhotometric;
  grayscaleResultWindow = 1;
  oneBandSubsetActive = false;
  for (const char* item : {"GeoTiff1", "jpg1", "bmp3", "png2", "Savefp32"})
    findMenuItem(item)->setEnabled(false);
}

void TMainWindow::GeoTiff2Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "TIFF|*.tif";
  if (!chooseResultFile(*SaveDialog1)) return;
  if (getZoomFactor() > 0) copyColorZoomBitmapBack();
  saveLog(SaveDialog1->FileName);
  saveRgbGeoTiff(SaveDialog1->FileName);
}
