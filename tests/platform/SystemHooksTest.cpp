/*
 * Puts recording lambdas in place of the process-wide hooks and checks that shellOpen, beep and
 * exitProcess go through them with their arguments and results intact. The hooks sit in one shared
 * object behind systemHooks(), so the fixture resets it after each of its tests. The last test
 * uses no hook and lets the process really end, in a child.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/SystemHooks.h"

namespace {

class SystemHooksTest : public ::testing::Test {
 protected:
  // The lambdas capture locals of the test body by reference, so none may stay installed once that
  // body has returned.
  void TearDown() override { systemHooks() = SystemHooks{}; }
};

TEST_F(SystemHooksTest, HooksReceiveTheCallsInsteadOfTheSystem) {
  std::vector<std::string> opened;
  std::vector<int> exitCodes;
  int beeps = 0;
  systemHooks().shellOpen = [&](const std::string& address) {
    opened.push_back(address);
    return address.starts_with("https:");
  };
  systemHooks().exitProcess = [&](int code) {
    exitCodes.push_back(code);
    throw ProcessExitRequested{code};
  };
  systemHooks().beep = [&] { ++beeps; };

  EXPECT_TRUE(shellOpen("https://example.org/manual.pdf"));
  EXPECT_FALSE(shellOpen("/usr/share/doc/manual.pdf")) << "the launch's result comes back";
  beep();
  beep();
  try {
    exitProcess(3);
  } catch (const ProcessExitRequested& request) {
    EXPECT_EQ(request.code, 3);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/manual.pdf",
                                              "/usr/share/doc/manual.pdf"}));
  EXPECT_EQ(exitCodes, std::vector<int>{3});
  EXPECT_EQ(beeps, 2);
}

TEST_F(SystemHooksTest, AnExitHookThatReturnsStillStopsTheCaller) {
  int recorded = -1;
  // This hook returns normally, yet ProcessExitRequested must still come out of exitProcess;
  // otherwise wentOn turns true.
  systemHooks().exitProcess = [&](int code) { recorded = code; };
  bool wentOn = false;
  try {
    exitProcess(5);
    wentOn = true;
  } catch (const ProcessExitRequested& request) {
    EXPECT_EQ(request.code, 5);
  }
  EXPECT_FALSE(wentOn);
  EXPECT_EQ(recorded, 5);
}

// EXPECT_EXIT runs the block in a child process. The block neither closes nor flushes the file, so
// the text is found afterwards only if exitProcess writes out the stdio buffers.
TEST(SystemHooksDeathTest, ExitEndsTheProcessWithTheCodeAfterFlushingOutput) {
  TempFolder folder;
  const std::string log = folder / "log.txt";
  EXPECT_EXIT(
      {
        FILE* file = std::fopen(log.c_str(), "w");
        std::fputs("last words", file);
        exitProcess(7);
      },
      ::testing::ExitedWithCode(7), "");
  std::stringstream written;
  written << std::ifstream(log).rdbuf();
  EXPECT_EQ(written.str(), "last words");
}

}  // namespace
