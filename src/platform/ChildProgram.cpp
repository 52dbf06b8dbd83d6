/*
 * Runs a helper program with its output on a pipe and reports how it ended. The caller's thread
 * does all the work: it polls the pipe in short waits, passes the bytes on, runs the idle
 * callback, and after the end of output waits for the exit. A refusal by the receiver or the
 * deadline breaks that loop, and the child is then killed. Every child started is reaped before
 * the return, which also yields its processor time.
 */
#include "platform/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

extern char** environ;

std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string line = *entry;
    bool replaced = false;
    // The comparison includes the '=': a change "PATH=/x" compares five characters, so it replaces
    // PATH but leaves PATHEXT alone.
    for (const std::string& change : changes)
      replaced = replaced || line.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
    if (!replaced) result.push_back(line);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto idleEvery = std::chrono::milliseconds(50);
constexpr int pollMilliseconds = 20;

// The pointers lead into the strings given, which must outlive their use unchanged. The closing
// null is how the spawn call finds the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

pid_t spawn(const std::string& program, std::vector<std::string> argv,
            std::vector<std::string> environment, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The actions run in this order in the child: the pipe becomes standard output before every
  // descriptor from 3 up is closed, the pipe's original one among them.
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = -1;
  const std::vector<char*> args = pointers(argv);
  const std::vector<char*> env = pointers(environment);
  // posix_spawn returns the error number itself, so any value but 0 is a failure.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

ChildEnding ending(int status, const rusage& usage) {
  ChildEnding result;
  result.kind = WIFSIGNALED(status) ? ChildEnding::signalled : ChildEnding::exited;
  result.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
  result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return result;
}

}  // namespace

ChildEnding runChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, double wallSeconds,
                            const std::function<bool(const char*, size_t)>& take,
                            const std::function<void()>& idle) {
  int pipeEnds[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile, which could otherwise
  // hold the pipe open. The empty result returned on failure has the kind notStarted.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid = spawn(program, argv, childEnvironment(environment), pipeEnds[1]);
  // As long as this process held the writing end, the read below would never report the end of
  // output.
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return {};
  }
  const int input = pipeEnds[0];
  // Without blocking, the inner loop can empty the pipe and come back when nothing is left, so
  // idle calls and the deadline get their turn.
  fcntl(input, F_SETFL, O_NONBLOCK);
  fcntl(input, F_SETPIPE_SZ, 1 << 20);  // fewer wake-ups for a large band; refused is no harm
  const Clock::time_point start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(wallSeconds));
  Clock::time_point lastIdle = start;
  std::vector<char> chunk(1 << 20);
  bool open = true;
  ChildEnding::Kind cut = ChildEnding::exited;
  int status = 0;
  rusage usage{};
  bool reaped = false;
  // Two phases share this loop: reading while the pipe is open, then asking for the exit. `cut`
  // stays at exited until something ends the run early.
  while (!reaped && cut == ChildEnding::exited) {
    if (open) {
      pollfd ready{input, POLLIN, 0};
      poll(&ready, 1, pollMilliseconds);
      for (;;) {
        const ssize_t count = read(input, chunk.data(), chunk.size());
        if (count > 0 && !take(chunk.data(), size_t(count))) cut = ChildEnding::stopped;
        // The end of output is not the end of the child: it may close its output and go on
        // working, still under the deadline.
        if (count == 0) open = false;
        if (count <= 0 || cut != ChildEnding::exited) break;
      }
    } else {
      const pid_t done = wait4(pid, &status, WNOHANG, &usage);
      reaped = done == pid;
      // A poll without descriptors is a plain sleep of 20 ms between two looks at the child.
      if (!reaped) poll(nullptr, 0, pollMilliseconds);
    }
    const Clock::time_point now = Clock::now();
    // A child reaped in this same round counts as ended in time, even past the deadline.
    if (!reaped && cut == ChildEnding::exited && now >= deadline) cut = ChildEnding::timedOut;
    // Rounds of a quiet child last about 20 ms, so the callback comes at about 60 ms, the first
    // round past 50.
    if (now - lastIdle >= idleEvery) {
      idle();
      lastIdle = now;
    }
  }
  close(input);
  if (!reaped) {
    // The wait after the kill is needed too: it clears the dead process away and fills in the
    // status and usage read below.
    kill(pid, SIGKILL);
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
  }
  ChildEnding result = ending(status, usage);
  // Only the kind is overwritten; the code still tells how the process itself ended, which after
  // the kill is normally SIGKILL.
  if (cut != ChildEnding::exited) result.kind = cut;
  return result;
}

std::string helperProgramPath(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  // For a program in "/b/tests" this tries "/b/tests", "/b" and "/", and the nearest match wins.
  for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    const fs::path candidate = folder / name;
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
    // The root is its own parent, so without this break the climb would not end.
    if (folder == folder.root_path()) break;
  }
  return "";
}
