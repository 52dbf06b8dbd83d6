#pragma once
// What the TIFF benchmarks share: the program started offscreen and answering
// itself, a temporary folder removed at exit, large test files written with
// libtiff (through the tests' fixture writer), and libtiff's plain strip read to compare against.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "support/FilesAndCommands.h"
#include "support/LibTiffWrite.h"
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

// Answers the open dialog with the files set (the first as its file name),
// and every box and form with OK.
class OpenAnswering : public Unattended {
 public:
  std::vector<std::string> files;
  bool executeOpenDialog(TOpenDialog* dialog) override {
    dialog->Files()->Clear();
    for (const std::string& file : files) dialog->Files()->Add(file);
    dialog->FileName = files.front();
    return true;
  }
};

// Runs a peer script that prints "name milliseconds" lines and records each
// as the counter name_ms; an empty report skips the benchmark.
inline void peerCounters(benchmark::State& state, const std::string& command) {
  std::istringstream lines(runCommand(command));
  std::string name;
  double milliseconds = 0;
  bool any = false;
  while (lines >> name >> milliseconds) {
    state.counters[name + "_ms"] = milliseconds;
    any = true;
  }
  if (!any) state.SkipWithError("the peer printed nothing (is numpy installed for /usr/bin/python3?)");
}

// What starting a peer's process costs before it does any work (startCommand
// loads what the peer loads and reads nothing): the median of five runs. It
// is taken off the peer's times, since ours run in a started program.
inline double processStartSeconds(const std::string& startCommand) {
  std::vector<double> seconds;
  for (int k = 0; k < 5; ++k) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(startCommand.c_str()) != 0) return 0.0;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    seconds.push_back(took.count());
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[2];
}

// The Python peers' start: the interpreter with GDAL's bindings loaded.
inline const std::string gdalPythonStart = "/usr/bin/python3 -c 'from osgeo import gdal' >/dev/null 2>&1";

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

// The program started once, answering File | Open with the files, hints off.
inline OpenAnswering& startAnswering(const char* programName, std::vector<std::string> files) {
  static OpenAnswering* answering = nullptr;
  if (!answering) {
    answering = new OpenAnswering;
    startProgram(programName, answering);
    MainWindow->informationMessagesOn = false;
  }
  answering->files = std::move(files);
  return *answering;
}

// A command timed as a person runs it: File | Open before it and the check
// of its picture and Close after it are not timed.
template <class Check>
void timeCommand(benchmark::State& state, const char* command, Check pictureIsRight) {
  auto click = [](const char* name) { return MainWindow->findMenuItem(name)->Click(); };
  for (auto _ : state) {
    state.PauseTiming();
    click("Open1");
    state.ResumeTiming();
    if (!click(command)) state.SkipWithError("the command was refused");
    state.PauseTiming();
    if (!pictureIsRight()) state.SkipWithError("the picture is not the files'");
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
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

// A little-endian gray file of side x side opened for writing its strips,
// georeferenced with 30 m pixels in EPSG 32612 when asked.
inline TIFF* openGrayStrips(const std::string& path, int side, int bits, int rowsPerStrip,
                            bool georeferenced = false) {
  const LibtiffLayout layout{.width = side, .height = side, .bits = bits, .rowsPerStrip = rowsPerStrip};
  std::optional<LibtiffGeoreference> georeference;
  if (georeferenced) georeference = LibtiffGeoreference{500000, 4500000, 30, 32612};
  return openLibtiffFile(path, layout, georeference);
}

// A georeferenced 8-bit gray file of side x side in strips of 64 rows whose
// pixel (r, c) is r + c, written once; its path.
inline std::string grayGeoTiff(const std::string& name, int side) {
  const std::string path = folder() + "/" + name;
  TIFF* tiff = openGrayStrips(path, side, 8, 64, true);
  std::vector<uint8_t> line(static_cast<size_t>(side));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) line[size_t(c)] = uint8_t(r + c);
    TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
  }
  TIFFClose(tiff);
  return path;
}

// The peak resident size from a reset on: the heap freed by earlier
// benchmarks handed back, the kernel's high-water mark reset.
inline void resetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}
// A figure of /proc/self/status in kB: "VmHWM:" the peak, "VmRSS:" now.
inline double statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kilobytes = 0;
  while (status >> key)
    if (key == field && status >> kilobytes) break;
  return kilobytes;
}
inline double peakKilobytesSinceReset() { return statusKilobytes("VmHWM:"); }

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

// libtiff decoding every strip into its place in a new block of imageBytes,
// which pays the first touch of the destination as a new band array does.
inline void libTiffStripsIntoNewImage(const std::string& path, size_t imageBytes) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  std::unique_ptr<uint8_t[]> image(new uint8_t[imageBytes]);
  const tmsize_t stripBytes = TIFFStripSize(tiff);
  const uint32_t strips = TIFFNumberOfStrips(tiff);
  for (uint32_t s = 0; s < strips; ++s) {
    const tmsize_t offset = tmsize_t(s) * stripBytes;
    TIFFReadEncodedStrip(tiff, s, image.get() + offset,
                         std::min(stripBytes, tmsize_t(imageBytes) - offset));
  }
  benchmark::DoNotOptimize(image.get());
  TIFFClose(tiff);
}

}  // namespace bench
