/*
 * Puts a picture's declared size against the size of its file and against memory.
 */
#include "vcl/PictureLimits.h"

#include "platform/MemoryStatus.h"

namespace picture_limits {

// Refuses fileSize's -1. The division rounds down: 100 file bytes at ratio 1032 admit up to
// 104231. The ratio must not be 0.
bool decodable(uint64_t codedBytes, int64_t fileBytes, uint64_t ratio) {
  return fileBytes >= 0 && codedBytes / ratio <= uint64_t(fileBytes);
}

bool fitsMemory(uint64_t bytes) { return fitsMemoryLeft(bytes); }

int64_t fileSize(std::FILE* file) {
  const long position = std::ftell(file);
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return size;
}

}  // namespace picture_limits
