#pragma once
// Result rows worked out on all cores a block at a time, while the files are
// read and written and the bar is stepped on the calling thread only.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imageops/OperationCarrier.h"
#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"

template <class Fill>
void PAN_SHARPEN::inRowBlocks(int rows, int bytes, Fill fill) {
  // About 4 MB of output a block: enough rows for every core.
  const int64_t rowBytes = 3 * int64_t(std::max(bytes, 1));
  const int block = int(std::clamp<int64_t>((int64_t(4) << 20) / rowBytes, 1, std::max(rows, 1)));
  std::vector<unsigned char> out(3 * size_t(block) * size_t(std::max(bytes, 0)));
  imageops::ProgressRun progress(rows, imageops::Pump::off);
  for (int y = 0; y < rows && !failed; y += block) {
    const int count = std::min(block, rows - y);
    if (!fill(y, count, out.data())) break;
    writePlaneBlock(out.data(), count, bytes);
    for (int j = 0; j < count; ++j) progress.step();
    processMessages();
  }
}
