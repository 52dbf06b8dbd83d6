/*
 * Computes a file's page digests on another thread and hands them over at most once, provided the
 * file is still the same. A single static slot joins the two entry points: one starts a task that
 * fills a shared result, the other ends the task and takes that result. The slot has no lock, so
 * calls must not overlap.
 */
#include "platform/OldPagesAhead.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "platform/CopyRecord.h"
#include "platform/CopyWrites.h"
#include "platform/ParallelParts.h"
#include "platform/StepSignals.h"

namespace {

struct Read {
  struct stat file {};
  std::optional<std::vector<uint32_t>> pages;
};

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Declared before the task so that it outlives it; the task's own Read
// outlives both.
struct Ahead {
  std::shared_ptr<Read> read;
  std::unique_ptr<platform::AlongsideTask> task;
};

Ahead& ahead() {
  static Ahead slot;
  return slot;
}

void readPages(const std::string& target, Read& read) {
  // O_NONBLOCK keeps the open from hanging on a pipe, which S_ISREG then turns away.
  const int fd = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat before {}, after {};
  // Digests already known leave the result empty, so the taker gets none in that case as well as
  // on failure.
  if (fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && !knownPageDigests(before)) {
    stepReached("old pages read");
    // The whole file asked of the disk at once, not a read-ahead at a time.
    posix_fadvise(fd, 0, before.st_size, POSIX_FADV_WILLNEED);
    std::optional<std::vector<uint32_t>> pages = pageDigests(fd, before.st_size);
    // A write during the read moves the change time, so digests mixing old and new content are
    // dropped.
    if (pages && fstat(fd, &after) == 0 && sameFile(before, after)) {
      read.file = before;
      read.pages = std::move(pages);
    }
  }
  close(fd);
}

}  // namespace

void readOldPagesAhead(const std::string& target) {
  Ahead& slot = ahead();
  slot.task.reset();
  slot.read = std::make_shared<Read>();
  slot.task = std::make_unique<platform::AlongsideTask>([target, read = slot.read] { readPages(target, *read); });
}

std::optional<std::vector<uint32_t>> oldPagesReadAhead(const struct stat& file) {
  Ahead& slot = ahead();
  // Ending the task comes first: until then its thread may still be writing the result.
  slot.task.reset();
  const std::shared_ptr<Read> read = std::move(slot.read);
  if (!read || !read->pages || !sameFile(read->file, file)) return std::nullopt;
  return std::move(read->pages);
}
