#pragma once
// One pass of independent items (rows, blocks of columns) on every core the
// process may use. Items are handed out one at a time, so threads finish
// together. The calling thread, which owns the progress bar and the message
// pump, steps the bar and pumps once for every unit any thread has finished,
// each time it finishes an item of its own and once more at the end: the same
// steps as a pass on one thread, and windows stay live. What one thread
// throws stops the others and reaches the caller.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>

#include "platform/ParallelParts.h"
#include "session/Feedback.h"

// makeScratch() gives each thread its work space; item(i, scratch) does item
// i; units(i) is its count of progress steps. An item costs about itemCost
// samples of work; parts below minimumCost stay on fewer threads.
template <class MakeScratch, class Item, class Units>
void runPassWithProgress(int count, int64_t itemCost, MakeScratch makeScratch, Item item,
                         Units units) {
  constexpr int64_t minimumCost = int64_t(1) << 16;
  const int64_t minimumItems = std::max<int64_t>(1, minimumCost / std::max<int64_t>(itemCost, 1));
  Feedback& fb = feedback();
  std::atomic<int> next{0}, finished{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureLock;
  int shown = 0;
  const auto showFinished = [&] {
    for (const int done = finished.load(); shown < done; ++shown) {
      fb.stepProgress();
      fb.pump();
    }
  };
  platform::forEachPartInParallel(0, count, minimumItems, [&](int64_t from, int64_t) {
    const bool caller = from == 0;
    try {
      auto scratch = makeScratch();
      for (int i = next++; i < count && !failed; i = next++) {
        item(i, scratch);
        finished += units(i);
        if (caller) showFinished();
      }
    } catch (...) {
      failed = true;
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  showFinished();
}
