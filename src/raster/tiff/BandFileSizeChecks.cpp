// Band-file size checks: uncompressed single-band files of one scene, written
// the same way, have the same size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/TiffLog.h"
#include "vcl/Application.h"

namespace {

// The sizes keep the order of the paths, and an unopened file still has its entry, so an index
// always leads back to its argument.
struct BandFileSizes {
  std::vector<int64_t> sizes;
  bool allOpened = true;  // a file that cannot be opened never passes
};

// Sizes in 64 bits, in argument order. A file that cannot be opened (missing,
// unreadable, not a regular file) logs its line and counts as 0 bytes.
BandFileSizes measure(std::initializer_list<const char*> paths) {
  BandFileSizes measured;
  for (const char* path : paths) {
    const int64_t size = fileSize64(path);
    if (size < 0) {
      tiffLog("Unable to open file");
      measured.allOpened = false;
    }
    // Two files that both fail would compare equal at 0 bytes, which is why the callers test
    // allOpened beside the sizes.
    measured.sizes.push_back(size < 0 ? 0 : size);
  }
  return measured;
}

// An empty list counts as equal: the loop body, and with it front(), is then not reached.
bool allEqual(const std::vector<int64_t>& sizes) {
  for (int64_t size : sizes)
    if (size != sizes.front()) return false;
  return true;
}

// The number logged is the position in the argument list plus one, whatever band the path holds.
void logSizes(const std::vector<int64_t>& sizes) {
  for (size_t i = 0; i < sizes.size(); ++i)
    tiffLog("band" + std::to_string(i + 1) + "FileSize is: " + std::to_string(sizes[i]));
  tiffLog(" ");
}

const char* const consistentLandsatError =
    "File Checksum Error. The input files are not consistent .tif Landsat files.";

// The rule of four to nine files: every size the same.
bool checkEqualSizes(GEOTIFF_FILE_CONTROLLER& controller,
                     std::initializer_list<const char*> paths) {
  // bandFileSize changes only when the check passes; after a failure it keeps its earlier value,
  // and the sizes go to the log.
  const BandFileSizes measured = measure(paths);
  if (measured.allOpened && allEqual(measured.sizes)) {
    tiffLog("File Checksum OK");
    controller.bandFileSize = measured.sizes.front();
    return true;
  }
  tiffLog(consistentLandsatError);
  logSizes(measured.sizes);
  return false;
}

}  // namespace

// The three-file check is the lenient one: it allows small differences, and a mismatch among
// readable files warns but still returns true. A true result therefore does not prove that the
// sizes match or that bandFileSize was set.
bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes3(const char* path1, const char* path2,
                                                  const char* path3) {
  const BandFileSizes measured = measure({path1, path2, path3});
  const std::vector<int64_t>& s = measured.sizes;
  // Differences up to 9 bytes pass: 1000 and 1009 are near, 1000 and 1010 are not. All three pairs
  // are tested because nearness does not carry over: with 1000, 1009 and 1018 both neighbouring
  // pairs pass, but the outer two differ by 18.
  const auto near = [](int64_t a, int64_t b) { return (a > b ? a - b : b - a) < 10; };
  if (measured.allOpened && near(s[0], s[1]) && near(s[0], s[2]) && near(s[1], s[2])) {
    tiffLog("File Checksum OK");
    bandFileSize = s[0];
    return true;
  }
  tiffLog("File Checksum error.  Input files are of different sizes");
  logSizes(s);
  ShowMessage("Warning: file sizes are not identical.");
  // Sizes that differ a little only warn; a band that cannot be read stops the command.
  return measured.allOpened;
}

// The checks for four to nine files differ only in their number of paths; unlike the three-file
// check, they ask for exact equality and return false on a mismatch.
bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes4(const char* path1, const char* path2,
                                                  const char* path3, const char* path4) {
  return checkEqualSizes(*this, {path1, path2, path3, path4});
}

bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes5(const char* path1, const char* path2,
                                                  const char* path3, const char* path4,
                                                  const char* path5) {
  return checkEqualSizes(*this, {path1, path2, path3, path4, path5});
}

bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes6(const char* path1, const char* path2,
                                                  const char* path3, const char* path4,
                                                  const char* path5, const char* path6) {
  return checkEqualSizes(*this, {path1, path2, path3, path4, path5, path6});
}

bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes8(const char* path1, const char* path2,
                                                  const char* path3, const char* path4,
                                                  const char* path5, const char* path6,
                                                  const char* path7, const char* path8) {
  return checkEqualSizes(*this, {path1, path2, path3, path4, path5, path6, path7, path8});
}

bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes9(const char* path1, const char* path2,
                                                  const char* path3, const char* path4,
                                                  const char* path5, const char* path6,
                                                  const char* path7, const char* path8,
                                                  const char* path9) {
  return checkEqualSizes(*this, {path1, path2, path3, path4, path5, path6, path7, path8, path9});
}

// Applies the same rule as checkBandFileSizes4, but logs one line only, without the sizes, and
// leaves bandFileSize untouched.
bool GEOTIFF_FILE_CONTROLLER::checkBandFileSizes4Brief(const char* path1, const char* path2,
                                                       const char* path3, const char* path4) {
  const BandFileSizes measured = measure({path1, path2, path3, path4});
  const bool passed = measured.allOpened && allEqual(measured.sizes);
  tiffLog(passed ? "File Checksum OK" : consistentLandsatError);
  return passed;
}
