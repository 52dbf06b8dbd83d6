#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"

namespace {

TEST(Clock, CountsMilliseconds) {
  const int64_t start = processorClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int64_t elapsed = processorClock() - start;
  // Sleeping guarantees the lower bound; the upper one only tells milliseconds from microseconds.
  EXPECT_GE(elapsed, 50);
  EXPECT_LT(elapsed, 50000);
}

}  // namespace
