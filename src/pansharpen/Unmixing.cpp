// Landsat linear spectral unmixing: per pixel, six ETM+ reflectances solved
// for the end members' abundances by least squares.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gapfill/LsqrDrivers.h"
#include "imageops/CalibrationDialog.h"
#include "imageops/SensorConstants.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ParallelParts.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/points/SpectralUnmixingForm.h"
#include "vcl/Application.h"

namespace {

// This order is shared by the rows of the matrix, the reflectance table and the band pointers, so
// all of them must change together. Band 6 is thermal and has no solar reflectance.
constexpr unsigned int unmixingBands[6] = {1, 2, 3, 4, 5, 7};

std::string general15(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// The bytes are taken by shifting, lowest first, so the file does not depend on the machine's own
// order: 1.0, with bits 3F800000, is written as 00 00 80 3F.
void writeLittleEndian(std::ofstream& file, const float* row, int count) {
  std::vector<unsigned char> bytes(size_t(count) * 4);
  for (size_t i = 0; i < size_t(count); ++i) {
    uint32_t bits;
    std::memcpy(&bits, &row[i], 4);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<unsigned char>(bits >> (8 * b));
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The solutions of recently seen six-band values: a pixel equal to one of
// them gets the same solution again without solving, since the solution
// depends on nothing else (each solve starts afresh).
struct RecentSolutions {
  struct Entry {
    // A real key fills at most 48 bits, so the all-ones start value matches no pixel and an unused
    // entry is always solved first.
    uint64_t key = ~uint64_t(0);  // never six bytes
    float solution[5];
    // Kept with the solution so that a repeated pixel counts as a fault again without a new solve.
    bool finite;
  };
  std::vector<Entry> entries = std::vector<Entry>(4096);
  // The product wraps at 64 bits and its top 12 bits pick one of 4096 entries, so the shift and
  // the table size must change together. Two keys that share an entry simply replace each other;
  // the stored key tells them apart.
  Entry& slot(uint64_t key) { return entries[(key * 0x9E3779B97F4A7C15ull) >> 52]; }
};

// A thread's solver and recent solutions, kept from block to block: a part
// takes one that is free, or a new one, and gives it back when done.
struct SolverState {
  LsqrUnmixer unmixer;
  RecentSolutions recent;
  SolverState(int n, int iterationLimit, float** matrix) : unmixer(6, n, iterationLimit, matrix, n) {}
};

// Parts run on several threads, so the list of free states is touched only under the lock. A state
// belongs to one part between take and giveBack, which is why the solver and its entries need no
// lock of their own.
class SolverPool {
 public:
  SolverPool(int n, int iterationLimit, float** matrix)
      : n_(n), iterationLimit_(iterationLimit), matrix_(matrix) {}
  std::unique_ptr<SolverState> take() {
    {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<SolverState> state = std::move(free_.back());
        free_.pop_back();
        return state;
      }
    }
    // Built after the lock is let go, so setting up one solver does not hold up other threads.
    return std::make_unique<SolverState>(n_, iterationLimit_, matrix_);
  }
  void giveBack(std::unique_ptr<SolverState> state) {
    const std::lock_guard lock(mutex_);
    free_.push_back(std::move(state));
  }

 private:
  int n_, iterationLimit_;
  // Borrowed, not owned: the matrix must stay in place as long as states are being made and used.
  float** matrix_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SolverState>> free_;
};

}  // namespace

// Turns a DN into radiance by gain and bias, then into reflectance using the sun elevation and day
// from the calibration dialog. A band outside unmixingBands, or one without calibration or solar
// irradiance, brings up a message and gives 0.
float PAN_SHARPEN::computeToaReflectance(unsigned char dn, unsigned int bandNumber) {
  bool known = false;
  for (unsigned int band : unmixingBands) known = known || band == bandNumber;
  const auto calibration = imageops::landsatBand(imageops::LandsatSensor::etmPlus, static_cast<int>(bandNumber));
  if (!known || !calibration || !calibration->esun) {
    ShowMessage("Unexpected band number error");
    return 0;
  }
  namespace dialog = imageops::calibration_dialog;
  const float cosine = imageops::cosSolarZenith(dialog::sunElevation());
  const float distance = imageops::earthSunDistance(dialog::dayOfYear());
  const float radiance = static_cast<float>(dn) * calibration->gain + calibration->bias;
  return imageops::reflectanceFromRadiance(distance, radiance, *calibration->esun, cosine);
}

// Solves each pixel for its end members and puts the abundances in five files or in the arrays
// given. The solution buffer holds five values and there are four arrays, so endMembers may be at
// most 5 with files and at most 4 without.
bool PAN_SHARPEN::unmixEndmembers(int rows, int columns, int, int endMembers, unsigned char** band1,
                                  unsigned char** band2, unsigned char** band3, unsigned char** band4,
                                  unsigned char** band5, unsigned char** band7, float** abundance1,
                                  float** abundance2, float** abundance3, float** abundance4, int iterationLimit,
                                  int outputCount, const char* file1, const char* file2, const char* file3,
                                  const char* file4, const char* file5) {
  const int n = endMembers;
  const bool toFiles = outputCount == 5;
  std::ofstream files[5];
  if (toFiles) {
    const char* paths[5] = {file1, file2, file3, file4, file5};
    bool opened = true;
    // All five are tried before giving up, so each file that cannot be opened gets its own
    // message.
    for (int j = 0; j < 5; ++j) {
      files[j].open(paths[j], std::ios::binary | std::ios::trunc);
      if (!files[j]) {
        feedback().log("could not open output file");
        Refuse("Output file could not be opened.  Check to see of another application is using it.");
        opened = false;
      }
    }
    if (!opened) return false;
  }

  AllocationManager manager;
  // Points at a local object, so it is set only around the allocation and the freeing and is null
  // again before any return.
  unmixAllocationManager = &manager;
  float** matrix = manager.allocateFloatRowsWithProgress(nullptr, 6, n);
  unmixAllocationManager = nullptr;
  if (!matrix) return false;
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < n; ++j) matrix[k][j] = Form41->endMemberValue(k, j);

  // Reflectance depends only on the DN and band within a call.
  float table[6][256];
  // All 1536 values are worked out here on the calling thread, as computeToaReflectance reads the
  // dialog and may show a message. The parallel parts then only read the table.
  for (int k = 0; k < 6; ++k)
    for (int dn = 0; dn < 256; ++dn)
      table[k][dn] = computeToaReflectance(static_cast<unsigned char>(dn), unmixingBands[k]);

  unsigned char** const bands[6] = {band1, band2, band3, band4, band5, band7};
  float** const arrays[4] = {abundance1, abundance2, abundance3, abundance4};
  // Rows are solved a block at a time on all cores, each pixel alone, so the
  // abundances do not depend on how the block is split; then each row is
  // written, stepped and pumped in turn.
  const int blockRows = std::clamp((1 << 17) / std::max(columns, 1), 1, 256);
  // There are five buffers even with fewer end members. Those past the last end member are never
  // written and stay 0, so their files are filled with zeros.
  std::vector<std::vector<float>> blockBuffers(toFiles ? 5 : 0,
                                               std::vector<float>(static_cast<size_t>(columns) * blockRows));
  std::atomic<uint32_t> negatives = 0;
  // Only counted inside the parts; the message boxes are shown between blocks on the calling
  // thread.
  std::atomic<int64_t> faults = 0;
  std::atomic<bool> solved = true;

  SolverPool solvers(n, iterationLimit, matrix);
  feedback().startProgress(rows);
  feedback().logLines({" ", "Computing Solution"});
  for (int first = 0; first < rows && solved; first += blockRows) {
    const int last = std::min(rows, first + blockRows);
    const int64_t pixels = int64_t(last - first) * columns;
    platform::forEachPartInParallel(0, pixels, 1024, [&](int64_t from, int64_t to) {
      std::unique_ptr<SolverState> state = solvers.take();
      // The other parts of the block still finish, but the loop ends before any row of this block
      // is written.
      if (!state->unmixer.ok()) {
        solved = false;
        return;
      }
      LsqrUnmixer& unmixer = state->unmixer;
      RecentSolutions& recent = state->recent;
      float rhs[6];
      uint32_t partNegatives = 0;
      int64_t partFaults = 0;
      for (int64_t i = from; i < to; ++i) {
        // The index runs over the whole block: with 7000 columns, 7005 is column 5 of the block's
        // second row.
        const int r = first + int(i / columns), c = int(i % columns);
        float values[5] = {};
        uint64_t key = 0;
        // The first band ends up in the highest of six bytes: DNs 1 to 6 give 0x010203040506.
        for (int k = 0; k < 6; ++k) key = key << 8 | bands[k][r][c];
        // All six bands 0: background.
        if (key != 0) {
          RecentSolutions::Entry& entry = recent.slot(key);
          if (entry.key != key) {
            for (int k = 0; k < 6; ++k) rhs[k] = table[k][bands[k][r][c]];
            entry.finite = unmixer.solve(rhs, entry.solution);
            entry.key = key;
          }
          if (!entry.finite) ++partFaults;
          const float* solution = entry.solution;
          // Negative abundances are counted and left at 0, the value a background pixel also gets.
          for (int j = 0; j < n; ++j) {
            if (solution[j] >= 0) {
              values[j] = solution[j];
            } else {
              ++partNegatives;  // NaN as well
            }
          }
        }
        for (int j = 0; j < n; ++j) {
          if (toFiles) blockBuffers[j][size_t(i)] = values[j];
          else arrays[j][r][c] = values[j];
        }
      }
      // Added once a part, so threads do not contend for the shared counters at each pixel.
      negatives += partNegatives;
      faults += partFaults;
      solvers.giveBack(std::move(state));
    });
    if (!solved) break;
    // One message for each faulty pixel, and the count is back at 0 for the next block.
    for (; faults > 0; --faults) ShowMessage("The Iterative computation kernel has experienced a fault");
    for (int r = first; r < last; ++r) {
      if (toFiles)
        for (int j = 0; j < 5; ++j)
          writeLittleEndian(files[j], blockBuffers[j].data() + size_t(r - first) * columns, columns);
      feedback().stepProgress();
      processMessages();
    }
  }
  feedback().endProgress();
  unmixAllocationManager = &manager;
  manager.freeFloatRows(matrix, 6);
  unmixAllocationManager = nullptr;
  for (int j = 4; j >= 0; --j) files[j].close();

  const uint32_t total = static_cast<uint32_t>(rows) * static_cast<uint32_t>(columns) * static_cast<uint32_t>(n);
  const double ratio = total ? static_cast<double>(negatives.load()) / total : 0.0;
  feedback().log("Total number of negative abundances in the run is:  " + std::to_string(negatives.load()));
  feedback().log("Total number of pixels in the endmember images is:  " + std::to_string(total));
  feedback().log("The ratio of negative abundances to total pixels in the run is:  " + general15(ratio) + " or " +
                 general15(ratio * 100) + " percent");
  // The total has one value per pixel and end member, background included: a million pixels with 4
  // end members make 4,000,000, so more than 400,000 negatives bring this warning.
  if (ratio > 0.1) feedback().log("This run may not be valid.");
  feedback().log("  ");
  // A solver that could not be set up leaves the rest unsolved: the command ends early.
  if (!solved) EndCommandEarly();
  return solved;
}
