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

// A dialog's answer is no processing time; work a person starts from the
// dialog is, and a question that work asks is not again.
TEST(Clock, StandsStillForAnswersAndGoesOnForWorkStartedFromADialog) {
  int64_t now = 1000;
  setClockSource([&now] { return now; });
  const int64_t start = processorClock();
  now += 10;  // work
  {
    const ClockPause dialog;
    now += 500;  // the person answers
    {
      const ClockRunning run;
      now += 20;  // work started from the dialog
      {
        const ClockPause question;
        now += 300;  // a question that work asks
        EXPECT_EQ(processorClock() - start, 30);
      }
      now += 30;
      EXPECT_EQ(processorClock() - start, 60);
    }
    now += 400;  // the dialog again
    EXPECT_EQ(processorClock() - start, 60);
  }
  now += 40;
  EXPECT_EQ(processorClock() - start, 100);
  setClockSource({});
}
