#pragma once
// Splits a range of independent work items among the cores the process may
// use (its CPU affinity): the calling thread takes the first part and waits
// for the others. A range too small to be worth a thread stays on the calling
// thread.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/UsableCores.h"

namespace platform {

// Calls work(first, end) on disjoint parts of [first, end), each at least
// minimumPart items long where the range allows.
template <class Work>
void forEachPartInParallel(int64_t first, int64_t end, int64_t minimumPart, Work work) {
  const int64_t count = end - first;
  // Small ranges stay on this thread without asking the system for cores.
  const int64_t most = count / std::max<int64_t>(minimumPart, 1);
  const int64_t parts = most > 1 ? std::min<int64_t>(most, usableCores()) : 1;
  if (parts == 1) {
    if (count > 0) work(first, end);
    return;
  }
  const auto partStart = [&](int64_t p) { return first + count * p / parts; };
  std::vector<std::jthread> helpers;
  helpers.reserve(size_t(parts - 1));
  for (int64_t p = 1; p < parts; ++p)
    helpers.emplace_back([&work, from = partStart(p), to = partStart(p + 1)] { work(from, to); });
  work(first, partStart(1));
}

// Calls body(row) for every row of [0, rows), at least minimumRows rows a part.
template <class Body>
void forEachRowInParallel(int rows, int64_t minimumRows, Body body) {
  forEachPartInParallel(0, rows, minimumRows, [&](int64_t first, int64_t end) {
    for (int64_t r = first; r < end; ++r) body(int(r));
  });
}

}  // namespace platform
