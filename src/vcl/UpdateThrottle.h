#pragma once
#include <chrono>
#include <functional>

// Lets an update through once `interval` has passed since the last one it let
// through, on a monotonic clock. Row loops call it every row; the screen only
// needs some 25 updates a second, and each costs far more than a row.
class UpdateThrottle {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds interval{40};

  bool due() const { return now() - last_ >= interval; }
  void passed() { last_ = now(); }  // an update went through now

  // Replaces the clock every throttle reads (tests); null restores the real one.
  static void setClock(std::function<TimePoint()> clock);

 private:
  static TimePoint now();
  TimePoint last_{};
};
