// Writes the seed corpus of the TIFF fuzzer into the folder given: small
// files of every layout the reader tests use, GeoTIFF tags, and raw
// directories libtiff would not write.
#include <cstdio>
#include <string>

#include "TiffFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  int count = 0;
  // Fields a specification leaves out keep the defaults of TiffSpec. The count also numbers the
  // raw file written without add, so names stay unique.
  auto add = [&](const TiffSpec& s) { writeWithLibTiff(folder + "/seed" + std::to_string(count++) + ".tif", s); };
  // Each pass writes 35 files: seed0 to seed34 are little-endian, seed35 to seed69 the same
  // layouts big-endian.
  for (bool mm : {false, true}) {
    for (int rowsPerStrip : {1, 2, 5}) add({.rowsPerStrip = rowsPerStrip, .bigEndian = mm});
    add({.photometric = 3, .bigEndian = mm});
    // Planar 1 stores the samples of a pixel together, planar 2 stores each sample in a plane of
    // its own.
    for (int planar : {1, 2})
      add({.samples = 3, .photometric = 2, .planar = planar, .rowsPerStrip = 2, .bigEndian = mm});
    add({.samples = 4, .photometric = 2, .rowsPerStrip = 3, .bigEndian = mm});
    add({.samples = 4, .photometric = 2, .planar = 2, .bigEndian = mm});
    add({.samples = 5, .bits = 16, .bigEndian = mm});
    add({.bits = 16, .bigEndian = mm, .maxSampleValue = 4000});
    add({.bits = 32, .bigEndian = mm});
    add({.bits = 16, .rowsPerStrip = 2, .bigEndian = mm});
    add({.bits = 32, .rowsPerStrip = 2, .bigEndian = mm});
    add({.samples = 3, .bits = 16, .photometric = 2, .planar = 2, .rowsPerStrip = 2, .bigEndian = mm});
    add({.samples = 5, .bits = 16, .rowsPerStrip = 2, .bigEndian = mm});
    // 21 x 18 is no multiple of the tile size, so the file has 2 x 2 tiles, with 5 image columns
    // in the right ones and 2 image rows in the lower ones; the rest is padding.
    add({.width = 21, .height = 18, .bits = 16, .tileWidth = 16, .tileLength = 16, .bigEndian = mm});
    add({.width = 21, .height = 18, .tileWidth = 16, .tileLength = 16, .bigEndian = mm});
    // Exactly one tile, with no padding on either side.
    add({.width = 16, .height = 16, .samples = 4, .bits = 16, .photometric = 2, .tileWidth = 16,
         .tileLength = 16, .bigEndian = mm});
    for (int planar : {1, 2})
      for (int bits : {8, 16})
        add({.width = 21, .height = 18, .samples = 3, .bits = bits, .photometric = 2, .planar = planar,
             .tileWidth = 16, .tileLength = 16, .bigEndian = mm});
    add({.width = 21, .height = 18, .samples = 4, .photometric = 2, .tileWidth = 16, .tileLength = 16,
         .bigEndian = mm});
    // LZW, Deflate and PackBits in TIFF's numbering, each once in strips and once in tiles with
    // separate planes.
    for (int compression : {5, 8, 32773}) {
      add({.bigEndian = mm, .compression = compression});
      add({.width = 21, .height = 18, .samples = 3, .photometric = 2, .planar = 2, .tileWidth = 16,
           .tileLength = 16, .bigEndian = mm, .compression = compression});
    }
    // Wide and low: two tiles side by side, the second with 8 image columns, both with 3 of their
    // 16 rows in use.
    add({.width = 40, .height = 3, .samples = 3, .bits = 16, .photometric = 2, .tileWidth = 32,
         .tileLength = 16, .bigEndian = mm, .maxSampleValue = 1000});
    // Narrow and high: three tiles down, the last with 8 image rows.
    add({.width = 3, .height = 40, .bits = 16, .planar = 2, .tileWidth = 16, .tileLength = 16,
         .bigEndian = mm});
    add({.bigEndian = mm,
         .geo = {.pixelScale = {30, 30, 0},
                 .tiepoints = {0, 0, 0, 500000, 4000000, 0},
                 .keyDirectory = projectedKeys(32612),
                 .asciiParams = "WGS 84|"}});
    // A 4 x 4 matrix given row by row: x = 3 * column + 100 and y = 900 - 3 * row, so column 10,
    // row 10 lies at 130, 870.
    add({.bigEndian = mm,
         .geo = {.transformation = {3, 0, 0, 100, 0, -3, 0, 900, 0, 0, 0, 0, 0, 0, 0, 1},
                 .keyDirectory = projectedKeys(32733)}});
    // Three tiepoints of six numbers and no pixel scale, so the scale has to come from their
    // distances: 100 over 7 columns across, 80 over 5 rows down.
    add({.samples = 4,
         .photometric = 2,
         .bigEndian = mm,
         .geo = {.tiepoints = {0, 0, 0, 100, 900, 0, 7, 0, 0, 200, 900, 0, 7, 5, 0, 200, 820, 0},
                 .keyDirectory = geographicKeys()}});
    rawGrayTiff(mm, 7, 5, 2).write(folder + "/seed" + std::to_string(count++) + ".tif");
  }
  // The four BigTIFF files, seed70 to seed73: strips and padded tiles in both byte orders.
  for (bool mm : {false, true}) {
    add({.bigEndian = mm, .bigTiff = true});
    add({.width = 21, .height = 18, .tileWidth = 16, .tileLength = 16, .bigEndian = mm, .bigTiff = true});
  }
  std::printf("%d seeds written to %s\n", count, folder.c_str());
  return 0;
}
