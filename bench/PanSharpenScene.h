#pragma once
// What the pan-sharpening command benchmarks share: band files with a level
// pattern of their own, written by libtiff into the benchmark's folder, and
// the process's CPU time.
#include <sys/resource.h>

#include <string>
#include <vector>

#include "BenchTiffFiles.h"

namespace bench {

// A georeferenced 8-bit band whose levels run in a pattern shifted by shift.
inline std::string writePatternBand(const std::string& name, int columns, int rows, int shift,
                                    int pixelSize) {
  const std::string path = folder() + "/" + name;
  const LibtiffLayout layout{.width = columns, .height = rows, .bits = 8, .rowsPerStrip = 64};
  TIFF* tiff =
      openLibtiffFile(path, layout, LibtiffGeoreference{500000, 4500000, double(pixelSize), 32612});
  std::vector<uint8_t> line(static_cast<size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) line[size_t(c)] = uint8_t((r / 3 + c / 5 + shift) % 200 + 20);
    TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
  }
  TIFFClose(tiff);
  return path;
}

// Blue, green and red bands of columns x rows and a pan band twice that,
// named with tag.
inline std::vector<std::string> writePanSharpenScene(const std::string& tag, int columns,
                                                     int rows) {
  return {writePatternBand("blue" + tag + ".tif", columns, rows, 0, 30),
          writePatternBand("green" + tag + ".tif", columns, rows, 40, 30),
          writePatternBand("red" + tag + ".tif", columns, rows, 80, 30),
          writePatternBand("pan" + tag + ".tif", 2 * columns, 2 * rows, 10, 15)};
}

inline double cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         1e-6 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

}  // namespace bench
