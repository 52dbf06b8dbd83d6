/*
 * Runs short shell scripts as child programs and checks what the child is given and how its ending
 * is reported. The scripts go through one helper, whose callbacks gather the output and count the
 * idle calls made during the wait. A program that cannot be started is tried directly, with empty
 * callbacks.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/ChildProgram.h"

namespace {

struct ShellRun {
  ChildEnding ending;
  std::string output;
  int idles = 0;
};

ShellRun runShell(const std::string& script, double wallSeconds,
             const std::vector<std::string>& environment = {}, size_t keep = 1 << 20) {
  ShellRun run;
  run.ending = runChildProgram(
      "/bin/sh", {"-c", script}, environment, wallSeconds,
      [&](const char* bytes, size_t count) {
        run.output.append(bytes, count);
        // False refuses more output: past 100000 bytes, the endless yes must end as stopped, long
        // before its 30 seconds.
        return run.output.size() <= keep;
      },
      [&] { ++run.idles; });
  return run;
}

TEST(ChildProgram, PassesOnlyTheStandardDescriptorsAndItsEnvironment) {
  // A descriptor of ours without close-on-exec is not passed on either.
  const int open = ::open("/dev/null", O_RDONLY);
  // From 3 up it is none of the standard three, so its absence from the listing means something.
  ASSERT_GE(open, 3);
  const ShellRun run = runShell("ls /proc/$$/fd; echo \"$TESSAVIR_TEST_A,$TESSAVIR_TEST_B\"", 30,
                           {"TESSAVIR_TEST_A=1", "TESSAVIR_TEST_B=two"});
  ::close(open);
  EXPECT_EQ(run.ending.kind, ChildEnding::exited);
  EXPECT_EQ(run.ending.code, 0);
  EXPECT_EQ(run.output, "0\n1\n2\n1,two\n");
}

TEST(ChildProgram, TellsHowItEnded) {
  const ShellRun exited = runShell("exit 3", 30);
  EXPECT_EQ(exited.ending.kind, ChildEnding::exited);
  EXPECT_EQ(exited.ending.code, 3);

  // The shell signals itself, so the code holds the signal's number, not an exit status.
  const ShellRun signalled = runShell("kill -FPE $$", 30);
  EXPECT_EQ(signalled.ending.kind, ChildEnding::signalled);
  EXPECT_EQ(signalled.ending.code, SIGFPE);

  // Killed past its wall time, the caller kept live meanwhile.
  const ShellRun slow = runShell("exec sleep 20", 0.5);
  EXPECT_EQ(slow.ending.kind, ChildEnding::timedOut);
  EXPECT_GE(slow.idles, 5);

  // Stopped when the caller refuses what it writes.
  const ShellRun talkative = runShell("exec yes", 30, {}, 100000);
  EXPECT_EQ(talkative.ending.kind, ChildEnding::stopped);

  // CPU time is counted.
  const ShellRun busy = runShell("i=0; while [ $i -lt 200000 ]; do i=$((i+1)); done", 60);
  EXPECT_EQ(busy.ending.kind, ChildEnding::exited);
  EXPECT_GT(busy.ending.cpuSeconds, 0.0);

  EXPECT_EQ(runChildProgram("/nonexistent/program", {}, {}, 5, {}, {}).kind,
            ChildEnding::notStarted);
}

}  // namespace
