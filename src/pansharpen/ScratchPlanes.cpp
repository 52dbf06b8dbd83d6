// Streaming rows through the scratch files: the RGB result planes that every
// reverse transform writes, and the planes the stages read back.
#include <fstream>
#include <string>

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
  const size_t plane = size_t(count) * size_t(bytes);
  for (int k = 0; k < 3; ++k)
    (this->*planes[k].stream).write(reinterpret_cast<const char*>(block + size_t(k) * plane),
                                    std::streamsize(plane));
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
