// The program's raw float result file: int32 rows, int32 columns, then the
// float32 samples row by row, all little-endian, no header beyond that.
#include <bit>

#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "vcl/Application.h"

void graphicsProcessor::writeInt32(int value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) binStream.put(static_cast<char>(bits >> shift));
}

bool graphicsProcessor::beginFloatBandFile(const std::string& path, int rows, int columns) {
  binStream.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!binStream.is_open()) {
    imageops::logLines({"could not open output file"});
    ShowMessage("Output file could not be opened.  Check to see of another application is using it.");
    return false;
  }
  writeInt32(rows);
  writeInt32(columns);
  return true;
}

void graphicsProcessor::writeFloatBandRow(const float* row, int columns) {
  static_assert(std::endian::native == std::endian::little, "float rows are written as held");
  if (!binStream.is_open() || columns <= 0) return;
  binStream.write(reinterpret_cast<const char*>(row), std::streamsize(columns) * 4);
}

void graphicsProcessor::endFloatBandFile() {
  if (binStream.is_open()) binStream.close();
  binStream.clear();
}
