// The program people run reads no test hook: the variable that makes a
// test program end itself at a step of a save is in the test programs
// only, so that no environment of a user's can make a save raise a signal.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <string>

namespace {

bool holds(const std::string& program, const std::string& text) {
  std::ifstream in(program, std::ios::binary | std::ios::ate);
  std::string bytes(size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  EXPECT_FALSE(bytes.empty()) << "cannot read " << program;
  return bytes.find(text) != std::string::npos;
}

}  // namespace

TEST(ShippedProgram, ReadsNoTestHook) {
  const std::string hook = "TESSAVIR_TEST_SIGNAL_AT";
  EXPECT_TRUE(holds("/proc/self/exe", hook)) << "the test programs no longer name it: look for it elsewhere";
  EXPECT_FALSE(holds(TESSAVIR_PROGRAM, hook));
}
