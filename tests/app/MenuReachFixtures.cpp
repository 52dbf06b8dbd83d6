/*
 * Writes the small input files that menu commands open and returns their paths. kindsOf splits a
 * spec into kinds with counts; reachFiles has writeOne write a file for each count, while
 * reachFileCount adds up the same parse without touching the disk. writeOne deals with the kinds
 * that have a format of their own first and leaves the TIFF kinds to layoutOf. The position in the
 * whole list, passed as index, goes into file names and, for several kinds, shifts the samples.
 */
#include "MenuReachFixtures.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "ShellFixtures.h"
#include "display/DisplayFixtures.h"
#include "formats/dted/DtedFixtures.h"
#include "formats/hdf/HdfFixtures.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "support/Harness.h"

namespace {

TiffLayout layoutOf(const std::string& kind, const ReachPicture& picture) {
  struct Named {
    const char* kind;
    TiffLayout layout;
  };
  // width, height, bits, samples, photometric, planar, tile
  const int w = picture.width, h = picture.height;
  // Built on every call because the sizes come from picture. The tiled kinds double the sides, so
  // the default 8 x 8 picture becomes 16 x 16, one whole 16-pixel tile.
  const Named layouts[] = {
      {"gray8", {w, h, 8, 1, 1, 1, 0}},      {"gray16", {w, h, 16, 1, 1, 1, 0}},
      {"float32", {w, h, 32, 1, 1, 1, 0}},   {"gray8x2", {2 * w, 2 * h, 8, 1, 1, 1, 0}},
      {"gray16x2", {2 * w, 2 * h, 16, 1, 1, 1, 0}},
      {"rgb", {w, h, 8, 3, 2, 1, 0}},        {"rgbTiled", {2 * w, 2 * h, 8, 3, 2, 1, 16}},
      {"planar4", {w, h, 8, 4, 2, 2, 0}},    {"planar6", {w, h, 8, 6, 1, 2, 0}},
      {"planar8", {w, h, 8, 8, 1, 2, 0}},    {"chunky4", {w, h, 8, 4, 2, 1, 0}},
      {"chunky4x16", {w, h, 16, 4, 2, 1, 0}}, {"chunky4Tiled", {2 * w, 2 * h, 8, 4, 2, 1, 16}},
      {"chunky5x16", {w, h, 16, 5, 2, 1, 0}}, {"gray5x16", {w, h, 16, 5, 1, 1, 0}},
      {"chunky8", {w, h, 8, 8, 1, 1, 0}},
  };
  for (Named n : layouts)
    if (kind == n.kind) {
      n.layout.rowStep = picture.rowStep;
      n.layout.bandStep = picture.bandStep;
      return n.layout;
    }
  throw std::invalid_argument("no file kind " + kind);
}

// The band digits of a Landsat 7 scene in file order.
const char* const l1gBands[] = {"10", "20", "30", "40", "50", "61", "62", "70", "80"};

std::string writeOne(Harness& h, const std::string& kind, int index, const ReachPicture& picture) {
  const int width = picture.width, height = picture.height;
  const std::string stem = h.tempPath(kind + std::to_string(index));
  if (kind == "text") {
    writeText(stem + ".txt", "splib06a\nWavelength  Reflectance\n0.45 0.10\n0.55 0.20\n0.65 0.30\n");
    return stem + ".txt";
  }
  if (kind == "hdf") {
    std::vector<SdDataSet> sets;
    // Samples tell the sets apart: set 2 at row 1, column 3 holds 200 + 1 + 3 = 204. Neither index
    // nor bandStep changes them.
    for (int k = 0; k < 3; ++k)
      sets.push_back({SdDataSet::uint16, height, width, [k](int r, int c) { return 100 * k + r + c; }});
    writeSdFile(stem + ".hdf", sets);
    return stem + ".hdf";
  }
  // Products the HDF display knows by their names: an ASTER L1B group of
  // the smallest size that counts as a band, and a MODIS 500 m band (set 1,
  // which "Band 1" reads).
  if (kind == "aster") {
    const std::string path = h.tempPath("AST_L1B_" + std::to_string(index) + ".hdf");
    writeSdFile(path, {{SdDataSet::uint8, 1001, 1000, [](int r, int c) { return (r + c) % 200; }}});
    return path;
  }
  if (kind == "modis") {
    const std::string path = h.tempPath("MYD09A1." + std::to_string(index) + ".hdf");
    writeSdFile(path,
                {{SdDataSet::int16, 8, 8, [](int, int) { return 0; }},
                 {SdDataSet::int16, 2400, 2400, [](int r, int c) { return (r + c) % 500; }}},
                1);
    return path;
  }
  if (kind == "l1g") {
    writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(height, width));
    const std::string band = l1gBandFileName(h.tempDir(), l1gBands[index % 9]);
    // The ninth band, "80", has twice the width and twice the height of the others, hence four
    // times the bytes. Index 9 wraps round to band "10" again.
    const int size = index % 9 == 8 ? 4 * width * height : width * height;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const size_t step = size_t(picture.bandStep) * size_t(index % 9);
    // Values stay within 20 to 69. With bandStep 5, index 2 has step 10 and starts 30, 41, 52,
    // where index 0 starts 20, 21, 22: the factor of 1 to 3 changes the texture, not just the
    // level.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(20 + (i + step * (1 + i % 3)) % 50);
    writeBytes(band, bytes);
    return band;
  }
  if (kind == "l1gBare") {
    // A band no scene size fits, in a folder of its own: no metadata file beside it.
    const std::string folder = h.tempPath("bare" + std::to_string(index));
    std::filesystem::create_directories(folder);
    const std::string band = l1gBandFileName(folder, "10");
    writeBytes(band, std::vector<uint8_t>(29999, 90));
    return band;
  }
  const unsigned fileStep = unsigned(picture.bandStep * index);
  // The step is weighted by 1, 2 or 3 along the diagonals, so files differ by more than a
  // constant. With bandStep 5 and index 2 the first two pixels of channel 0 are 10 and 40, against
  // 0 and 20 at index 0.
  const SampleFn colours = [fileStep](int r, int c, int k) {
    return unsigned(10 * r + 20 * c + 60 * k) + fileStep * unsigned(1 + (r + c) % 3);
  };
  if (kind == "bmp") {
    writeBmp24(stem + ".bmp", width, height, colours);
    return stem + ".bmp";
  }
  if (kind == "jpg") {
    writeJpeg(stem + ".jpg", width, height, 3, colours);
    return stem + ".jpg";
  }
  if (kind == "png") {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    writePng(stem + ".png", spec, colours);
    return stem + ".png";
  }
  if (kind == "n34w120") {
    // A cell's origin is in its name.
    const std::string path = h.tempPath("n34w120.dt1");
    writeDtedCell(path, '1', 1201, [](int i, int k) { return i + k; });
    return path;
  }
  // A kind not matched above must be in layoutOf's table; an unknown one throws here, before its
  // file is written.
  TiffLayout layout = layoutOf(kind, picture);
  layout.firstBand = index;
  writeTiff(stem + ".tif", layout);
  return stem + ".tif";
}

}  // namespace

namespace {

// Each kind the file list names, with its count, in order.
std::vector<std::pair<std::string, int>> kindsOf(const std::string& spec) {
  std::vector<std::pair<std::string, int>> kinds;
  if (spec.empty() || spec == "none") return kinds;
  // The bound is <= so that an empty last part still counts: "gray8+" gives gray8 and an empty
  // kind, which writeOne then refuses with an exception.
  for (size_t start = 0; start <= spec.size();) {
    const size_t end = std::min(spec.find('+', start), spec.size());
    const std::string part = spec.substr(start, end - start);
    const size_t star = part.find('*');
    // A part without a star means one file: "gray8*3+gray8x2" gives (gray8, 3) and (gray8x2, 1).
    kinds.push_back({part.substr(0, star), star == std::string::npos ? 1 : std::stoi(part.substr(star + 1))});
    start = end + 1;
  }
  return kinds;
}

}  // namespace

// The index runs on across kinds: in "gray8*3+gray8x2" the gray8 files get 0 to 2 and the gray8x2
// file gets 3.
std::vector<std::string> reachFiles(Harness& h, const std::string& spec, const ReachPicture& picture) {
  std::vector<std::string> files;
  for (const auto& [kind, count] : kindsOf(spec))
    for (int i = 0; i < count; ++i) files.push_back(writeOne(h, kind, int(files.size()), picture));
  return files;
}

size_t reachFileCount(const std::string& spec) {
  size_t count = 0;
  for (const auto& kind : kindsOf(spec)) count += size_t(kind.second);
  return count;
}
