// Writes the seed corpus of the TIFF fuzzer into the folder given: small
// files of every layout the reader tests use, GeoTIFF tags, and raw
// directories libtiff would not write.
#include <cstdio>
#include <functional>
#include <string>

#include "TiffFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  int count = 0;
  auto add = [&](const TiffSpec& s) { writeWithLibTiff(folder + "/seed" + std::to_string(count++) + ".tif", s); };
  auto spec = [](std::function<void(TiffSpec&)> change) {
    TiffSpec s;
    s.width = 7;
    s.height = 5;
    change(s);
    return s;
  };
  for (bool mm : {false, true}) {
    for (int rowsPerStrip : {1, 2, 5}) add(spec([&](TiffSpec& s) { s.rowsPerStrip = rowsPerStrip; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.photometric = 3; s.bigEndian = mm; }));
    for (int planar : {1, 2})
      add(spec([&](TiffSpec& s) { s.samples = 3; s.photometric = 2; s.planar = planar; s.rowsPerStrip = 2; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.samples = 4; s.photometric = 2; s.rowsPerStrip = 3; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.samples = 4; s.photometric = 2; s.planar = 2; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.samples = 5; s.bits = 16; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.bits = 16; s.maxSampleValue = 4000; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.bits = 32; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.bits = 16; s.rowsPerStrip = 2; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.bits = 32; s.rowsPerStrip = 2; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.samples = 3; s.bits = 16; s.photometric = 2; s.planar = 2; s.rowsPerStrip = 2; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) { s.samples = 5; s.bits = 16; s.rowsPerStrip = 2; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) {
      s.bits = 16; s.width = 21; s.height = 18; s.tileWidth = 16; s.tileLength = 16; s.bigEndian = mm;
    }));
    add(spec([&](TiffSpec& s) { s.width = 21; s.height = 18; s.tileWidth = 16; s.tileLength = 16; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) {
      s.samples = 4; s.bits = 16; s.photometric = 2; s.width = 16; s.height = 16; s.tileWidth = 16; s.tileLength = 16;
      s.bigEndian = mm;
    }));
    for (int planar : {1, 2})
      for (int bits : {8, 16})
        add(spec([&](TiffSpec& s) {
          s.samples = 3; s.bits = bits; s.photometric = 2; s.planar = planar; s.width = 21; s.height = 18;
          s.tileWidth = 16; s.tileLength = 16; s.bigEndian = mm;
        }));
    add(spec([&](TiffSpec& s) {
      s.samples = 4; s.photometric = 2; s.width = 21; s.height = 18; s.tileWidth = 16; s.tileLength = 16;
      s.bigEndian = mm;
    }));
    add(spec([&](TiffSpec& s) { s.compression = 5; s.bigEndian = mm; }));
    add(spec([&](TiffSpec& s) {
      s.geo.pixelScale = {30, 30, 0};
      s.geo.tiepoints = {0, 0, 0, 500000, 4000000, 0};
      s.geo.keyDirectory = projectedKeys(32612);
      s.geo.asciiParams = "WGS 84|";
      s.bigEndian = mm;
    }));
    add(spec([&](TiffSpec& s) {
      s.geo.transformation = {3, 0, 0, 100, 0, -3, 0, 900, 0, 0, 0, 0, 0, 0, 0, 1};
      s.geo.keyDirectory = projectedKeys(32733);
      s.bigEndian = mm;
    }));
    add(spec([&](TiffSpec& s) {
      s.samples = 4; s.photometric = 2;
      s.geo.tiepoints = {0, 0, 0, 100, 900, 0, 7, 0, 0, 200, 900, 0, 7, 5, 0, 200, 820, 0};
      s.geo.keyDirectory = geographicKeys();
      s.bigEndian = mm;
    }));
    rawGrayTiff(mm, 7, 5, 2).write(folder + "/seed" + std::to_string(count++) + ".tif");
  }
  add(spec([](TiffSpec& s) { s.bigTiff = true; }));
  std::printf("%d seeds written to %s\n", count, folder.c_str());
  return 0;
}
