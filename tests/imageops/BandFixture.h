#pragma once
// Small 8-bit bands for the operation tests, allocated the program's way so
// that an operation may free the band it is given or hand back a new one.
#include <functional>
#include <vector>

#include "session/AllocationManager.h"

using Levels = std::vector<std::vector<int>>;

class TestBand {
 public:
  TestBand(int rows, int columns, const std::function<int(int, int)>& level)
      : rows(rows), columns(columns) {
    data = AllocationManager().allocateByteRows(nullptr, rows, columns);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) data[r][c] = static_cast<unsigned char>(level(r, c));
  }
  explicit TestBand(const Levels& levels)
      : TestBand(int(levels.size()), levels.empty() ? 0 : int(levels[0].size()),
                 [&levels](int r, int c) { return levels[r][c]; }) {}
  // Takes over a band the program made.
  static TestBand take(unsigned char** band, int rows, int columns) {
    return TestBand(band, rows, columns);
  }
  // Every level 0 to 255 once, 16 x 16.
  static TestBand allLevels() {
    return TestBand(16, 16, [](int r, int c) { return r * 16 + c; });
  }
  ~TestBand() { AllocationManager().freeByteRows(data, rows); }
  TestBand(const TestBand&) = delete;
  TestBand& operator=(const TestBand&) = delete;
  TestBand(TestBand&& other) noexcept : data(other.data), rows(other.rows), columns(other.columns) {
    other.data = AllocationManager().allocateByteRows(nullptr, 0, 0);
    other.rows = other.columns = 0;
  }

  // Takes the band an operation returned after it freed this one.
  void adopt(unsigned char** result) { data = result; }
  int at(int r, int c) const { return data[r][c]; }
  Levels levels() const {
    Levels out(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns)));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) out[r][c] = data[r][c];
    return out;
  }

  unsigned char** data;
  int rows, columns;

 private:
  TestBand(unsigned char** band, int rows, int columns) : data(band), rows(rows), columns(columns) {}
};
