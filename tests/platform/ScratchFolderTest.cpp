#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "platform/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

void touch(const std::string& path) { std::ofstream(path) << "x"; }

class ScratchFolderTest : public ::testing::Test {
 protected:
  void TearDown() override { setScratchFolder(""); }
  TempFolder temp;
  ScopedEnv home{"HOME", temp.path().c_str()};
};

TEST_F(ScratchFolderTest, FollowsTheCacheFolderOfTheUser) {
  {
    ScopedEnv cache("XDG_CACHE_HOME", (temp / "cache").c_str());
    EXPECT_EQ(scratchFolder(), temp / "cache/tessavir/Scratchfile");
    EXPECT_EQ(scratchPath("band80ScratchFile.bin"),
              temp / "cache/tessavir/Scratchfile/band80ScratchFile.bin");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(scratchFolder(), temp / ".cache/tessavir/Scratchfile");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(scratchFolder(), temp / ".cache/tessavir/Scratchfile");
  }
  setScratchFolder(temp / "own/");
  EXPECT_EQ(scratchFolder(), temp / "own");
  setScratchFolder("");
  EXPECT_EQ(scratchFolder(), temp / ".cache/tessavir/Scratchfile");
}

TEST_F(ScratchFolderTest, CreatedPrivateWithItsParentsWhateverTheUmask) {
  ScopedEnv cache("XDG_CACHE_HOME", nullptr);
  const mode_t oldMask = umask(0);
  const bool created = createScratchFolder();
  umask(oldMask);
  ASSERT_TRUE(created);
  EXPECT_EQ(modeOf(temp / ".cache"), 0700u);
  EXPECT_EQ(modeOf(temp / ".cache/tessavir"), 0700u);
  EXPECT_EQ(modeOf(scratchFolder()), 0700u);
  EXPECT_TRUE(createScratchFolder());  // a second call finds it there
}

TEST_F(ScratchFolderTest, AnOpenExistingFolderIsMadePrivate) {
  setScratchFolder(temp / "scratch");
  ASSERT_EQ(mkdir((temp / "scratch").c_str(), 0755), 0);
  ASSERT_EQ(chmod((temp / "scratch").c_str(), 0777), 0);
  EXPECT_TRUE(createScratchFolder());
  EXPECT_EQ(modeOf(temp / "scratch"), 0700u);
}

TEST_F(ScratchFolderTest, ALinkInPlaceOfTheFolderIsRefused) {
  ASSERT_EQ(mkdir((temp / "elsewhere").c_str(), 0755), 0);
  ASSERT_EQ(symlink((temp / "elsewhere").c_str(), (temp / "scratch").c_str()), 0);
  setScratchFolder(temp / "scratch");
  EXPECT_FALSE(createScratchFolder());
  EXPECT_EQ(modeOf(temp / "elsewhere"), 0755u);
}

TEST_F(ScratchFolderTest, RemovedOnlyWhenEmpty) {
  setScratchFolder(temp / "scratch");
  ASSERT_TRUE(createScratchFolder());
  touch(scratchPath("redScratchFile.bin"));
  removeScratchFolder();
  EXPECT_TRUE(fs::exists(scratchPath("redScratchFile.bin")));
  deleteScratchFile("redScratchFile.bin");
  EXPECT_FALSE(fs::exists(scratchPath("redScratchFile.bin")));
  deleteScratchFile("redScratchFile.bin");  // already gone: no error
  removeScratchFolder();
  EXPECT_FALSE(fs::exists(temp / "scratch"));
  EXPECT_TRUE(fs::exists(temp.path()));
}

TEST_F(ScratchFolderTest, DeletesOnlyPlainNamesInsideTheFolder) {
  setScratchFolder(temp / "a/scratch");
  ASSERT_TRUE(createScratchFolder());
  touch(temp / "a/x");
  touch(temp / "x");
  ASSERT_EQ(mkdir(scratchPath("sub").c_str(), 0700), 0);
  touch(scratchPath("sub/x"));
  for (const char* name : {"../x", "../../x", "..", ".", "", "sub/x", "/x", "sub"})
    deleteScratchFile(name);
  EXPECT_TRUE(fs::exists(temp / "a/x"));
  EXPECT_TRUE(fs::exists(temp / "x"));
  EXPECT_TRUE(fs::exists(scratchPath("sub/x")));
  EXPECT_TRUE(fs::exists(scratchFolder()));
}

}  // namespace
