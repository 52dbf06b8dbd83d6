#pragma once
// Band arrays of the fuzz target's own: a row table over one block, made
// without the program's allocation progress display, freed with the object.
#include <cstddef>
#include <vector>

// Arrays are kept to what a small input can fill.
constexpr long long kMostPixels = 1 << 16;

template <class T>
class RowTable {
 public:
  RowTable(int rows, int columns) : samples_(size_t(rows) * size_t(columns)), rows_(size_t(rows)) {
    for (size_t r = 0; r < rows_.size(); ++r) rows_[r] = samples_.data() + r * size_t(columns);
  }
  T** rows() { return rows_.data(); }

 private:
  std::vector<T> samples_;
  std::vector<T*> rows_;
};
