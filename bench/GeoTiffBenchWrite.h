#pragma once
// A GeoTIFF written as the program's saves write one: WGS 84 / UTM zone 17N,
// 30 m pixels.
#include <cstdint>
#include <functional>
#include <string>

#include "writers/GeoTiffWriter.h"

namespace bench {

// The 32 GeoKey bytes of WGS 84 / UTM zone 17N.
inline const uint16_t kGeoKeys[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32617};

// The writer's calling order with the georeference the saves give it.
inline bool writeGeoTiff(const std::string& path, int side, int photometric,
                         const std::function<bool(GeoTiffWriter&)>& pixels) {
  GeoTiffWriter writer;
  writer.setRows(side);
  writer.setColumns(side);
  writer.setPixelScaleX(30);
  writer.setPixelScaleY(30);
  writer.setTiepointX(500000);
  writer.setTiepointY(4000000);
  writer.setGeoKeyBuffer(reinterpret_cast<const unsigned char*>(kGeoKeys));
  writer.setGeoKeyByteCount(sizeof kGeoKeys);
  return writer.openOutputFile(path) && writer.computeLayout(photometric) &&
         writer.buildDirectory(path, photometric) && writer.writeDirectory(path) && writer.writeTagData() &&
         pixels(writer);
}

}  // namespace bench
