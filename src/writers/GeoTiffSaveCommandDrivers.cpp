// The GeoTIFF save drivers: what is shown, with the session's georeference,
// handed to a fresh GeoTiffWriter.
#include <algorithm>
#include <cmath>
#include <functional>

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/PictureTurns.h"
#include "geometry/RegistrationForm.h"
#include "writers/GeoTiffWriter.h"
#include "writers/SaveFeedback.h"
#include "writers/ShownImages.h"

namespace {

// The factor by which a pan-sized result divides the pixel scale, or 0. The
// flag belongs to the result shown: saving it again gives the same file.
double panRatioFactor(const TMainWindow& w) {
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
  writer.setTiepointCount(w.tiePoints ? std::min(w.tiePointCount, w.tiePointBufferSize) : 0);
  if (withMatrix && w.modelTransformationHeld && w.modelTransformation) {
    if (matrixCorners && w.modelTransformationCount >= 8) {
      w.modelTransformation[3] = w.upperLeftX;
      w.modelTransformation[7] = w.upperLeftY;
    }
    writer.setTransformationArray(w.modelTransformation);
    writer.setTransformationCount(w.modelTransformationCount);
    writer.setTransformationFlag(true);
  }
  writer.setGeoKeyBuffer(w.geoKeyBuffer);
  // Keys left from an earlier file never describe an image without georeference.
  writer.setGeoKeyByteCount(w.geoKeyBuffer && w.sourceGeoreferenced ? w.geoKeyBufferSize : 0);
  writer.setGeoreferenced(w.sourceGeoreferenced);
}

// Steps 3 to 9 of the writer's calling order, with the pixels last.
bool writeFile(GeoTiffWriter& writer, const std::string& fileName, int photometric, int bits,
               const std::function<bool(GeoTiffWriter&)>& pixels) {
  if (!writer.openOutputFile(fileName)) return false;
  writer.setBitsPerSample(bits);
  return writer.computeLayout(photometric) && writer.buildDirectory(fileName, photometric) &&
         writer.writeDirectory(fileName) && writer.writeTagData() && pixels(writer);
}

// What one driver writes besides its pixels.
struct FileLayout {
  int rows = 0, columns = 0;
  int samples = 1;
  double scaleX = 0, scaleY = 0, scaleZ = 1.0;
  bool withMatrix = true, matrixCorners = true;
  bool floatSamples = false;
  bool pendingSize = false;  // takes the vegetation index's pending file size
  int photometric = 1, bits = 8;
  const TBitmap* picture = nullptr;  // the window's picture the pixels come from
};

// Whether the session's GeoKeys say the raster's values are points
// (GTRasterTypeGeoKey RasterPixelIsPoint), not areas.
bool rasterPixelIsPoint(const TMainWindow& w) {
  const unsigned char* keys = w.geoKeyBuffer;
  const int bytes = keys ? w.geoKeyBufferSize : 0;
  const auto word = [keys](int at) { return keys[at] | keys[at + 1] << 8; };
  for (int at = 8; bytes >= 8 && at + 8 <= bytes && at / 8 <= word(6); at += 8)
    if (word(at) == 1025 && word(at + 2) == 0) return word(at + 6) == 2;
  return false;
}

// The matrix that places a picture of rows x columns, turned in its window,
// where it lies: the unturned grid as readers take it from the pixel scale
// and the first tie point, with its rows or columns run backwards. False
// when the scale gives no grid to turn.
bool turnedMatrix(const TMainWindow& w, const FileLayout& layout, PictureTurn turn, int rows,
                  int columns, double (&matrix)[16]) {
  const bool array = w.tiePoints && w.tiePointBufferSize >= 6;
  const double tieColumn = array ? w.tiePoints[0] : w.tiePointI;
  const double tieRow = array ? w.tiePoints[1] : w.tiePointJ;
  // Edges of pixel areas: a point raster's tie point is a pixel's centre.
  const double half = rasterPixelIsPoint(w) ? 0.5 : 0.0;
  double dx = layout.scaleX, dy = -std::abs(layout.scaleY);
  double left = w.upperLeftX - (tieColumn + half) * dx;
  double top = w.upperLeftY - (tieRow + half) * dy;
  // A reversed axis starts at the grid's far edge and runs back.
  if (turn.columnsReversed) {
    left += columns * dx;
    dx = -dx;
  }
  if (turn.rowsReversed) {
    top += rows * dy;
    dy = -dy;
  }
  const double placed[16] = {dx, 0, 0, left + half * dx, 0, dy, 0, top + half * dy,
                             0,  0, 0, 0,                0, 0,  0, 1};
  for (int k = 0; k < 16; ++k) matrix[k] = placed[k];
  return dx != 0 && dy != 0 && std::isfinite(matrix[3]) && std::isfinite(matrix[7]) &&
         std::isfinite(dx) && std::isfinite(dy);
}

// A picture flipped or rotated in its window is written as it lies, placed
// by a matrix; where the georeference gives no grid to turn, with none.
void placeTurnedPicture(GeoTiffWriter& writer, const TMainWindow& w, const FileLayout& layout,
                        double (&matrix)[16]) {
  if (!layout.picture || !w.sourceGeoreferenced) return;
  const PictureTurn turn = turnOf(*layout.picture);
  if (!turn.turned()) return;
  if (!turnedMatrix(w, layout, turn, layout.picture->Height(), layout.picture->Width(), matrix)) {
    writer.setGeoreferenced(false);
    writer.setGeoKeyByteCount(0);
    saveLog("The picture is flipped or rotated, and its georeference cannot be turned with it: "
            "it is saved without one.");
    return;
  }
  writer.setTransformationArray(matrix);
  writer.setTransformationCount(16);
  writer.setTransformationFlag(true);
  writer.setMatrixOnly(true);
  saveLog(
      "The picture is saved as it lies, flipped or rotated: its georeference is turned with it.");
}

// The session's writer, made for this file and deleted after it.
bool writeGeoTiff(TMainWindow& w, const FileLayout& layout, const std::string& fileName,
                  const std::function<bool(GeoTiffWriter&)>& pixels) {
  geoTiffWriter = new GeoTiffWriter;
  geoTiffWriter->setFloatFlag(layout.floatSamples);
  geoTiffWriter->setRows(layout.rows);
  geoTiffWriter->setColumns(layout.columns);
  geoTiffWriter->setPixelCount(int64_t(layout.rows) * layout.columns * layout.samples);
  if (layout.pendingSize && w.vegetationIndexSizePending) {
    geoTiffWriter->setTargetFileSize(w.vegetationIndexFileSize);
    w.vegetationIndexSizePending = false;
  }
  giveGeoreference(*geoTiffWriter, w, layout.scaleX, layout.scaleY, layout.scaleZ,
                   layout.withMatrix, layout.matrixCorners);
  double turnedPlace[16];
  placeTurnedPicture(*geoTiffWriter, w, layout, turnedPlace);
  const bool written =
      writeFile(*geoTiffWriter, fileName, layout.photometric, layout.bits, pixels);
  delete geoTiffWriter;
  geoTiffWriter = nullptr;
  return written;
}

// Slot 1's size, or the pan slot's for band 4 and for pan-sized results;
// band 4 also divides the pixel scale by the pan ratio.
FileLayout bandLayout(const TMainWindow& w, int band) {
  FileLayout layout;
  layout.rows = w.bandSlot1Rows, layout.columns = w.bandSlot1Columns;
  if (band == 4 || w.panSizedResultShown)
    layout.rows = w.bandSlot4Rows, layout.columns = w.bandSlot4Columns;
  layout.scaleX = w.pixelScaleX, layout.scaleY = w.pixelScaleY;
  if (band == 4 && panRatioFactor(w) > 0) {
    layout.scaleX *= panRatioFactor(w);
    layout.scaleY *= panRatioFactor(w);
  }
  layout.pendingSize = true;
  return layout;
}

// Band 1's file may be the last to need the session's GeoKeys.
void freeGeoKeysAfterBand1(TMainWindow& w, bool written, int band) {
  if (!written || band != 1 || !w.freeGeoKeysAfterWrite) return;
  delete[] w.geoKeyBuffer;
  w.geoKeyBuffer = nullptr;
  w.geoKeyBufferSize = 0;
}

}  // namespace

bool TMainWindow::saveBandGeoTiff(const std::string& scratchFileName, const std::string& fileName,
                                  int source) {
  if (!floatElevationShown && dataBitDepth <= 8) bitsPerSample = 8;

  // What the pixels are, and so the file's size and sample size. A band
  // array is one band, whatever colour result the session showed last.
  FileLayout layout = bandLayout(*this, source);
  int& rows = layout.rows;
  int& columns = layout.columns;
  uint16_t** words = nullptr;
  std::function<void()> releaseAfterWrite;
  std::function<bool(GeoTiffWriter&)> pixels;
  if (floatElevationShown) {
    rows = currentRows, columns = currentColumns, layout.bits = 32;
    layout.floatSamples = true;
    pixels = [&](GeoTiffWriter& w) {
      return w.writeIntRows32(fileName, elevationValues, rows, columns);
    };
  } else if (panSizedResultShown) {
    layout.bits = 16;
    pixels = [&](GeoTiffWriter& w) {
      return w.copyScratchFile16(scratchFileName, fileName, rows, columns);
    };
  } else if (gcpRegistrationResultShown) {
    // The registered pair, on the common grid the save has given slot 1.
    rows = bandSlot1Rows, columns = bandSlot1Columns, layout.bits = 16;
    words = source == 1   ? Form31->getFirstBand16()
            : source == 2 ? Form31->getSecondBand16()
                          : nullptr;
    if (!words) {
      reportNothingToSave();
      return false;
    }
    pixels = [&](GeoTiffWriter& w) { return w.writeRows16(words, fileName); };
  } else if (dataBitDepth <= 8) {
    layout.photometric = photometric == 0 ? 1 : photometric;
    layout.picture = savedPicture(layout.photometric, source);
    pixels = [&](GeoTiffWriter& w) {
      return w.writeDisplayedImage(fileName, layout.photometric, source);
    };
  } else {
    // Each held array or subset copy is written once and then released.
    layout.bits = 16;
    uint16_t** const subsetCopies[4] = {nullptr, ImageForm->getSubset16Band1(),
                                        ImageForm->getSubset16Band2(),
                                        ImageForm->getSubset16Band3()};
    if (source == 1 && ImageForm->getSubsetRows() > 0 && subsetCopies[1]) {
      words = subsetCopies[1];
      releaseAfterWrite = [] { ImageForm->freeSubset16Band1(); };
    } else if (source == 1 && demWordsHeld) {
      words = bandSlot1Words;
    } else if (source == 1 && ownsSlot1Words && bandSlot1Words) {
      words = bandSlot1Words;
      releaseAfterWrite = [this] {
        releaseRows(bandSlot1Words, bandSlot1Rows);
        ownsSlot1Words = false;
      };
    } else if (source == 2 || source == 3) {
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
    if (!words) {
      reportNothingToSave();
      return false;
    }
    pixels = [&](GeoTiffWriter& w) { return w.writeRows16(words, fileName); };
  }

  const bool written = writeGeoTiff(*this, layout, fileName, pixels);
  // The float band keeps the depth it was probed with: Normal and Flipped ask for 32.
  if (!floatElevationShown && dataBitDepth <= 8) bitsPerSample = 8;
  if (written && releaseAfterWrite) {
    releaseAfterWrite();
    // What the grayscale GeoTIFF save would write is given back.
    findMenuItem("GeoTiff1")->setEnabled(false);
  }
  freeGeoKeysAfterBand1(*this, written, source);
  return written;
}

bool TMainWindow::saveRowsGeoTiff8(unsigned char** rowArray, const std::string& /*scratchFileName*/,
                                   int band, const std::string& fileName) {
  if (!floatElevationShown && dataBitDepth <= 8) bitsPerSample = 8;
  FileLayout layout = bandLayout(*this, band);
  layout.matrixCorners = false;
  const bool written = writeGeoTiff(*this, layout, fileName, [&](GeoTiffWriter& w) {
    return w.writeRows8(rowArray, fileName);
  });
  if (!floatElevationShown && dataBitDepth <= 8) bitsPerSample = 8;
  freeGeoKeysAfterBand1(*this, written, band);
  return written;
}

bool TMainWindow::saveBand1GeoTiff8(const std::string& fileName) {
  bitsPerSample = 8;
  const FileLayout layout{.rows = bandSlot1Rows, .columns = bandSlot1Columns,
                          .scaleX = pixelScaleX, .scaleY = pixelScaleY};
  return writeGeoTiff(*this, layout, fileName, [&](GeoTiffWriter& w) {
    return w.writeRows8(bandSlot1Bytes, fileName);
  });
}

bool TMainWindow::saveFloatGeoTiff16(float** rowArray, const std::string& fileName, bool scale) {
  bitsPerSample = 16;
  const FileLayout layout{.rows = bandSlot1Rows, .columns = bandSlot1Columns,
                          .scaleX = pixelScaleX, .scaleY = pixelScaleY, .scaleZ = 0.0,
                          .withMatrix = false, .matrixCorners = false, .bits = 16};
  return writeGeoTiff(*this, layout, fileName, [&](GeoTiffWriter& w) {
    return w.writeFloatRowsAs16(rowArray, fileName, scale);
  });
}

bool TMainWindow::saveRgbGeoTiff(const std::string& fileName) {
  photometric = 2;
  const double factor = panRatioFactor(*this);
  const int source = spectralResultShown ? 44 : 1;
  const FileLayout layout{.rows = factor > 0 ? bandSlot4Rows : bandSlot1Rows,
                          .columns = factor > 0 ? bandSlot4Columns : bandSlot1Columns,
                          .samples = 3,
                          .scaleX = factor > 0 ? pixelScaleX * factor : pixelScaleX,
                          .scaleY = factor > 0 ? pixelScaleY * factor : pixelScaleY,
                          .scaleZ = 0.0,
                          .photometric = 2,
                          .picture = savedPicture(2, source)};
  const bool written = writeGeoTiff(*this, layout, fileName, [&](GeoTiffWriter& w) {
    return w.writeDisplayedImage(fileName, 2, source);
  });
  rgbGeoTiffSaved = true;
  return written;
}
