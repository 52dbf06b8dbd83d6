#include "writers/SaveCommandAvailability.h"

#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "vcl/Vcl.h"
#include "writers/ShownImages.h"

TForm* grayPictureWindow(const TMainWindow& w) {
  if (w.use8BitDisplayBitmaps && w.grayscaleResultWindow == 4) return ImageForm4;
  return ImageForm;
}

// As the GeoTIFF save picks its pixels: a float band, 16-bit planes, a
// registered pair, 16-bit data and a large file's bands come from memory,
// anything else from the windows.
bool grayGeoTiffWritesPictures(const TMainWindow& w) {
  return !w.floatElevationShown && !w.panSizedResultShown && !w.gcpRegistrationResultShown &&
         w.dataBitDepth <= 8 && !(w.grayscaleCheck->Checked() && w.largeFileOpened);
}

void withdrawSavesOfEmptyPictures(TMainWindow& w) {
  const auto gone = [](const TBitmap* picture) { return !picture || picture->Empty(); };
  const bool threeFiles = w.grayscaleCheck->Checked();
  // The band files: the band window's, or the first three band windows'.
  const bool bandFilesGone =
      gone(pictureBitmap(ImageForm)) ||
      (threeFiles && (gone(pictureBitmap(ImageForm2)) || gone(pictureBitmap(ImageForm3))));
  const bool sourceGone = gone(bandSourceBitmap(w.grayscaleResultWindow));
  const bool geoTiffPictures = grayGeoTiffWritesPictures(w);
  std::vector<const char*> items;
  if (bandFilesGone) items.insert(items.end(), {"bmp3", "bmp2", "jpg31"});
  if (bandFilesGone && geoTiffPictures && !w.pan16BitResultHeld) items.push_back("GeoTiff3");
  if (gone(pictureBitmap(grayPictureWindow(w)))) items.insert(items.end(), {"jpg1", "png2"});
  if (sourceGone) items.push_back("Savefp32");
  // A registered pair is the first two band windows; the GeoCover bands
  // come from the colour window.
  const bool pairGone = gone(pictureBitmap(ImageForm)) || gone(pictureBitmap(ImageForm2));
  const bool geoTiffGone = threeFiles                  ? bandFilesGone
                           : w.registrationResultShown ? pairGone
                           : w.geocoverDecomposed      ? false
                                                       : sourceGone;
  if (geoTiffPictures && geoTiffGone) items.push_back("GeoTiff1");
  for (const char* item : items) w.findMenuItem(item)->setEnabled(false);
}
