#pragma once
// The row loop every calibration kernel that makes a new float band shares:
// the bar over the rows, the kernel's log lines, the float band file when
// asked (one row buffer written per row), one progress step and pump per
// row, and at the end the bar hidden where it stands.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

namespace imageops {

// A new float band of rows x columns, allocated the program's way (with its
// own pass of the progress bar); the caller owns it.
inline float** newFloatBand(int rows, int columns) {
  AllocationManager manager;
  return manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
}

// value(s) for every level s an 8- or 16-bit sample can hold: kernels whose
// result depends on the sample alone compute each level once.
template <class Sample, class Value>
std::vector<float> levelTable(Value&& value) {
  std::vector<float> table(size_t(std::numeric_limits<Sample>::max()) + 1);
  for (size_t level = 0; level < table.size(); ++level) table[level] = value(Sample(level));
  return table;
}

// result(r, c) = value(r, c) for every sample, under the feedback above.
// fileName is written only when writeFile is set.
template <class Value>
float** fillCalibratedRows(graphicsProcessor& processor, float** result, int rows, int columns,
                           const std::vector<std::string>& lines, bool writeFile,
                           const std::string& fileName, Value&& value) {
  Feedback& shown = feedback();
  shown.startProgress(rows);
  for (const std::string& line : lines) shown.log(line);
  const bool toFile = writeFile && processor.beginFloatBandFile(fileName, rows, columns);
  for (int r = 0; r < rows; ++r) {
    float* out = result[r];
    for (int c = 0; c < columns; ++c) out[c] = value(r, c);
    shown.stepProgress();
    if (toFile) processor.writeFloatBandRow(out, columns);
    processor.processMessages();
  }
  shown.setProgressShown(false);
  processor.endFloatBandFile();
  return result;
}

}  // namespace imageops
