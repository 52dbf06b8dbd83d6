// The program's raw float result file: int32 rows, int32 columns, then the
// float32 samples row by row, all little-endian, no header beyond that.
#include <bit>
#include <exception>

#include "imageops/GraphicsProcessor.h"
#include "writers/SaveFeedback.h"

graphicsProcessor::~graphicsProcessor() {
  if (std::uncaught_exceptions() == 0) endFloatBandFile();
}

void graphicsProcessor::writeInt32(int value) { binStream.writeUInt32(static_cast<uint32_t>(value)); }

bool graphicsProcessor::beginFloatBandFile(const std::string& path, int rows, int columns) {
  if (!binStream.open(path)) {
    if (!binStream.refusedAsInput()) reportOpenFailure("could not open output file");
    return false;
  }
  writeInt32(rows);
  writeInt32(columns);
  return true;
}

void graphicsProcessor::writeFloatBandRow(const float* row, int columns) {
  static_assert(std::endian::native == std::endian::little, "float rows are written as held");
  if (!binStream.isOpen() || columns <= 0) return;
  binStream.write(row, size_t(columns) * 4);
}

void graphicsProcessor::endFloatBandFile() {
  if (binStream.isOpen() && !binStream.finish() && !binStream.failureShown()) reportWriteFailure();
}
