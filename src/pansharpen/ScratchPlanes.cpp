// Streaming rows through the scratch files: the RGB result planes that every
// reverse transform writes, and the planes the stages read back.
#include <cstring>
#include <vector>

#include "pansharpen/PanSharpen.h"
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

void PAN_SHARPEN::writePlaneBlock(const unsigned char* block, int count, int bytes) {
  std::vector<unsigned char> plane(count > 1 ? size_t(count) * size_t(bytes) : 0);
  for (int k = 0; k < 3; ++k) {
    // One row of a plane is already in one piece.
    if (count == 1) {
      (this->*planes[k].stream).write(reinterpret_cast<const char*>(block + size_t(k) * bytes), bytes);
      continue;
    }
    for (int j = 0; j < count; ++j)
      std::memcpy(plane.data() + size_t(j) * bytes, block + (3 * size_t(j) + k) * bytes,
                  size_t(bytes));
    (this->*planes[k].stream).write(reinterpret_cast<const char*>(plane.data()),
                                    std::streamsize(plane.size()));
  }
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

const unsigned char* PAN_SHARPEN::readPlaneRow(unsigned char** held, std::fstream& stream, int y,
                                               int bytes, unsigned char* buffer) {
  if (held) return held[y];
  // Rows are read in order from the first: one positioning per file.
  if (y == 0) {
    stream.clear();
    stream.seekg(0);
  }
  stream.read(reinterpret_cast<char*>(buffer), bytes);
  return stream.gcount() == bytes ? buffer : nullptr;
}

const unsigned char* PAN_SHARPEN::planeRow(unsigned char** held, std::fstream& stream, int y,
                                           int bytes, unsigned char* buffer,
                                           const std::string& line) {
  const unsigned char* row = readPlaneRow(held, stream, y, bytes, buffer);
  if (!row && !failed) fail(line);
  return row;
}
