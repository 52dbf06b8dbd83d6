#include "writers/OutputFile.h"

#include <cstdio>

namespace {
// Large enough that row-by-row writers reach the disk in big blocks.
constexpr size_t streamBufferSize = size_t(1) << 20;
}  // namespace

OutputFile::~OutputFile() {
  if (file_) discard();
}

bool OutputFile::open(const std::string& path) {
  if (file_) discard();
  path_ = path;
  failed_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    failed_ = true;
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, streamBufferSize);
  return true;
}

bool OutputFile::write(const void* data, size_t size) {
  if (!file_ || failed_) return false;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
  return !failed_;
}

bool OutputFile::writeUInt16(uint16_t value) {
  const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
  return write(bytes, 2);
}

bool OutputFile::writeUInt32(uint32_t value) {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                            uint8_t(value >> 24)};
  return write(bytes, 4);
}

bool OutputFile::seekEnd() {
  if (!file_ || failed_) return false;
  if (std::fseek(file_, 0, SEEK_END) != 0) failed_ = true;
  return !failed_;
}

int64_t OutputFile::position() {
  if (!file_) return -1;
  return int64_t(ftello(file_));
}

bool OutputFile::finish() {
  if (!file_) return false;
  if (std::ferror(file_) || std::fflush(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) std::remove(path_.c_str());
  return !failed_;
}

void OutputFile::discard() {
  failed_ = true;
  // Only a file this object created is removed, never one it failed to open.
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(path_.c_str());
}
