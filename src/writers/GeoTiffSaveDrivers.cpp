// The GeoTIFF save drivers: what is shown, with the session's georeference,
// handed to a fresh GeoTiffWriter.
#include <functional>

#include "app/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "gapfill/Form31.h"
#include "writers/GeoTiffWriter.h"
#include "writers/SaveFeedback.h"

namespace {

// The factor by which a pan-sized result divides the pixel scale, or 0. The
// flag belongs to the result shown: saving it again gives the same file.
double panRatioFactor(const TMainWindow& w) {
  // The first flag set decides. A result with doubled resolution turns a pixel scale of 30 into
  // 15; callers take 0 as "no ratio" and leave the scale alone.
  if (w.panResultDoubled) return 0.5;
  if (w.panResultTripled) return 1.0 / 3.0;
  if (w.panResultQuadrupled) return 0.25;
  if (w.panResultSextupled) return 1.0 / 6.0;
  return 0;
}

// Tie point, tie-point array, matrix and GeoKeys of the session. With
// matrixCorners the matrix takes the upper-left corner as its translation.
void giveGeoreference(GeoTiffWriter& writer, TMainWindow& w, double scaleX, double scaleY,
                      double scaleZ, bool withMatrix, bool matrixCorners) {
  writer.setPixelScaleX(scaleX);
  writer.setPixelScaleY(scaleY);
  writer.setPixelScaleZ(scaleZ);
  writer.setTiepointI(w.tiePointI);
  writer.setTiepointJ(w.tiePointJ);
  writer.setTiepointK(0);
  writer.setTiepointX(w.upperLeftX);
  writer.setTiepointY(w.upperLeftY);
  writer.setTiepointZ(0);
  writer.setTiepointArray(w.tiePoints);
  // Without an array the count is forced to 0, so the writer is not told of tie points that do not
  // exist.
  writer.setTiepointCount(w.tiePoints ? w.tiePointCount : 0);
  if (withMatrix && w.modelTransformationHeld && w.modelTransformation) {
    // In a row-by-row 4 x 4 matrix, elements 3 and 7 are the x and y translations, hence the need
    // for at least 8 values. They are set in the session's own array, so the change outlasts this
    // save.
    if (matrixCorners && w.modelTransformationCount >= 8) {
      w.modelTransformation[3] = w.upperLeftX;
      w.modelTransformation[7] = w.upperLeftY;
    }
    writer.setTransformationArray(w.modelTransformation);
    writer.setTransformationCount(w.modelTransformationCount);
    writer.setTransformationFlag(true);
  }
  writer.setGeoKeyBuffer(w.geoKeyBuffer);
  writer.setGeoKeyByteCount(w.geoKeyBuffer ? w.geoKeyBufferSize : 0);
}

// Steps 3 to 9 of the writer's calling order, with the pixels last.
bool writeFile(GeoTiffWriter& writer, const std::string& fileName, int photometric, int bits,
               const std::function<bool(GeoTiffWriter&)>& pixels) {
  // The order matters: the file is opened first, and the sample size is set before the layout is
  // computed from it. The chain stops at the first step that fails, so the pixels are written only
  // behind a complete directory and its tag data.
  if (!writer.openOutputFile(fileName)) return false;
  writer.setBitsPerSample(bits);
  return writer.computeLayout(photometric) && writer.buildDirectory(fileName, photometric) &&
         writer.writeDirectory(fileName) && writer.writeTagData() && pixels(writer);
}

}  // namespace

// Works in two stages: the branches below settle the size, the sample size and a function that
// writes the pixels, then one common tail makes the writer and runs that function. The order of
// the branches is the order of precedence: float elevation, pan-sized result, registered pair,
// 8-bit display, 16-bit arrays.
bool TMainWindow::saveBandGeoTiff(const std::string& scratchFileName, const std::string& fileName,
                                  int source) {
  if (!floatElevationShown && dataBitDepth <= 8) bitsPerSample = 8;

  // What the pixels are, and so the file's size and sample size.
  int rows = bandSlot1Rows, columns = bandSlot1Columns, bits = 8;
  // Band 4 and pan-sized results have the size of slot 4. The float and registered-pair branches
  // below set their own size over this one.
  if (source == 4 || panSizedResultShown) rows = bandSlot4Rows, columns = bandSlot4Columns;
  // A band array is one band, whatever colour result the session showed last.
  int filePhotometric = 1;
  uint16_t** words = nullptr;
  std::function<void()> releaseAfterWrite;
  // The functions stored here capture locals by reference. That holds because writeFile calls them
  // before this method returns.
  std::function<bool(GeoTiffWriter&)> pixels;
  if (floatElevationShown) {
    rows = currentRows, columns = currentColumns, bits = 32;
    pixels = [&](GeoTiffWriter& w) {
      return w.writeIntRows32(fileName, elevationValues, rows, columns);
    };
  } else if (panSizedResultShown) {
    bits = 16;
    pixels = [&](GeoTiffWriter& w) {
      return w.copyScratchFile16(scratchFileName, fileName, rows, columns);
    };
  } else if (gcpRegistrationResultShown) {
    // The registered pair, on the common grid the save has given slot 1.
    rows = bandSlot1Rows, columns = bandSlot1Columns, bits = 16;
    words = source == 1   ? Form31->getFirstBand16()
            : source == 2 ? Form31->getSecondBand16()
                          : nullptr;
    if (!words) {
      reportNothingToSave();
      return false;
    }
    pixels = [&](GeoTiffWriter& w) { return w.writeRows16(words, fileName); };
  } else if (dataBitDepth <= 8) {
    // Photometric 0 is written as 1, other values stay. The same variable goes to computeLayout
    // and to writeDisplayedImage, which fails when its value differs from the writer's.
    filePhotometric = photometric == 0 ? 1 : photometric;
    pixels = [&](GeoTiffWriter& w) {
      return w.writeDisplayedImage(fileName, filePhotometric, source);
    };
  } else {
    // Each held array or subset copy is written once and then released.
    bits = 16;
    // Entry 0 only fills the place, so that the source number 1 to 3 is the index.
    uint16_t** const subsetCopies[4] = {nullptr, ImageForm->getSubset16Band1(),
                                        ImageForm->getSubset16Band2(),
                                        ImageForm->getSubset16Band3()};
    // For source 1 a subset copy comes before the slot's full array. Elevation words are written
    // without a release, so they remain for further saves.
    if (source == 1 && ImageForm->getSubsetRows() > 0 && subsetCopies[1]) {
      words = subsetCopies[1];
      releaseAfterWrite = [] { ImageForm->freeSubset16Band1(); };
    } else if (source == 1 && demWordsHeld) {
      words = bandSlot1Words;
    } else if (source == 1 && ownsSlot1Words && bandSlot1Words) {
      words = bandSlot1Words;
      // Runs after the file is written and reads the row count only then, so bandSlot1Rows must
      // still match the array. Clearing the flag keeps a later save from choosing the released
      // array.
      releaseAfterWrite = [this] {
        releaseRows(bandSlot1Words, bandSlot1Rows);
        ownsSlot1Words = false;
      };
    } else if (source == 2 || source == 3) {
      // A reference to the session's own pointer, not a copy, so the release below acts on the
      // member itself.
      uint16_t**& held = source == 2 ? bandSlot2Words : bandSlot3Words;
      if (held) {
        words = held;
        releaseAfterWrite = [this, &held] { releaseRows(held, bandSlot1Rows); };
      } else if (subsetCopies[source]) {
        words = subsetCopies[source];
        releaseAfterWrite = [source] {
          if (source == 2)
            ImageForm->freeSubset16Band2();
          else
            ImageForm->freeSubset16Band3();
        };
      }
    }
    // Also reached for a source outside 1 to 3. Nothing has been created yet, so returning here
    // leaves no writer and no file behind.
    if (!words) {
      reportNothingToSave();
      return false;
    }
    pixels = [&](GeoTiffWriter& w) { return w.writeRows16(words, fileName); };
  }

  double scaleX = pixelScaleX, scaleY = pixelScaleY;
  // With a quadrupled result a pixel scale of 30 becomes 7.5, which keeps the ground extent while
  // there are four times as many pixels along each axis.
  if (source == 4 && panRatioFactor(*this) > 0) {
    scaleX *= panRatioFactor(*this);
    scaleY *= panRatioFactor(*this);
  }

  geoTiffWriter = new GeoTiffWriter;
  geoTiffWriter->setFloatFlag(floatElevationShown);
  geoTiffWriter->setRows(rows);
  geoTiffWriter->setColumns(columns);
  geoTiffWriter->setPixelCount(rows * columns);
  // The pending size serves one file: the flag is cleared before writing, whether or not the write
  // then succeeds.
  if (vegetationIndexSizePending) {
    geoTiffWriter->setTargetFileSize(vegetationIndexFileSize);
    vegetationIndexSizePending = false;
  }
  giveGeoreference(*geoTiffWriter, *this, scaleX, scaleY, 1.0, true, true);
  const bool written = writeFile(*geoTiffWriter, fileName, filePhotometric, bits, pixels);
  if (dataBitDepth <= 8) bitsPerSample = 8;
  delete geoTiffWriter;
  geoTiffWriter = nullptr;
  // Released only after success, so that a failed save leaves the data in place for another try.
  if (written && releaseAfterWrite) releaseAfterWrite();

  // The grayscale command writes band 1 last in its groups, so the other files have had the keys
  // by now. Null and 0 make giveGeoreference pass a key count of 0 from here on.
  if (written && source == 1 && freeGeoKeysAfterWrite) {
    delete[] geoKeyBuffer;
    geoKeyBuffer = nullptr;
    geoKeyBufferSize = 0;
  }
  return written;
}

// Writes rows the caller supplies and does not release them; the grayscale GeoTIFF command does
// that itself after each band.
bool TMainWindow::saveRowsGeoTiff8(unsigned char** rowArray, const std::string& /*scratchFileName*/,
                                   int band, const std::string& fileName) {
  if (!floatElevationShown && dataBitDepth <= 8) bitsPerSample = 8;
  int rows = bandSlot1Rows, columns = bandSlot1Columns;
  if (band == 4 || panSizedResultShown) rows = bandSlot4Rows, columns = bandSlot4Columns;
  double scaleX = pixelScaleX, scaleY = pixelScaleY;
  if (band == 4 && panRatioFactor(*this) > 0) {
    scaleX *= panRatioFactor(*this);
    scaleY *= panRatioFactor(*this);
  }

  geoTiffWriter = new GeoTiffWriter;
  geoTiffWriter->setRows(rows);
  geoTiffWriter->setColumns(columns);
  geoTiffWriter->setPixelCount(rows * columns);
  if (vegetationIndexSizePending) {
    geoTiffWriter->setTargetFileSize(vegetationIndexFileSize);
    vegetationIndexSizePending = false;
  }
  // The last argument leaves the translation of a held matrix as it is, unlike in saveBandGeoTiff.
  giveGeoreference(*geoTiffWriter, *this, scaleX, scaleY, 1.0, true, false);
  const bool written = writeFile(*geoTiffWriter, fileName, 1, 8, [&](GeoTiffWriter& w) {
    return w.writeRows8(rowArray, fileName);
  });
  if (dataBitDepth <= 8) bitsPerSample = 8;
  delete geoTiffWriter;
  geoTiffWriter = nullptr;
  if (written && band == 1 && freeGeoKeysAfterWrite) {
    delete[] geoKeyBuffer;
    geoKeyBuffer = nullptr;
    geoKeyBufferSize = 0;
  }
  return written;
}

// Writes slot 1's bytes at slot 1's size, whatever result is shown. It neither uses up the pending
// file size nor frees the GeoKeys.
bool TMainWindow::saveBand1GeoTiff8(const std::string& fileName) {
  bitsPerSample = 8;
  geoTiffWriter = new GeoTiffWriter;
  geoTiffWriter->setRows(bandSlot1Rows);
  geoTiffWriter->setColumns(bandSlot1Columns);
  geoTiffWriter->setPixelCount(bandSlot1Rows * bandSlot1Columns);
  giveGeoreference(*geoTiffWriter, *this, pixelScaleX, pixelScaleY, 1.0, true, true);
  const bool written = writeFile(*geoTiffWriter, fileName, 1, 8, [&](GeoTiffWriter& w) {
    return w.writeRows8(bandSlot1Bytes, fileName);
  });
  delete geoTiffWriter;
  geoTiffWriter = nullptr;
  return written;
}

bool TMainWindow::saveFloatGeoTiff16(float** rowArray, const std::string& fileName, bool scale) {
  bitsPerSample = 16;
  geoTiffWriter = new GeoTiffWriter;
  geoTiffWriter->setRows(bandSlot1Rows);
  geoTiffWriter->setColumns(bandSlot1Columns);
  geoTiffWriter->setPixelCount(bandSlot1Rows * bandSlot1Columns);
  // No matrix is handed over, even if the session holds one; the pixel scale and tie points alone
  // place this file.
  giveGeoreference(*geoTiffWriter, *this, pixelScaleX, pixelScaleY, 0.0, false, false);
  const bool written = writeFile(*geoTiffWriter, fileName, 1, 16, [&](GeoTiffWriter& w) {
    return w.writeFloatRowsAs16(rowArray, fileName, scale);
  });
  delete geoTiffWriter;
  geoTiffWriter = nullptr;
  return written;
}

bool TMainWindow::saveRgbGeoTiff(const std::string& fileName) {
  photometric = 2;
  // A factor above 0 switches size and scale together: slot 4's rows and columns go with the finer
  // pixel scale. A sextupled result turns a scale of 60 into 10.
  const double factor = panRatioFactor(*this);
  const int rows = factor > 0 ? bandSlot4Rows : bandSlot1Rows;
  const int columns = factor > 0 ? bandSlot4Columns : bandSlot1Columns;
  const double scaleX = factor > 0 ? pixelScaleX * factor : pixelScaleX;
  const double scaleY = factor > 0 ? pixelScaleY * factor : pixelScaleY;

  geoTiffWriter = new GeoTiffWriter;
  geoTiffWriter->setRows(rows);
  geoTiffWriter->setColumns(columns);
  // Counts samples, three for each pixel: 100 rows of 200 columns give 60000.
  geoTiffWriter->setPixelCount(rows * columns * 3);
  giveGeoreference(*geoTiffWriter, *this, scaleX, scaleY, 0.0, true, true);
  // writeDisplayedImage uses this number to decide between a window's picture and the RGB scratch
  // planes.
  const int source = spectralResultShown ? 44 : 1;
  const bool written = writeFile(*geoTiffWriter, fileName, 2, 8, [&](GeoTiffWriter& w) {
    return w.writeDisplayedImage(fileName, 2, source);
  });
  delete geoTiffWriter;
  geoTiffWriter = nullptr;
  rgbGeoTiffSaved = true;
  return written;
}
