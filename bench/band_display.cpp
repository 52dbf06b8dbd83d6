// A 10000 x 10000 8-bit band (strips of 64 rows) loaded into slot 1 and
// drawn into the band window as a command does, beside libtiff's plain read
// of the same file (into one reused buffer, and into a new block as a new
// band is); the drawer alone; and the window repainting its visible 500 x 500
// while it scrolls over pictures of growing size, which should cost the same
// whatever the picture's size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

constexpr int kSide = 10000;
constexpr int kRowsPerStrip = 64;

uint8_t sample(int r, int c) { return uint8_t(r * 7 + c * 13); }

// The band file, written by libtiff once.
const std::string& bandFile() {
  static std::string path;
  if (!path.empty()) return path;
  path = bench::folder() + "/band.tif";
  TIFF* tiff = bench::openGrayStrips(path, kSide, 8, kRowsPerStrip);
  std::vector<uint8_t> line(kSide);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) line[size_t(c)] = sample(r, c);
    TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
  }
  TIFFClose(tiff);
  return path;
}

// A band of side x side in one block with its row table.
struct Band {
  std::vector<unsigned char> samples;
  std::vector<unsigned char*> rows;
  explicit Band(int side) : samples(size_t(side) * size_t(side)), rows(size_t(side)) {
    for (int r = 0; r < side; ++r) {
      rows[size_t(r)] = samples.data() + size_t(r) * size_t(side);
      for (int c = 0; c < side; ++c) rows[size_t(r)][c] = sample(r, c);
    }
  }
};

// File | Open's slot 1, then loadGeoTiffSlot1 with the display on.
void BM_LoadAndDrawSlot1(benchmark::State& state) {
  bench::startProgram("bench_band_display");
  MainWindow->fileNameSlots[0] = bandFile();
  MainWindow->grayscaleCheck->setChecked(true);
  MainWindow->dataBitDepth = 8;
  for (auto _ : state) {
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    displayBmpImage = new CREATE_BMP_IMAGE;
    if (!MainWindow->loadGeoTiffSlot1()) state.SkipWithError("the band was not loaded");
    geotiffFileController->releaseBandArray8(geotiffFileController->band1Array, kSide);
    delete displayBmpImage;
    displayBmpImage = nullptr;
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_LoadAndDrawSlot1)->Unit(benchmark::kMillisecond)->UseRealTime();

// libtiff reading the same strips into one buffer.
void BM_LibTiffRead(benchmark::State& state) {
  const std::string& path = bandFile();
  std::vector<uint8_t> buffer(size_t(kSide) * kSide);
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    const tstrip_t strips = TIFFNumberOfStrips(tiff);
    uint8_t* at = buffer.data();
    for (tstrip_t s = 0; s < strips; ++s) at += TIFFReadEncodedStrip(tiff, s, at, tmsize_t(-1));
    TIFFClose(tiff);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_LibTiffRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// libtiff reading the same strips into a new image-sized block, the first
// touch a new band array also pays.
void BM_LibTiffReadIntoNewImage(benchmark::State& state) {
  const std::string& path = bandFile();
  for (auto _ : state) bench::libTiffStripsIntoNewImage(path, size_t(kSide) * kSide);
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_LibTiffReadIntoNewImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawer alone: 24-bit (argument 24) or 8-bit palette (argument 8).
void BM_DrawBandWindow(benchmark::State& state) {
  bench::startProgram("bench_band_display");
  static Band band(kSide);
  CREATE_BMP_IMAGE drawer;
  for (auto _ : state) {
    if (state.range(0) == 24) {
      drawer.writeGray24ToImageForm(band.rows.data(), kSide, kSide);
    } else {
      drawer.writeGray8ToImageForm(band.rows.data(), kSide, kSide);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_DrawBandWindow)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shown window scrolled and repainted (grabbed as a person sees it),
// over pictures of 1000, 5000 and 20000 pixels a side.
void BM_ScrollAndRepaint(benchmark::State& state) {
  bench::startProgram("bench_band_display");
  const int side = int(state.range(0));
  {
    Band band(side);
    CREATE_BMP_IMAGE().writeGray8ToImageForm(band.rows.data(), side, side);
  }
  ImageForm->Show();
  Application->ProcessMessages();
  TBitmap seen;
  int step = 0;
  for (auto _ : state) {
    const int position = (step++ * 397) % (side - 500);
    ImageForm->HorzScrollBar()->setPosition(position);
    ImageForm->VertScrollBar()->setPosition(position);
    ImageForm->grabWindow(&seen);
  }
  ImageForm->Hide();
  ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
}
BENCHMARK(BM_ScrollAndRepaint)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
