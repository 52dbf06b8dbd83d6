#pragma once
// Result rows worked out on all cores a block at a time, while the files are
// read and written and the bar is stepped on the calling thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imageops/OperationCarrier.h"
#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "platform/MemoryHints.h"
#include "platform/ParallelParts.h"

namespace pansharpen {
// A block's bytes, kept from block to block and never zeroed: each byte is
// written before it is read, and zeroing fresh pages on one thread costs
// more than the copy or the work that fills them on all cores.
class BlockBytes {
 public:
  unsigned char* of(size_t n) {
    if (n > bytes.size()) bytes = MappedBytes(n);
    return bytes.data();
  }

 private:
  MappedBytes bytes;
};
}  // namespace pansharpen

template <class Read, class Work>
void PAN_SHARPEN::inRowBlocks(int rows, int bytes, Read read, Work work) {
  // About 4 MB of output a block: enough rows for every core.
  const int64_t rowBytes = 3 * int64_t(std::max(bytes, 1));
  const int block = int(std::clamp<int64_t>((int64_t(4) << 20) / rowBytes, 1, std::max(rows, 1)));
  // Two blocks of each: the next block's inputs are read and the block
  // before written to the planes, each on a pool thread, while this one is
  // worked out. The writes go in order, a block's once the one before it is
  // in the files; a failed write shows in the streams, which the planes'
  // closing checks.
  pansharpen::BlockBytes out[2];
  const size_t outBytes = 3 * size_t(block) * size_t(std::max(bytes, 0));
  std::optional<platform::AlongsideTask> reading, writing;
  const char* unread = nullptr;  // the line of an input the reading could not read
  const auto startReading = [&](int y, int slot) {
    if (y >= rows) return;
    const int count = std::min(block, rows - y);
    reading.emplace([&read, &unread, y, count, slot] { unread = read(y, count, slot); });
  };
  imageops::ProgressRun progress(rows, imageops::Pump::off);
  if (!failed) startReading(0, 0);
  for (int y = 0, turn = 0; y < rows && !failed; y += block, turn ^= 1) {
    const int count = std::min(block, rows - y);
    reading.reset();
    if (unread) {
      fail(unread);
      break;
    }
    startReading(y + block, turn ^ 1);
    unsigned char* const filled = out[turn].of(outBytes);
    work(y, count, turn, filled);
    writing.reset();
    writing.emplace([this, filled, count, bytes] { writePlaneBlock(filled, count, bytes); });
    for (int j = 0; j < count; ++j) progress.step();
    processMessages();
  }
  reading.reset();
  writing.reset();
}
