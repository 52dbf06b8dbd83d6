/*
 * Takes a GeoTiffSetup through the writer's calls in the order they need: configuration,
 * dimensions and georeference, opening, then layout, directory, tag data and pixels, stopping at
 * the first step that fails. The scratch plane helper supplies the input for RGB saves.
 */
#include "GeoTiffFixture.h"

#include "platform/ScratchFolder.h"
#include "writers/RgbScratchPlanes.h"

bool writeGeoTiff(GeoTiffSetup& s, const std::string& path,
                  const std::function<bool(GeoTiffWriter&)>& pixels, GeoTiffWriter** kept) {
  auto* w = new GeoTiffWriter;
  if (s.configure) s.configure(*w);
  w->setRows(s.rows);
  w->setColumns(s.columns);
  // Widened before multiplying: 70000 x 70000 is 4,900,000,000, beyond a 32-bit int.
  w->setPixelCount(int64_t(s.rows) * s.columns);
  w->setPixelScaleX(s.pixelScaleX);
  w->setPixelScaleY(s.pixelScaleY);
  w->setPixelScaleZ(0);
  w->setTiepointI(0);
  w->setTiepointJ(0);
  w->setTiepointK(0);
  w->setTiepointX(s.upperLeftX);
  w->setTiepointY(s.upperLeftY);
  w->setTiepointZ(0);
  // The writer gets the setup's own vector and stores the upper-left corner in elements 3 to 5, so
  // the setup can't be const.
  w->setTiepointArray(s.tiepoints.empty() ? nullptr : s.tiepoints.data());
  w->setTiepointCount(int(s.tiepoints.size()));
  w->setGeoKeyBuffer(s.geoKeys.empty() ? nullptr : s.geoKeys.data());
  w->setGeoKeyByteCount(int(s.geoKeys.size()));
  if (!s.transformation.empty()) {
    w->setTransformationArray(s.transformation.data());
    w->setTransformationCount(int(s.transformation.size()));
    w->setTransformationFlag(true);
  }
  w->setFloatFlag(s.floatFlag);
  w->setTargetFileSize(s.targetFileSize);
  bool ok = w->openOutputFile(path);
  if (ok) {
    w->setBitsPerSample(s.bitsPerSample);
    ok = w->computeLayout(s.photometric) && w->buildDirectory(path, s.photometric) &&
         w->writeDirectory(path) && w->writeTagData() && pixels(*w);
  }
  // A kept writer is handed over on failure as well, and the caller then has to delete it.
  if (kept)
    *kept = w;
  else
    delete w;
  return ok;
}

void writeScratchPlanes(int rows, int columns,
                        const std::function<uint8_t(int, int, int)>& value) {
  // A successful save may have removed the folder, so it is made again before the planes.
  createScratchFolder();
  const char* const names[3] = {RgbScratchPlanes::redFileName, RgbScratchPlanes::greenFileName,
                                RgbScratchPlanes::blueFileName};
  for (int plane = 0; plane < 3; ++plane) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) bytes.push_back(value(plane, y, x));
    writeBytes(scratchPath(names[plane]), bytes);
  }
}
