#pragma once
// Another process running beside the test: the test program itself again
// (one of its tests, chosen by a filter) or another program, with its own
// environment changes, a line-by-line conversation over its standard input
// and output, and an end the test chooses (closing its input, a signal).
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ChildProgram.h"

class ChildCopy {
 public:
  // Runs program with arguments and the test's environment, each NAME=value
  // of `changes` replacing that name.
  ChildCopy(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& changes, bool talk = true) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = childEnvironment(changes);

    int input[2] = {-1, -1}, output[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (talk) {
      if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the child");
      posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
      posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    // A group of its own: a signal for the child reaches only what it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // It starts with the ending signals at their defaults, whatever the test was told to ignore.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, number);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    auto pointers = [](std::vector<std::string>& texts) {
      std::vector<char*> result;
      for (std::string& text : texts) result.push_back(text.data());
      result.push_back(nullptr);
      return result;
    };
    const std::vector<char*> args = pointers(argv), envp = pointers(env);
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (talk) {
      close(input[0]);
      close(output[1]);
      toChild_ = input[1];
      fromChild_ = output[0];
    }
    if (failed != 0) {
      pid_ = -1;
      throw std::runtime_error("cannot start " + program);
    }
  }

  // The test program again, running only the tests the filter names.
  static ChildCopy ofThisTest(const std::string& filter, const std::vector<std::string>& changes) {
    return ChildCopy("/proc/self/exe",
                     {"--gtest_filter=" + filter, "--gtest_also_run_disabled_tests", "--gtest_brief=1"},
                     changes);
  }

  ChildCopy(ChildCopy&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)),
        toChild_(std::exchange(other.toChild_, -1)),
        fromChild_(std::exchange(other.fromChild_, -1)),
        pending_(std::move(other.pending_)) {}
  ChildCopy(const ChildCopy&) = delete;
  ChildCopy& operator=(const ChildCopy&) = delete;

  ~ChildCopy() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
  }

  pid_t pid() const { return pid_; }

  // The next line the child writes, without its end; nullopt when it ends
  // its output or says nothing for that long.
  std::optional<std::string> readLine(std::chrono::seconds patience = std::chrono::seconds(300)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
      if (const size_t end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd waiting{fromChild_, POLLIN, 0};
      if (poll(&waiting, 1, int(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(fromChild_, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, size_t(got));
    }
  }
  // The first line that begins with prefix, without the prefix; the lines
  // before it (the test framework's own) are passed over.
  std::optional<std::string> readLineAfter(const std::string& prefix) {
    while (std::optional<std::string> line = readLine())
      if (line->compare(0, prefix.size(), prefix) == 0) return line->substr(prefix.size());
    return std::nullopt;
  }
  void writeLine(const std::string& line) {
    const std::string text = line + "\n";
    if (write(toChild_, text.data(), text.size()) != ssize_t(text.size()))
      throw std::runtime_error("the child does not listen");
  }
  void closeInput() {
    close(toChild_);
    toChild_ = -1;
  }
  void signal(int number) { kill(pid_, number); }

  // Its wait status once it has ended, waiting at most that long.
  std::optional<int> ended(std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
      else if (std::chrono::steady_clock::now() >= until)
        break;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  // True when it ended with exit code 0.
  bool succeeded(std::chrono::seconds patience = std::chrono::seconds(600)) {
    const std::optional<int> status = ended(patience);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string pending_;
  std::optional<int> status_;
};

// A child's side of the conversation: one line to the test.
inline void tellParent(const std::string& line) {
  const std::string text = line + "\n";
  if (write(STDOUT_FILENO, text.data(), text.size()) != ssize_t(text.size())) _exit(3);
}
// The next line from the test; "" when it closed the conversation.
inline std::string heardFromParent() {
  std::string line;
  char c;
  while (read(STDIN_FILENO, &c, 1) == 1) {
    if (c == '\n') return line;
    line += c;
  }
  return line;
}
// A child's side: it takes the user TESSAVIR_TEST_USER ("uid:gid", no
// other groups) where the test gives one; false when it cannot.
inline bool becomeTestUser() {
  const char* user = std::getenv("TESSAVIR_TEST_USER");
  if (!user) return true;
  const std::string text = user;
  const uid_t uid = uid_t(std::stoul(text));
  const gid_t gid = gid_t(std::stoul(text.substr(text.find(':') + 1)));
  if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return false;
  // Another user's process may be looked into again: the leak check does so.
  prctl(PR_SET_DUMPABLE, 1);
  return true;
}
