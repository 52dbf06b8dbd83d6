#pragma once
// What the HDF reader program is asked and what it answers. It is run as
//   tessavir-hdf-reader file setIndex expectedSize memoryBytes cpuSeconds setName
// (setName "" for none) and writes records to its standard output, in host
// byte order:
//   'N'                                        the set asked for is the one of that name
//   'P' int32 reference                        a data set passed over
//   'D' int32 rank, rows, columns, numberType  the dimensions of the set asked for
//   'S' int32 reference, int64 count, count x int16   its samples
//   'E' uint8 ending                           last record
// The caller checks every record against what it asked before using it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace hdfreply {

enum Record : uint8_t { named = 'N', passed = 'P', dimensions = 'D', samples = 'S', end = 'E' };
enum Ending : uint8_t { done = 0, failed = 1, outOfMemory = 2 };

constexpr int32_t int16NumberType = 22;
// The largest data set a read takes in: 4800 x 4800 values of 8 bytes.
constexpr int64_t largestDataSetBytes = int64_t(4800) * 4800 * 8;
// The reader's memory: that data set and room for the library around it.
constexpr int64_t readerMemoryBytes = largestDataSetBytes + (int64_t(256) << 20);

// Writes records through send (false when the reader is gone).
class Writer {
 public:
  explicit Writer(std::function<bool(const void*, size_t)> send) : send_(std::move(send)) {}
  bool foundByName() { return record(named, {}); }
  bool passedSet(int32_t reference) { return record(passed, {reference}); }
  bool setDimensions(int32_t rank, int32_t rows, int32_t columns, int32_t numberType) {
    return record(dimensions, {rank, rows, columns, numberType});
  }
  bool setSamples(int32_t reference, const int16_t* values, int64_t count) {
    return record(samples, {reference}) && send_(&count, sizeof count) &&
           send_(values, size_t(count) * sizeof(int16_t));
  }
  bool ended(Ending ending) {
    const uint8_t bytes[2] = {end, ending};
    return send_(bytes, 2);
  }

 private:
  std::function<bool(const void*, size_t)> send_;
  bool record(Record kind, std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> bytes(1 + fields.size() * sizeof(int32_t));
    bytes[0] = kind;
    if (fields.size() > 0) std::memcpy(bytes.data() + 1, fields.begin(), fields.size() * sizeof(int32_t));
    return send_(bytes.data(), bytes.size());
  }
};

}  // namespace hdfreply

#if defined(__SANITIZE_ADDRESS__)
#define TESSAVIR_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAVIR_ADDRESS_SANITIZED 1
#endif
#endif
