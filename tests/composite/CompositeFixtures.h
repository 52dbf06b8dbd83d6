#pragma once
// Three bands of one scene written as GeoTIFF (by libtiff), BMP (byte by
// byte) or L1G files with their metadata, and the RGB window's picture read back.
#include <string>
#include <vector>

#include "display/DisplayFixtures.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "support/Harness.h"

// Sample of band k (0..2) at (row, column).
using BandSample = std::function<unsigned(int band, int row, int column)>;

inline unsigned sceneSample(int band, int row, int column) {
  return unsigned((row * 37 + column * 11 + band * 71 + row * column) % 256);
}

enum class BandFiles { tif, bmp, l1g };

// The three band files of a rows x columns scene, in slot order.
inline std::vector<std::string> writeBands(const std::string& dir, BandFiles type, int rows,
                                           int columns, const BandSample& sample = sceneSample) {
  std::vector<std::string> paths;
  for (int k = 0; k < 3; ++k) {
    const auto at = [&](int r, int c, int) { return sample(k, r, c); };
    if (type == BandFiles::tif) {
      paths.push_back(dir + "/band" + std::to_string(k + 1) + ".tif");
      writeTiff(paths.back(), {.width = columns, .height = rows}, at);
    } else if (type == BandFiles::bmp) {
      paths.push_back(dir + "/band" + std::to_string(k + 1) + ".bmp");
      writeBmp24(paths.back(), columns, rows, at);
    } else {
      paths.push_back(l1gBandFileName(dir, std::to_string(k + 1) + "0"));
      std::vector<uint8_t> bytes;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) bytes.push_back(uint8_t(sample(k, r, c)));
      writeBytes(paths.back(), bytes);
    }
  }
  if (type == BandFiles::l1g) writeMetadataFile(metadataFileName(dir), sceneKeys(rows, columns));
  return paths;
}

// The RGB window's picture as blue, green, red bytes row after row.
inline std::vector<uint8_t> rgbPicture() {
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  std::vector<uint8_t> bytes;
  for (int r = 0; r < picture->Height(); ++r) {
    const uint8_t* line = picture->ScanLine(r);
    bytes.insert(bytes.end(), line, line + 3 * picture->Width());
  }
  return bytes;
}

inline int countMessages(const Harness& h, const std::string& text) {
  int n = 0;
  for (const auto& m : h.messages) n += m.text == text;
  return n;
}

inline int countLogLinesStarting(const Harness& h, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : h.log()) n += line.rfind(prefix, 0) == 0;
  return n;
}

const char* const kSizeMessage = "Unexpected row and column sizes.  Check your input files.";
const char* const kTypeMessage =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
