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
  if (photometric == 2 && !rgbSaveFromPicture(source)) return writeScratchPlanesRgb();
  const TBitmap* bitmap = savedPicture(photometric, source);
  if (!bitmap) {
    if (photometric == 1) saveLog("Unrecognized ImageForm case.");
    return fail(reportNothingToSave);
  }
  if (photometric == 1) return writeBitmapComponent(*bitmap, bandSourceComponent(source));
  return writeBitmapRgb(*bitmap);
}
