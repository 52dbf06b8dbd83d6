// Streaming rows through the scratch files: the RGB result planes that every
// reverse transform writes, and the planes the stages read back.
#include <cstdint>
#include <fstream>
#include <string>

#include "pansharpen/PanSharpen.h"
#include "platform/ParallelParts.h"
#include "platform/ScratchFolder.h"

namespace {
struct Plane {
  std::fstream PAN_SHARPEN::*stream;
  const char* file;
  const char* failureLine;
};
const Plane planes[3] = {
    {&PAN_SHARPEN::rArrayScratchFile, "rArrayScratchFile.bin", "could not open routput file"},
    {&PAN_SHARPEN::gArrayScratchFile, "gArrayScratchFile.bin", "could not open goutput file"},
    {&PAN_SHARPEN::bArrayScratchFile, "bArrayScratchFile.bin", "could not open boutput file"}};
}  // namespace

void PAN_SHARPEN::openPlanes() {
  createScratchFolder();
  for (const Plane& p : planes) openNew(this->*p.stream, scratchPath(p.file), p.failureLine);
}

// The three files are written side by side: a write into the system's cache
// of a file is a copy on one core, and the three are independent.
void PAN_SHARPEN::writePlaneBlock(const unsigned char* block, int count, int bytes) {
  const size_t plane = size_t(count) * size_t(bytes);
  platform::forEachPartInParallel(0, 3, 1, [&](int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k)
      (this->*planes[k].stream).write(reinterpret_cast<const char*>(block + size_t(k) * plane),
                                      std::streamsize(plane));
  });
}

void PAN_SHARPEN::closePlanes() {
  for (const Plane& p : planes) {
    std::fstream& stream = this->*p.stream;
    if (!stream.is_open()) continue;
    stream.flush();
    const bool written = bool(stream);
    stream.close();
    if (!written || stream.fail()) fail(p.failureLine);
  }
}

// A plane the file cannot give its block leaves its rows null.
int PAN_SHARPEN::readPlaneRows(int planes, unsigned char** const* held,
                               std::fstream* const* streams, int y, int count, int bytes,
                               unsigned char* buffer, const unsigned char** rows) {
  const size_t plane = size_t(count) * size_t(bytes);
  platform::forEachPartInParallel(0, planes, 1, [&](int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k) {
      const unsigned char** const at = rows + size_t(k) * size_t(count);
      if (held[k]) {
        for (int j = 0; j < count; ++j) at[j] = held[k][y + j];
        continue;
      }
      std::fstream& stream = *streams[k];
      if (y == 0) {
        stream.clear();
        stream.seekg(0);
      }
      unsigned char* const block = buffer + size_t(k) * plane;
      // A large read goes straight into the block, past the stream's buffer.
      stream.read(reinterpret_cast<char*>(block), std::streamsize(plane));
      const bool whole = stream.gcount() == std::streamsize(plane);
      for (int j = 0; j < count; ++j) at[j] = whole ? block + size_t(j) * size_t(bytes) : nullptr;
    }
  });
  for (int k = 0; k < planes && count > 0; ++k)
    if (!rows[size_t(k) * size_t(count)]) return k;
  return -1;
}

const unsigned char* PAN_SHARPEN::readPlaneRow(unsigned char** held, std::fstream& stream, int y,
                                               int bytes, unsigned char* buffer) {
  std::fstream* const streams[1] = {&stream};
  const unsigned char* row = nullptr;
  readPlaneRows(1, &held, streams, y, 1, bytes, buffer, &row);
  return row;
}

const unsigned char* PAN_SHARPEN::planeRow(unsigned char** held, std::fstream& stream, int y,
                                           int bytes, unsigned char* buffer,
                                           const std::string& line) {
  const unsigned char* row = readPlaneRow(held, stream, y, bytes, buffer);
  if (!row && !failed) fail(line);
  return row;
}
