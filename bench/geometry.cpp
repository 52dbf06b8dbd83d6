// Bundle splitting beside gdal_translate writing each band of the same
// bundle: a 4-band 8-bit planar 10000 x 10000 bundle copied band by band, and
// a 5-band 16-bit chunky 5000 x 5000 one scaled to 8 bits by each band's
// maximum. Then a 10000 x 10000 8-bit band opened, cut or resized by the
// menu commands and saved as a GeoTIFF, beside gdal_translate doing the same
// to the same file: the central 5000 x 5000 subset (-srcwin) and the scale
// to half the size (-outsize 50% 50%). Counters: peak resident memory (kB)
// of our process and of the peer's processes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BenchTiffFiles.h"
#include "geometry/SubsetDialog.h"
#include "geometry/ResizeDataInputForm.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

long peakKilobytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// A bundle of side x side written strip by strip: planar 8-bit RGB of
// samples planes, or chunky 16-bit gray of samples samples.
std::string writeBundle(const std::string& name, int side, int samples, bool planar) {
  const std::string path = bench::folder() + "/" + name;
  const int bits = planar ? 8 : 16;
  LibtiffLayout layout{.width = side, .height = side, .samples = samples, .bits = bits, .rowsPerStrip = 16};
  TIFF* tiff = openLibtiffFile(path, layout, LibtiffGeoreference{500000, 4500000, 30, 32612});
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(planar ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  std::vector<uint16_t> extras(size_t(samples - (planar ? 3 : 1)), EXTRASAMPLE_UNSPECIFIED);
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(extras.size()), extras.data());
  const int perLine = planar ? 1 : samples;
  std::vector<uint8_t> line(size_t(side) * perLine * (bits / 8));
  for (int plane = 0; plane < (planar ? samples : 1); ++plane)
    for (int r = 0; r < side; ++r) {
      for (size_t i = 0; i < line.size() / (bits / 8); ++i) {
        const unsigned v = unsigned(r * 7 + int(i) * 3 + plane * 40);
        if (bits == 8)
          line[i] = uint8_t(v);
        else
          reinterpret_cast<uint16_t*>(line.data())[i] = uint16_t(v % 4000);
      }
      TIFFWriteScanline(tiff, line.data(), uint32_t(r), uint16_t(plane));
    }
  TIFFClose(tiff);
  return path;
}

const std::string& planarBundle() {
  static const std::string path = writeBundle("planar4.tif", 10000, 4, true);
  return path;
}

const std::string& chunkyBundle() {
  static const std::string path = writeBundle("chunky5.tif", 5000, 5, false);
  return path;
}

// File | Open answered with the files, every save dialog with saveName, and
// the resize dialog with half the image's size; every other form with OK.
class GeometryAnswering : public bench::OpenAnswering {
 public:
  std::string saveName;
  bool executeSaveDialog(TSaveDialog* dialog) override {
    dialog->FileName = saveName;
    dialog->Files()->Clear();
    dialog->Files()->Add(saveName);
    return true;
  }
  TModalResult showModal(TForm* form) override {
    if (form != Form23) return mrOk;
    Form23->rowsInputBox->setText(std::to_string(Form23->imageRows / 2));
    Form23->columnsInputBox->setText(std::to_string(Form23->imageColumns / 2));
    Form23->CheckBox1->setChecked(false);
    Form23->Button1Click(nullptr);
    return Form23->ModalResult();
  }
};

GeometryAnswering& program() {
  static GeometryAnswering* answering = nullptr;
  if (!answering) {
    answering = new GeometryAnswering;
    bench::startProgram("bench_geometry", answering);
    MainWindow->informationMessagesOn = false;
  }
  return *answering;
}

void split(benchmark::State& state, const std::string& path, int displayBits) {
  program();
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    controller.setOutputBaseName(bench::folder() + "/ours.tif");
    controller.setDisplayBits(displayBits);
    controller.openTiffFile(path.c_str(), 0);
  }
  state.counters["peak_kB"] = double(peakKilobytes(RUSAGE_SELF));
}

void gdalBands(benchmark::State& state, const std::string& path, int bands, const char* options) {
  for (auto _ : state) {
    for (int k = 1; k <= bands; ++k) {
      const std::string command = "gdal_translate -q " + std::string(options) + " -b " +
                                  std::to_string(k) + " '" + path + "' '" + bench::folder() +
                                  "/gdal-" + std::to_string(k) + ".tif'";
      if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
    }
  }
  state.counters["peak_kB"] = double(peakKilobytes(RUSAGE_CHILDREN));
}

constexpr int kSide = 10000;

const std::string& grayBand() {
  static const std::string path = bench::grayGeoTiff("band.tif", kSide);
  return path;
}

// The file's width and height as libtiff reads them; 0 x 0 when it cannot.
std::pair<uint32_t, uint32_t> tiffSize(const std::string& path) {
  uint32_t width = 0, height = 0;
  if (TIFF* tiff = TIFFOpen(path.c_str(), "r")) {
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFClose(tiff);
  }
  return {width, height};
}

// The band opened, the command run and its result saved by File | Save
// Image | GeoTiff, all timed; Close after it is not.
template <class Command>
void commandAndSave(benchmark::State& state, const std::string& saved, Command command) {
  GeometryAnswering& answering = program();
  answering.files = {grayBand()};
  answering.saveName = saved;
  auto click = [](const char* name) { return MainWindow->findMenuItem(name)->Click(); };
  bench::resetPeak();
  for (auto _ : state) {
    if (!click("Open1") || !command(click) || !click("GeoTiff1"))
      state.SkipWithError("a command was refused");
    state.PauseTiming();
    if (tiffSize(saved) != std::pair<uint32_t, uint32_t>(kSide / 2, kSide / 2))
      state.SkipWithError("the saved file is not 5000 x 5000");
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.counters["peak_kB"] = bench::peakKilobytesSinceReset();
}

// gdal_translate with the arguments, its own process; counter: its peak.
void gdalTranslate(benchmark::State& state, std::vector<std::string> arguments) {
  const std::string saved = bench::folder() + "/gdal.tif";
  arguments.insert(arguments.begin(), {"gdal_translate", "-q"});
  arguments.insert(arguments.end(), {grayBand(), saved});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  long peak = 0;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || status != 0)
      state.SkipWithError("gdal_translate failed");
    peak = std::max(peak, usage.ru_maxrss);
  }
  if (tiffSize(saved) != std::pair<uint32_t, uint32_t>(kSide / 2, kSide / 2))
    state.SkipWithError("gdal_translate's file is not 5000 x 5000");
  state.counters["peak_kB"] = double(peak);
}

void SplitPlanar4Band8(benchmark::State& state) { split(state, planarBundle(), 8); }
void GdalPlanar4Band8(benchmark::State& state) { gdalBands(state, planarBundle(), 4, ""); }
void SplitChunky5Band16To8(benchmark::State& state) { split(state, chunkyBundle(), 8); }
void GdalChunky5Band16To8(benchmark::State& state) {
  gdalBands(state, chunkyBundle(), 5, "-ot Byte -scale");
}

// Subset Utilities | "8-Bit or 16-Bit to 8-Bit", the central box typed in pixels.
void SubsetAndSave5000Of10000(benchmark::State& state) {
  commandAndSave(state, bench::folder() + "/subset.tif", [](auto click) {
    if (!click("N8Bitor16Bitto8Bit")) return false;
    typePixelBox(2500, 2500, 7500, 7500);
    Form10->EnterButtonClick(nullptr);
    return true;
  });
}
void GdalSrcwin5000Of10000(benchmark::State& state) {
  gdalTranslate(state, {"-srcwin", "2500", "2500", "5000", "5000"});
}

// Resize Images | Resize One Image | Scale, answered with half the size.
void ScaleByHalfAndSave(benchmark::State& state) {
  commandAndSave(state, bench::folder() + "/half.tif", [](auto click) { return click("Scale2"); });
}
void GdalOutsizeHalf(benchmark::State& state) { gdalTranslate(state, {"-outsize", "50%", "50%"}); }

}  // namespace

BENCHMARK(SplitPlanar4Band8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GdalPlanar4Band8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SplitChunky5Band16To8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GdalChunky5Band16To8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SubsetAndSave5000Of10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GdalSrcwin5000Of10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScaleByHalfAndSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GdalOutsizeHalf)->Unit(benchmark::kMillisecond)->Iterations(3);
