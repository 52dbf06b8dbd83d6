#pragma once
// Compact stores of a run's per-item numbers, so that it holds little beside
// the items: cluster numbers below 16 two to a byte, and the visiting order
// three bytes an item when there are fewer than 2^24 items.
#include <cstdint>
#include <vector>

namespace cluster_run {

// One cluster number per item, in half a byte when every number is below
// 16, a byte when below 256, else an int. Neighbours may share a byte, so
// threads that set numbers work on ranges that start at even items.
class PackedLabels {
 public:
  PackedLabels(int count, int clusters)
      : bits_(clusters <= 16 ? 4 : clusters <= 256 ? 8 : 32),
        bytes_(bits_ == 4 ? (size_t(count) + 1) / 2 : bits_ == 8 ? size_t(count) : 0),
        wide_(bits_ == 32 ? size_t(count) : 0) {}

  int get(int i) const {
    if (bits_ == 4) return (bytes_[size_t(i) / 2] >> (4 * (i & 1))) & 15;
    return bits_ == 8 ? bytes_[size_t(i)] : wide_[size_t(i)];
  }
  void set(int i, int value) {
    if (bits_ == 8) {
      bytes_[size_t(i)] = uint8_t(value);
    } else if (bits_ == 32) {
      wide_[size_t(i)] = value;
    } else {
      uint8_t& byte = bytes_[size_t(i) / 2];
      const int shift = 4 * (i & 1);
      byte = uint8_t((byte & ~(15 << shift)) | (value << shift));
    }
  }
  template <class Label>
  void copyFrom(const Label* labels, int count) {
    for (int i = 0; i < count; ++i) set(i, int(labels[i]));
  }
  template <class Label>
  bool equals(const Label* labels, int count) const {
    for (int i = 0; i < count; ++i)
      if (get(i) != int(labels[i])) return false;
    return true;
  }

 private:
  int bits_;
  std::vector<uint8_t> bytes_;
  std::vector<int> wide_;
};

// A permutation of the items, the identity when made.
class VisitingOrder {
 public:
  VisitingOrder() = default;
  explicit VisitingOrder(int count) : packed_(count < (1 << 24)), count_(count) {
    if (packed_) {
      bytes_.resize(3 * size_t(count));
      for (int p = 0; p < count; ++p) put(p, p);
    } else {
      wide_.resize(size_t(count));
      for (int p = 0; p < count; ++p) wide_[size_t(p)] = p;
    }
  }
  bool empty() const { return count_ == 0; }
  int operator[](int p) const {
    if (!packed_) return wide_[size_t(p)];
    const uint8_t* b = &bytes_[3 * size_t(p)];
    return b[0] | b[1] << 8 | b[2] << 16;
  }
  void swap(int a, int b) {
    const int at = (*this)[a];
    put(a, (*this)[b]);
    put(b, at);
  }

 private:
  void put(int p, int item) {
    if (!packed_) {
      wide_[size_t(p)] = item;
      return;
    }
    uint8_t* b = &bytes_[3 * size_t(p)];
    b[0] = uint8_t(item);
    b[1] = uint8_t(item >> 8);
    b[2] = uint8_t(item >> 16);
  }
  bool packed_ = true;
  int count_ = 0;
  std::vector<uint8_t> bytes_;
  std::vector<int> wide_;
};

}  // namespace cluster_run
