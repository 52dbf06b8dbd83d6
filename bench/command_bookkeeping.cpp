// What a command's own bookkeeping costs the person who waits for it: the
// record of every form and of the session taken as the command begins, and
// what its end does with it, with a colour picture of 0, 1000 x 1000 or
// 7000 x 7000 pixels on screen (every other form as the program made it).
// - KeptRun: a command that reaches its end at once (the record is taken
//   and dropped).
// - EarlyEnd: a command that ends early at once (the record is taken and
//   every form and the session's values are put back).
// - DrawnOver: a command that draws one pixel on the picture it found and
//   ends: the one copy of that picture the record's hold then costs, which
//   is what giving it back needs; nothing is copied for a picture the
//   command leaves alone or makes anew.
// Beside them, what the pictures would cost a record that copied them
// (PictureCopy) or a watch that compared their rows (RowDigest, one hash
// of every scan line, as the program did before it knew how its commands
// ended), each with numpy's time for the same work on a picture of the
// same bytes as the counter numpy_s (command_bookkeeping_numpy.py: one
// ndarray copy; one zlib.crc32 over every row).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "BenchTiffFiles.h"
#include "app/CommandRun.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"

namespace {

void showPicture(int side) {
  bench::startProgram("bench_command_bookkeeping");
  MainWindow->informationMessagesOn = false;
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  picture->setPixelFormat(pf24bit);
  picture->setSize(side, side);
  for (int row = 0; row < side; ++row) std::memset(picture->ScanLine(row), row % 251, size_t(picture->bytesPerLine()));
  if (side > 0) RGBForm->Show();
}

void runCommand(benchmark::State& state, const std::function<void()>& command) {
  showPicture(int(state.range(0)));
  for (auto _ : state) runMenuCommand(*MainWindow, "bench", command);
}

void KeptRun(benchmark::State& state) {
  runCommand(state, [] {});
}

void EarlyEnd(benchmark::State& state) { runCommand(state, EndCommandEarly); }

void DrawnOver(benchmark::State& state) {
  runCommand(state, [] {
    TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
    if (!picture->Empty()) picture->ScanLine(0)[0] ^= 1;
  });
}

// numpy's seconds for the copy (which 0) or the row digest (which 1) of a
// picture of these rows and row bytes; 0 when the peer cannot run.
double numpySeconds(int rows, int rowBytes, int which) {
  if (rows == 0) return 0;
  const std::string script =
      (std::filesystem::path(__FILE__).parent_path() / "command_bookkeeping_numpy.py").string();
  const std::string command =
      "/usr/bin/python3 '" + script + "' " + std::to_string(rows) + " " + std::to_string(rowBytes);
  FILE* peer = popen(command.c_str(), "r");
  if (!peer) return 0;
  double seconds[2] = {0, 0};
  const bool read = std::fscanf(peer, "%lf %lf", &seconds[0], &seconds[1]) == 2;
  pclose(peer);
  return read ? seconds[which] : 0;
}

void withNumpy(benchmark::State& state, int which) {
  const TBitmap& picture = *RGBForm->Image1->Picture()->Bitmap();
  state.counters["numpy_s"] = numpySeconds(picture.Height(), picture.bytesPerLine(), which);
}

void PictureCopy(benchmark::State& state) {
  showPicture(int(state.range(0)));
  for (auto _ : state) {
    TBitmap copy;
    copy.Assign(RGBForm->Image1->Picture()->Bitmap());
    benchmark::DoNotOptimize(copy.ScanLine(0));
  }
  withNumpy(state, 0);
}

void RowDigest(benchmark::State& state) {
  showPicture(int(state.range(0)));
  const TBitmap& picture = *RGBForm->Image1->Picture()->Bitmap();
  for (auto _ : state) {
    size_t digest = 0;
    for (int row = 0; row < picture.Height(); ++row)
      digest = digest * 31 + std::hash<std::string_view>()(std::string_view(
                                 reinterpret_cast<const char*>(picture.ScanLine(row)), size_t(picture.bytesPerLine())));
    benchmark::DoNotOptimize(digest);
  }
  withNumpy(state, 1);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1000)->Arg(7000)->Unit(benchmark::kMicrosecond); }

BENCHMARK(KeptRun)->Apply(sizes);
BENCHMARK(EarlyEnd)->Apply(sizes);
BENCHMARK(DrawnOver)->Apply(sizes);
BENCHMARK(PictureCopy)->Apply(sizes);
BENCHMARK(RowDigest)->Apply(sizes);

}  // namespace
