#pragma once
// Splits a range of independent work items among the cores the process may
// use (its CPU affinity). The parts run on one thread pool kept for the
// process's life: the calling thread takes the first part, then any part no
// pool thread has taken yet, and waits for the rest. A range too small to be
// worth a thread stays on the calling thread. The parts' bounds depend on the
// range and the core count only, never on which thread runs them; a call
// from inside a part runs on the same pool without waiting for a free thread.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>

#include "platform/UsableCores.h"

namespace platform {

// part(context, p) for p = 0 .. parts-1, part 0 on this thread; the first
// exception any part throws reaches the caller once every part has ended.
void runPartsOnPool(int64_t parts, void (*part)(const void* context, int64_t p), const void* context);

// task() on a pool thread alongside the caller's work; `done` gives its
// end (and what it threw). Leaving the scope waits for the task.
class AlongsideTask {
 public:
  explicit AlongsideTask(std::function<void()> task);
  ~AlongsideTask() {
    if (done.valid()) done.wait();
  }
  AlongsideTask(const AlongsideTask&) = delete;
  AlongsideTask& operator=(const AlongsideTask&) = delete;

  std::future<void> done;
};

// Rows of rowBytes that make a part of about partBytes: big enough that a
// thread's start is small beside it, small enough that a band's rows reach
// every core.
inline int64_t rowsPerPart(int64_t rowBytes, int64_t partBytes) {
  return std::clamp<int64_t>(partBytes / std::max<int64_t>(rowBytes, 1), 1, 4096);
}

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
  struct Split {
    Work& work;
    int64_t first, count, parts;
  } split{work, first, count, parts};
  runPartsOnPool(parts, [](const void* context, int64_t p) {
    const Split& s = *static_cast<const Split*>(context);
    s.work(s.first + s.count * p / s.parts, s.first + s.count * (p + 1) / s.parts);
  }, &split);
}

// Calls body(row) for every row of [0, rows), at least minimumRows rows a part.
template <class Body>
void forEachRowInParallel(int rows, int64_t minimumRows, Body body) {
  forEachPartInParallel(0, rows, minimumRows, [&](int64_t first, int64_t end) {
    for (int64_t r = first; r < end; ++r) body(int(r));
  });
}

}  // namespace platform
