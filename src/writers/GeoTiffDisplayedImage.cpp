// The GeoTIFF writer's pixels from what is shown: an image window's bitmap or
// the RGB scratch planes.
#include "vcl/Bitmap.h"
#include "writers/GeoTiffWriter.h"
#include "writers/SaveFeedback.h"
#include "writers/ShownImages.h"

bool GeoTiffWriter::writeDisplayedImage(const std::string& /*fileName*/, int photometricValue,
                                        int source) {
  if (offsetError || failed_) return false;
  if (photometricValue != photometric) return fail(reportSizeMismatch);
  if (photometric == 1) {
    const TBitmap* bitmap = bandSourceBitmap(source);
    if (!bitmap) {
      saveLog("Unrecognized ImageForm case.");
      return fail(reportNothingToSave);
    }
    return writeBitmapComponent(*bitmap, bandSourceComponent(source));
  }
  if (source == 44 || panImageDisplayed()) {
    const TBitmap* bitmap = source == 44 ? analyzerShownBitmap() : rgbWindowBitmap();
    if (!bitmap) return fail(reportNothingToSave);
    return writeBitmapRgb(*bitmap);
  }
  return writeScratchPlanesRgb();
}
