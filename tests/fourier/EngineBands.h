#pragma once
// Band arrays made by the program's allocator, as the engine frees them.
#include <functional>

#include "session/AllocationManager.h"

template <class T>
T** newBand(int rows, int columns, const std::function<T(int, int)>& value) {
  AllocationManager manager;
  T** band;
  if constexpr (sizeof(T) == 1)
    band = manager.allocateByteRows(nullptr, rows, columns);
  else
    band = manager.allocateUInt16Rows(nullptr, rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) band[i][j] = value(i, j);
  return band;
}
