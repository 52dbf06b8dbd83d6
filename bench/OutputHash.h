#pragma once
// A 32-bit FNV-1a hash of a result, reported as a counter (a double holds it
// exactly) so that runs before and after a speed change can be compared.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bench {

class OutputHash {
 public:
  void add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) value_ = (value_ ^ p[i]) * 16777619u;
  }
  template <class Sample>
  void addRows(Sample* const* rows, int rowCount, int columns) {
    for (int r = 0; r < rowCount; ++r) add(rows[r], size_t(columns) * sizeof(Sample));
  }
  double counter() const { return double(value_); }

 private:
  uint32_t value_ = 2166136261u;
};

}  // namespace bench
