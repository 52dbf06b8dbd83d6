// Mode 1 of the LSQR driver on a band with scan-line-off-like diagonal
// stripes of 0, beside scipy's LSQR on the same matrix.
//
// BM_Mode1Driver: the whole driver (system build, Laplacian start, 100
// iterations, bytes out); counters peak_MB (the growth of the peak resident
// size over one call, measured in a child process) and target_MB (the arrays
// the solve may hold: tables, solver vectors, float image, double mask,
// start estimate, output band).
// BM_SolveBesideScipy: lsqr_solve alone on the built system, then
// bench/lsqr_scipy.py on the same CSR matrix, b and x0 with the same damp,
// atol, btol, conlim and iter_lim; counters scipy_s (its solve time) and
// max_dx (the largest difference of x).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OutputHash.h"
#include "gapfill/ComputationManager.h"
#include "gapfill/Lsqr.h"
#include "gapfill/LsqrDrivers.h"
#include "gapfill/LsqrProducts.h"
#include "gapfill/SparseSystem.h"
#include "session/AllocationManager.h"

namespace {

constexpr int kIterations = 100;
// Both benchmarks pass this count on, one to the driver and one to SparseSystem, so their starting
// estimates come from the same number of passes.
constexpr int kLaplacianIterations = 10;
// Used by the solve beside scipy alone, where both solvers get the same values; the driver call
// takes no such arguments.
constexpr double kDamp = 0.09, kTol = 1e-10, kConlim = 10000;

// Zero stripes 7 columns wide, repeated every 45 columns and moved one column left every 3 rows:
// row 0 is 0 at columns 0-6 and 45-51, row 3 at 0-5 and 44-50. The other pixels lie in 40..219, so
// 0 marks the stripes alone and 255 does not occur. The caller gets the rows.
unsigned char** stripedBand(int rows, int columns) {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      band[r][c] = ((c + r / 3) % 45) < 7 ? 0 : (unsigned char)(40 + (r * 7 + c * 3) % 180);
  return band;
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// The arrays a mode-1 solve may hold, in bytes.
double targetBytes(int rows, int columns) {
  unsigned char** band = stripedBand(rows, columns);
  int64_t known = 0;
  // Known means neither 0 nor 255; the count sets how many equations the system has beyond one per
  // pixel.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) known += band[r][c] != 0 && band[r][c] != 255;
  releaseRows(band, rows);
  // n is the number of unknowns, one per pixel; m adds one equation for each known pixel.
  const double n = double(rows) * columns, m = n + double(known);
  const double entries = double(ComputationManager::entryCount(rows, columns, known));
  // Five bytes per matrix entry, then one byte and two row pointers per equation.
  const double tables = 4 * entries + entries + m + 2 * sizeof(void*) * m;
  // In order: solver vectors, float image, double mask, start estimate and output band. Beside the
  // tables this comes to 4m + 33n bytes, so the 33n part is 132,000,000 bytes for 2000 x 2000.
  return tables + 4 * (m + 4 * n) + 4 * n + 8 * n + 4 * n + n;
}

// Growth of the peak resident size over one driver call, in a child.
double peakBytes(int rows, int columns) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    unsigned char** band = stripedBand(rows, columns);
    // The peak a process reports never falls, so a fresh child keeps earlier solves out of the
    // figure. The band is made before the first reading and so is not counted as growth.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    unsigned char** output = runLsqrSolver(rows, columns, kIterations, kLaplacianIterations, 0,
                                           band, nullptr, nullptr, nullptr, nullptr, 1);
    getrusage(RUSAGE_SELF, &after);
    // Linux gives ru_maxrss in kilobytes.
    const double grown = double(after.ru_maxrss - before.ru_maxrss) * 1024.0;
    if (output) releaseRows(output, rows);
    if (write(pipeEnds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
    // _exit leaves without running the exit handlers or flushing the stdio buffers inherited from
    // the parent.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies before writing gives end of file and the
  // result stays -1; left open, the read would wait forever.
  close(pipeEnds[1]);
  double grown = -1;
  if (read(pipeEnds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return grown;
}

void BM_Mode1Driver(benchmark::State& state) {
  const int rows = int(state.range(0)), columns = int(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    unsigned char** band = stripedBand(rows, columns);
    state.ResumeTiming();
    unsigned char** output = runLsqrSolver(rows, columns, kIterations, kLaplacianIterations, 0,
                                           band, nullptr, nullptr, nullptr, nullptr, 1);
    benchmark::DoNotOptimize(output);
    state.PauseTiming();
    if (output) releaseRows(output, rows);
    state.ResumeTiming();
  }
  // Taken after the loop, so neither the child's extra solve nor the count of known pixels enters
  // the measured time.
  state.counters["peak_MB"] = megabytes(peakBytes(rows, columns));
  state.counters["target_MB"] = megabytes(targetBytes(rows, columns));
}

template <class T>
void writeBinary(const std::filesystem::path& file, const T* values, size_t count) {
  // Bare values with no header, so the reader must know each type. The temporary stream closes at
  // the end of the statement, leaving the file complete before the peer starts.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(values), std::streamsize(count * sizeof(T)));
}

void BM_SolveBesideScipy(benchmark::State& state) {
  const int rows = int(state.range(0)), columns = int(state.range(1));
  SparseSystem system(rows, columns, kLaplacianIterations, 0);
  if (!system.buildSystem(rows, columns, stripedBand(rows, columns))) {
    state.SkipWithError("the system was not built");
    return;
  }
  const int m = system.getEquationCount(), n = system.getVariableCount();
  // The record points into the system's tables rather than copying them, so they must stay until
  // the last solve is over.
  imageProductRecord record{system.getIndexRows(), system.getCoefficientRows(),
                            system.getEntryCounts(), m};
  const ImageProductParts parts = splitImageProduct(record, n);
  // The record keeps only this address; parts has to outlive each lsqr_solve call.
  record.parts = &parts;

  // The same matrix for the peer, as CSR.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_lsqr_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // Running sums of the entry counts: rows of 5, 1 and 5 entries give 0, 5, 6, 11. The vectors
    // of this block are freed before the solver's arrays are allocated.
    std::vector<int64_t> indptr(size_t(m) + 1, 0);
    for (int q = 0; q < m; ++q) indptr[q + 1] = indptr[q] + record.entryCounts[q];
    std::vector<int32_t> indices;
    std::vector<float> data;
    indices.reserve(size_t(indptr[m]));
    data.reserve(size_t(indptr[m]));
    for (int q = 0; q < m; ++q)
      for (int j = 0; j < record.entryCounts[q]; ++j) {
        indices.push_back(record.indexRows[q][j]);
        data.push_back(record.coefficientRows[q][j]);
      }
    writeBinary(folder / "indptr.bin", indptr.data(), indptr.size());
    writeBinary(folder / "indices.bin", indices.data(), indices.size());
    writeBinary(folder / "data.bin", data.data(), data.size());
    writeBinary(folder / "b.bin", system.getRightHandSide(), size_t(m));
    writeBinary(folder / "x0.bin", system.getInitialEstimate(), size_t(n));
  }

  lsqr_in* in;
  lsqr_out* out;
  lsqr_wrk* work;
  lsqr_fnc* function;
  if (!alloc_lsqr_all(&in, &out, &work, &function, m, n)) {
    state.SkipWithError("no memory for the solver");
    return;
  }
  function->product = imageSystemProduct;
  for (auto _ : state) {
    // Both vectors are filled again for each iteration, outside the clock readings, so each solve
    // starts from the same b and x0.
    std::copy_n(system.getRightHandSide(), m, in->rhs->elements);
    std::copy_n(system.getInitialEstimate(), n, in->solution->elements);
    in->row_count = m;
    in->column_count = n;
    in->damping = kDamp;
    in->atol = in->btol = kTol;
    in->conlim = kConlim;
    in->iteration_limit = kIterations;
    const auto start = std::chrono::steady_clock::now();
    lsqr_solve(in, out, work, function, &record);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }

  // The script is looked for beside this source file, at the path the compiler was given.
  const std::string script =
      (std::filesystem::path(__FILE__).parent_path() / "lsqr_scipy.py").string();
  char command[2048];
  // 17 significant digits carry a double through text unchanged, so the peer gets exactly our
  // damping and limits. kTol goes twice, as atol and btol.
  std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' %d %d %.17g %.17g %.17g %.17g %d",
                script.c_str(), folder.c_str(), m, n, kDamp, kTol, kTol, kConlim, kIterations);
  double scipySeconds = -1;
  int scipyStop = -1, scipyIterations = -1;
  if (FILE* peer = popen(command, "r")) {
    if (std::fscanf(peer, "%lf %d %d", &scipySeconds, &scipyStop, &scipyIterations) != 3)
      scipySeconds = -1;
    // pclose waits for the script to end, so its solution file is finished before it is read
    // below.
    pclose(peer);
  }
  // Filled with NaN so that a missing result file shows. std::max keeps its first argument when
  // the second is NaN, so the loop below would report 0; max_dx therefore tests scipyX[0] and
  // gives -1.
  std::vector<float> scipyX(size_t(n), NAN);
  std::ifstream(folder / "x_scipy.bin", std::ios::binary)
      .read(reinterpret_cast<char*>(scipyX.data()), std::streamsize(n * sizeof(float)));
  double largest = 0;
  for (int i = 0; i < n; ++i)
    largest = std::max(largest, double(std::fabs(out->solution->elements[i] - scipyX[i])));
  state.counters["scipy_s"] = scipySeconds;
  state.counters["scipy_itn"] = scipyIterations;
  state.counters["our_itn"] = out->iteration_count;
  state.counters["max_dx"] = std::isnan(scipyX[0]) ? -1 : largest;
  // Must come before release_lsqr_all, as it reads our solution from the solver's output.
  bench::OutputHash hash;
  hash.add(out->solution->elements, size_t(n) * sizeof(float));
  state.counters["x_hash"] = hash.counter();

  release_lsqr_all(in, out, work, function);
  std::filesystem::remove_all(folder);
  AllocationManager buffers;
  buffers.freeBuffer(system.getRightHandSide());
  buffers.freeBuffer(system.getInitialEstimate());
  unsigned char** output = system.getOutputBand();
  releaseRows(output, rows);
  system.releaseTables();
}

}  // namespace

BENCHMARK(BM_Mode1Driver)->Args({2000, 2000})->Args({2999, 3001})->Unit(benchmark::kSecond)->Iterations(1);
// Manual time counts just the span given to SetIterationTime, which holds lsqr_solve alone.
BENCHMARK(BM_SolveBesideScipy)
    ->Args({1500, 1400})
    ->Args({2000, 2000})
    ->Args({2999, 3001})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
