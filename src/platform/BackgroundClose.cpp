/*
 * Closes file descriptors on one detached thread, started by the first hand-over, so that callers
 * needn't wait for a slow close. Callers add to a list under the lock; the thread takes the whole
 * list and closes it unlocked, so hand-overs go on meanwhile. One condition variable wakes both
 * the thread and those waiting for the list to be done.
 */
#include "platform/BackgroundClose.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Closer {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<int> waiting;
  bool closing = false;
  bool started = false;

  void run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      changed.wait(held, [this] { return !waiting.empty(); });
      std::vector<int> batch;
      batch.swap(waiting);
      // Set while the lock is still held: the list is already empty, and without this flag a
      // waiter would return before the batch is closed.
      closing = true;
      held.unlock();
      for (const int fd : batch) close(fd);
      held.lock();
      closing = false;
      changed.notify_all();
    }
  }
};

// Never destroyed: the thread may still wait on it while statics go.
Closer& closer() {
  static Closer* const instance = new Closer;
  return *instance;
}

}  // namespace

void closeInBackground(int fd) {
  if (fd < 0) return;
  Closer& state = closer();
  std::lock_guard<std::mutex> held(state.lock);
  if (!state.started) {
    try {
      // The new thread blocks on the lock until the descriptor is listed. `started` is set only
      // after the thread exists, so a failed start closes this descriptor here and the next call
      // tries again.
      std::thread([&state] { state.run(); }).detach();
      state.started = true;
    } catch (const std::system_error&) {
      close(fd);
      return;
    }
  }
  state.waiting.push_back(fd);
  state.changed.notify_all();
}

void waitForBackgroundCloses() {
  Closer& state = closer();
  std::unique_lock<std::mutex> held(state.lock);
  state.changed.wait(held, [&state] { return state.waiting.empty() && !state.closing; });
}
