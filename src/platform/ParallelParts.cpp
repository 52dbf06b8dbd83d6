#include "platform/ParallelParts.h"

#include <QThreadPool>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// The threads beside the caller's: as many as the cores the process may use
// at first call, less the caller's own. Idle threads are kept.
QThreadPool& pool() {
  static QThreadPool threads;
  static const bool sized = [] {
    threads.setMaxThreadCount(std::max(1, usableCores() - 1));
    threads.setExpiryTimeout(-1);
    return true;
  }();
  (void)sized;
  return threads;
}

// One call's parts. Pool tasks that start after every part was taken find
// nothing to do; they hold the job alive, never the caller's work.
struct Job {
  void (*part)(const void*, int64_t);
  const void* context;
  int64_t parts;
  std::atomic<int64_t> next{1};
  std::atomic<int64_t> unfinished;
  std::mutex failureLock;
  std::exception_ptr failure;

  Job(int64_t count, void (*call)(const void*, int64_t), const void* data)
      : part(call), context(data), parts(count), unfinished(count - 1) {}

  void run(int64_t p) {
    try {
      part(context, p);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  }

  // Takes parts until none is left.
  void takeParts() {
    for (int64_t p = next.fetch_add(1); p < parts; p = next.fetch_add(1)) {
      run(p);
      if (unfinished.fetch_sub(1) == 1) unfinished.notify_all();
    }
  }
};

}  // namespace

void runPartsOnPool(int64_t parts, void (*part)(const void*, int64_t), const void* context) {
  auto job = std::make_shared<Job>(parts, part, context);
  QThreadPool& threads = pool();
  const int64_t helpers = std::min<int64_t>(parts - 1, threads.maxThreadCount());
  for (int64_t h = 0; h < helpers; ++h) threads.start([job] { job->takeParts(); });
  job->run(0);
  job->takeParts();
  for (int64_t left = job->unfinished.load(); left != 0; left = job->unfinished.load())
    job->unfinished.wait(left);
  if (job->failure) std::rethrow_exception(job->failure);
}

AlongsideTask::AlongsideTask(std::function<void()> task) {
  auto packaged = std::make_shared<std::packaged_task<void()>>(std::move(task));
  done = packaged->get_future();
  // With no thread free (a call from a pool thread when all are busy) the
  // task runs here first.
  if (!pool().tryStart([packaged] { (*packaged)(); })) (*packaged)();
}

}  // namespace platform
