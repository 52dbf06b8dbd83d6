#pragma once
// What the TIFF benchmarks share: the program started offscreen and answering
// itself, a temporary folder removed at exit, large test files written with
// libtiff, and libtiff's plain strip read to compare against.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "vcl/Vcl.h"

namespace bench {

// Every message box and form answered with OK; no file dialogs.
class Unattended : public TUserInteraction {
 public:
  int messageBox(const std::string&, const std::string&, int) override { return IDOK; }
  TModalResult showModal(TForm*) override { return mrOk; }
  bool executeOpenDialog(TOpenDialog*) override { return false; }
  bool executeSaveDialog(TSaveDialog*) override { return false; }
};

// Starts the program once, answered by interaction (which it keeps).
inline void startProgram(const char* programName, TUserInteraction* interaction = new Unattended) {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static std::string name = programName;
  static char* argv[] = {name.data(), nullptr};
  new TApplication(argc, argv);
  Application->setInteraction(interaction);
  createApplicationForms();
}

// A private temporary folder, made when first needed and removed at exit.
inline const std::string& folder() {
  static std::string path;
  if (path.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessavir-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
    std::atexit([] { std::filesystem::remove_all(path); });
  }
  return path;
}

// A file opened for writing ("wl" or "wb") with the tags of an uncompressed
// gray image in strips.
inline TIFF* openGrayStrips(const std::string& path, const char* mode, int side, int bits, int rowsPerStrip) {
  TIFF* tiff = TIFFOpen(path.c_str(), mode);
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(side));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(side));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
  return tiff;
}

// A georeference of 30 m pixels in EPSG 32612.
inline void setGeoTags(TIFF* tiff) {
  static char pixelScaleName[] = "ModelPixelScaleTag";
  static char tiepointName[] = "ModelTiepointTag";
  static char keyDirectoryName[] = "GeoKeyDirectoryTag";
  static const TIFFFieldInfo geoFields[] = {
      {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, pixelScaleName},
      {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, tiepointName},
      {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, keyDirectoryName},
  };
  TIFFMergeFieldInfo(tiff, geoFields, 3);
  const double scale[3] = {30, 30, 0};
  const double tiepoint[6] = {0, 0, 0, 500000, 4500000, 0};
  const uint16_t keys[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32612};
  TIFFSetField(tiff, 33550, 3, scale);
  TIFFSetField(tiff, 33922, 6, tiepoint);
  TIFFSetField(tiff, 34735, 16, keys);
}

// libtiff decoding every strip (or tile) of a file into one reused buffer.
template <bool Tiled>
void libTiffReadChunks(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  std::vector<uint8_t> buffer(size_t(Tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff)));
  const uint32_t chunks = Tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  for (uint32_t s = 0; s < chunks; ++s) {
    if constexpr (Tiled)
      TIFFReadEncodedTile(tiff, s, buffer.data(), tmsize_t(-1));
    else
      TIFFReadEncodedStrip(tiff, s, buffer.data(), tmsize_t(-1));
  }
  benchmark::DoNotOptimize(buffer.data());
  TIFFClose(tiff);
}

}  // namespace bench
