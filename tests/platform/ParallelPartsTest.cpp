#include "platform/ParallelParts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/CoresLimited.h"

// Every item is worked once, in parts of the sizes asked, whatever the cores;
// the first part is the caller's.
TEST(ParallelParts, EveryItemOnceWithTheFirstPartOnTheCaller) {
  for (int cores : {1, 2, 64}) {
    CoresLimited limit(cores);
    std::vector<std::atomic<int>> seen(100000);
    std::atomic<bool> firstOnCaller{false};
    const auto caller = std::this_thread::get_id();
    platform::forEachPartInParallel(0, 100000, 1000, [&](int64_t from, int64_t to) {
      EXPECT_GE(to - from, 1000);
      if (from == 0) firstOnCaller = std::this_thread::get_id() == caller;
      for (int64_t i = from; i < to; ++i) ++seen[size_t(i)];
    });
    for (const auto& s : seen) ASSERT_EQ(s.load(), 1) << cores << " cores";
    EXPECT_TRUE(firstOnCaller.load());
  }
}

// Parts that run parallel loops of their own, and loops started from several
// threads at once, all finish (none waits on a pool thread that waits on it).
TEST(ParallelParts, NestedAndConcurrentCallsFinish) {
  std::atomic<int64_t> total{0};
  auto nested = [&] {
    platform::forEachPartInParallel(0, 64, 1, [&](int64_t from, int64_t to) {
      for (int64_t i = from; i < to; ++i)
        platform::forEachPartInParallel(0, 1000, 10, [&](int64_t a, int64_t b) { total += b - a; });
    });
  };
  std::vector<std::thread> callers;
  for (int k = 0; k < 4; ++k) callers.emplace_back(nested);
  for (auto& t : callers) t.join();
  EXPECT_EQ(total.load(), 4 * 64 * 1000);
}

// What a part throws reaches the caller after every part has ended.
TEST(ParallelParts, AThrownPartReachesTheCaller) {
  if (platform::usableCores() < 2) GTEST_SKIP() << "one core: every part is the caller's";
  std::atomic<int> ended{0};
  EXPECT_THROW(platform::forEachPartInParallel(0, 64, 1,
                                               [&](int64_t from, int64_t) {
                                                 ++ended;
                                                 if (from > 0) throw std::runtime_error("part");
                                               }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), std::min(64, platform::usableCores()));
}

TEST(ParallelParts, AlongsideTaskRunsAndHandsBackItsFailure) {
  std::atomic<int> ran{0};
  {
    platform::AlongsideTask task([&] { ++ran; });
    task.done.get();
  }
  {
    platform::AlongsideTask waitedOnLeaving([&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 2);
  platform::AlongsideTask failing([] { throw std::runtime_error("draws"); });
  EXPECT_THROW(failing.done.get(), std::runtime_error);
}
