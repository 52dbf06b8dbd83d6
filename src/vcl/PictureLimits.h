#pragma once
// Whether a picture a file declares can be taken in: checked on the header,
// before anything is allocated, so that a tiny file cannot ask for gigabytes
// or minutes of decoding.
#include <cstdint>
#include <cstdio>

namespace picture_limits {

// The most bytes deflate can give for one byte of its stream.
constexpr uint64_t kDeflateRatio = 1032;

// Whether codedBytes of decoded data could come out of a file of fileBytes
// at no more than ratio bytes a byte.
bool decodable(uint64_t codedBytes, int64_t fileBytes, uint64_t ratio);
// Whether bytes more can be allocated: within the memory the system has
// available, counting swap (always true when it cannot be read).
bool fitsMemory(uint64_t bytes);
// Size of an open file, its position kept; -1 when it cannot be told.
int64_t fileSize(std::FILE* file);

}  // namespace picture_limits
