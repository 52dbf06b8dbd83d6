#pragma once
// A band array (row table) made and owned by a test, laid out as the
// program's band arrays are: row y starts at samples + y x columns.
#include <functional>
#include <vector>

template <class T>
struct BandArray {
  std::vector<T> samples;
  std::vector<T*> rowTable;
  int rows = 0, columns = 0;
  // Sample (y, x) is value(y, x).
  BandArray(int r, int c, const std::function<T(int, int)>& value) : rows(r), columns(c) {
    samples.resize(size_t(r) * size_t(c));
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < c; ++x) samples[size_t(y) * size_t(c) + size_t(x)] = value(y, x);
    for (int y = 0; y < r; ++y) rowTable.push_back(samples.data() + size_t(y) * size_t(c));
  }
  T** rowsPointer() { return rowTable.data(); }
  T at(int y, int x) const { return samples[size_t(y) * size_t(columns) + size_t(x)]; }
};
