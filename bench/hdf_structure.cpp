// HDF files opened and shown (or refused) as a person does it: File | Open,
// then Display Single Grayscal Band Image with the band form's default, on
// the damaged files that once kept the structure check busy for seconds, on
// two hand-made ASTER shapes of the same kind, on the sound SPOT Vegetation
// files it once refused, and on sound product-sized MODIS and ASTER files
// written by the HDF4 library; each beside gdalinfo on the same file, its
// process start taken off. Counters: the command's peak resident memory
// (high-water mark reset before it), whether a picture was shown, and a
// digest of the shown picture; and the MODIS structure check alone. Files
// are made in a temporary folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "OutputHash.h"
#include "display/ImageForm.h"
#include "formats/hdf/HdfFixtures.h"
#include "formats/hdf/HdfIoUtilities.h"
#include "formats/hdf/HdfReproducers.h"

namespace {

namespace fs = std::filesystem;

// A reproducer under its product name, unpacked when kept compressed.
std::string reproducer(const std::string& folder) {
  const fs::path to = fs::path(bench::folder()) / folder;
  fs::create_directories(to);
  return copyReproducer(folder, to.string());
}

// ASTER group 0: a 1001 x 1000 8-bit band of 7s with its number type,
// dimension record and group, all in the first descriptor block.
std::vector<HdfElement> asterGroup() {
  return {{702, 1, std::vector<uint8_t>(1001 * 1000, 7)},
          {106, 1, numberTypeRecord(8)},
          {701, 1, dimensionRecord({1001, 1000}, 1)},
          {720, 1, groupRecord({{702, 1}, {106, 1}, {701, 1}})}};
}

void put32(std::vector<uint8_t>& bytes, size_t at, int64_t value) {
  const auto b = bigEndian32({value});
  std::copy(b.begin(), b.end(), bytes.begin() + ptrdiff_t(at));
}

// The ASTER group after a million group descriptors (16 blocks of 65,535)
// that all name one group head of another data set: 13 MB.
std::string asterAfterAMillionGroups() {
  std::vector<std::vector<HdfElement>> blocks;
  const std::vector<uint8_t> otherHead = groupRecord({{702, 2}, {106, 2}, {701, 2}});
  blocks.push_back({{1, 0, otherHead}});  // the head, at 4 + 6 + 12
  for (int b = 0; b < 16; ++b) {
    std::vector<HdfElement> groups;
    for (int k = 0; k < 65535; ++k) groups.push_back({720, uint16_t(1 + k), {}, 22, 12});
    blocks.push_back(groups);
  }
  blocks.push_back(asterGroup());
  const std::string path = bench::folder() + "/AST_L1B_million_groups.hdf";
  writeBytes(path, buildHdfBlocks(blocks));
  return path;
}

// The ASTER group in the first block, then two million empty 6-byte blocks
// chained one after another: 13 MB.
std::string asterTwoMillionBlocks() {
  std::vector<uint8_t> bytes = buildHdf(asterGroup());
  const int64_t first = int64_t(bytes.size());
  constexpr int64_t blocks = 2000000;
  put32(bytes, 6, first);
  bytes.resize(size_t(first + 6 * blocks), 0);
  for (int64_t k = 0; k + 1 < blocks; ++k) put32(bytes, size_t(first + 6 * k + 2), first + 6 * (k + 1));
  const std::string path = bench::folder() + "/AST_L1B_two_million_blocks.hdf";
  writeBytes(path, bytes);
  return path;
}

// A MOD09GQ-sized product: the observation count and the two bands, each
// 4800 x 4800 int16, deflated as the real ones are.
std::string modisProduct() {
  const std::string path = bench::folder() + "/MOD09GQ.A2010001.h08v05.bench.hdf";
  const auto set = [](int k) {
    return SdDataSet{SdDataSet::int16, 4800, 4800, [k](int r, int c) { return (r * 7 + c * (k + 3)) % 5000 - 100; }};
  };
  writeSdFile(path, {set(0), set(1), set(2)}, 1);
  return path;
}

// An ASTER L1B-sized product: the fifteen bands at their product sizes
// (VNIR 4200 x 4980 and the backward 3B 4600 x 4980 bytes, SWIR 2100 x
// 2490 bytes, TIR 700 x 830 16-bit), each after the small set the products
// keep beside it.
std::string asterProduct() {
  const std::string path = bench::folder() + "/AST_L1B_00301012005.bench.hdf";
  std::vector<SdDataSet> sets;
  const auto add = [&sets](SdDataSet::Type type, int rows, int columns, int k) {
    sets.push_back({SdDataSet::uint16, 11, 11, [](int r, int c) { return r + c; }});
    sets.push_back({type, rows, columns, [k](int r, int c) { return (r * 3 + c * (k + 1)) % 251 + 1; }});
  };
  for (int k = 0; k < 4; ++k) add(SdDataSet::uint8, k == 3 ? 4600 : 4200, 4980, k);
  for (int k = 4; k < 10; ++k) add(SdDataSet::uint8, 2100, 2490, k);
  for (int k = 10; k < 15; ++k) add(SdDataSet::uint16, 700, 830, k);
  writeSdFile(path, sets);
  return path;
}

struct BenchFile {
  const char* name;
  std::string (*make)();
};

const BenchFile files[] = {
    {"modis-group-label-members-quadratic", [] { return reproducer("modis-group-label-members-quadratic"); }},
    {"modis-1M-dimension-records", [] { return reproducer("modis-1M-dimension-records-file-open-each"); }},
    {"spot-third-block-16", [] { return reproducer("spot-sound-dimension-record-in-third-block/blocks16-attrs12"); }},
    {"spot-third-block-4", [] { return reproducer("spot-sound-dimension-record-in-third-block/blocks4-attrs0"); }},
    {"aster-million-group-descriptors", asterAfterAMillionGroups},
    {"aster-two-million-6-byte-blocks", asterTwoMillionBlocks},
    {"modis-09gq-4800-sound", modisProduct},
    {"aster-l1b-15-bands-sound", asterProduct},
};

const std::string& benchFile(int index) {
  static std::string paths[std::size(files)];
  std::string& path = paths[index];
  if (path.empty()) path = files[index].make();
  return path;
}

void ShowOrRefuse(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(files[index].name);
  const std::string& path = benchFile(index);
  bench::startAnswering("bench_hdf_structure", {path});
  auto click = [](const char* name) { return MainWindow->findMenuItem(name)->Click(); };
  double peakKilobytes = 0;
  bench::OutputHash digest;
  bool shown = false;
  for (auto _ : state) {
    state.PauseTiming();
    TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    picture->setSize(0, 0);
    click("Open1");
    bench::resetPeak();
    state.ResumeTiming();
    click("DisplayOneFile");
    state.PauseTiming();
    peakKilobytes = std::max(peakKilobytes, bench::peakKilobytesSinceReset());
    shown = !picture->Empty();
    digest = bench::OutputHash();
    for (int r = 0; r < picture->Height(); ++r)
      digest.add(picture->ScanLine(r), size_t(picture->Width()));
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = double(fs::file_size(path)) / 1e6;
  state.counters["peak_MB"] = peakKilobytes / 1024;
  state.counters["shown"] = shown;
  state.counters["picture_digest"] = digest.counter();
}

// The structure check alone, which the MODIS readers run before the reader
// process starts.
void StructureCheck(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(files[index].name);
  const std::string& path = benchFile(index);
  bool sound = false;
  for (auto _ : state) sound = HDF_IO_UTILITIES().hasSoundStructure(path);
  state.counters["sound"] = sound;
}

// gdalinfo reading the same file's structure, its own process.
void GdalInfo(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(files[index].name);
  const std::string command = "gdalinfo '" + benchFile(index) + "' > /dev/null 2>&1";
  const double start = bench::processStartSeconds("gdalinfo --version > /dev/null 2>&1");
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    [[maybe_unused]] const int status = std::system(command.c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["process_start_s"] = start;
  state.counters["seconds_less_start"] = seconds / double(state.iterations()) - start;
}

void everyFile(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < int(std::size(files)); ++k) b->Arg(k);
}

}  // namespace

BENCHMARK(ShowOrRefuse)->Apply(everyFile)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(StructureCheck)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalInfo)->Apply(everyFile)->Iterations(2)->Unit(benchmark::kMillisecond);
