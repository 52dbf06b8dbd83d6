#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "platform/ScratchFolder.h"
#include "platform/SystemHooks.h"
#include "support/ChildCopy.h"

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

// Each copy of the program has a folder of its own, named after its process.
TEST_F(ScratchFolderTest, FollowsTheCacheFolderOfTheUser) {
  const std::string own = "Scratchfile-" + std::to_string(getpid());
  {
    ScopedEnv cache("XDG_CACHE_HOME", (temp / "cache").c_str());
    EXPECT_EQ(scratchFolder(), temp / "cache/tessavir/" + own);
    EXPECT_EQ(scratchPath("band80ScratchFile.bin"),
              temp / "cache/tessavir/" + own + "/band80ScratchFile.bin");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(scratchFolder(), temp / ".cache/tessavir/" + own);
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(scratchFolder(), temp / ".cache/tessavir/" + own);
  }
  setScratchFolder(temp / "own/");
  EXPECT_EQ(scratchFolder(), temp / "own");
  setScratchFolder("");
  EXPECT_EQ(scratchFolder(), temp / ".cache/tessavir/" + own);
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

// ---- copies of the program at once ----------------------------------------------

const std::vector<std::string> ownNames = {"rArrayScratchFile.bin", "gArrayScratchFile.bin",
                                           "bArrayScratchFile.bin"};

// A copy of the program as far as its scratch folder goes: it claims its
// folder, leaves a plane there, says where, and ends as the test tells it:
// at the end of the conversation as a program returns, on "exit" as a fatal
// failure ends it, or by a signal.
TEST(ScratchFolderCopy, DISABLED_HoldsItsFolderUntilItEnds) {
  const bool locked = claimScratchFolder(ownNames);
  ASSERT_TRUE(createScratchFolder());
  touch(scratchPath("rArrayScratchFile.bin"));
  tellParent(std::string("folder ") + (locked ? "" : "unlocked ") + scratchFolder());
  if (heardFromParent() == "exit") exitProcess(0);
}

// A copy started with the cache folder given; its folder once it holds it.
struct Copy {
  explicit Copy(const std::string& cache)
      : child(ChildCopy::ofThisTest("ScratchFolderCopy.DISABLED_HoldsItsFolderUntilItEnds",
                                    {"XDG_CACHE_HOME=" + cache})) {
    folder = child.readLineAfter("folder ").value_or("");
  }
  ChildCopy child;
  std::string folder;
};

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Every copy works in a folder of its own. At start a copy removes what a
// copy that no longer runs left (its lock is free, whatever its number: a
// process of that number may be running now), and the folder all copies once
// shared; of those only the program's own files and the folders they leave
// empty. A running copy's folder, a link in place of a folder, files that are
// not the program's and a folder without a lock stay.
TEST(ScratchFolderCopies, EachHasItsOwnAndOnlyEndedCopiesLeftoversGo) {
  TempFolder temp;
  const std::string cache = temp / "cache", base = cache + "/tessavir";
  fs::create_directories(base + "/Scratchfile");
  touch(base + "/Scratchfile/rArrayScratchFile.bin");
  touch(base + "/Scratchfile/notes.txt");
  fs::create_directories(base + "/Scratchfile-1");  // process 1 runs, but holds no lock here
  touch(base + "/Scratchfile-1/gArrayScratchFile.bin");
  touch(base + "/Scratchfile-1.lock");
  fs::create_directories(temp / "outside");
  touch(temp / "outside/rArrayScratchFile.bin");
  fs::create_symlink(temp / "outside", base + "/Scratchfile-77");
  touch(base + "/Scratchfile-77.lock");
  fs::create_directories(base + "/Scratchfile-88");
  touch(base + "/Scratchfile-88/bArrayScratchFile.bin");
  touch(base + "/other.lock");

  Copy living(cache), dead(cache);
  ASSERT_EQ(fs::path(living.folder).parent_path(), base);
  ASSERT_EQ(fs::path(dead.folder).parent_path(), base);
  EXPECT_NE(living.folder, dead.folder);
  EXPECT_EQ(fs::path(living.folder).filename(), "Scratchfile-" + std::to_string(living.child.pid()));
  EXPECT_EQ(modeOf(living.folder), 0700u);
  dead.child.signal(SIGKILL);
  ASSERT_TRUE(dead.child.ended(std::chrono::seconds(60)));
  ASSERT_TRUE(exists(dead.folder + "/rArrayScratchFile.bin")) << "a killed copy cleans nothing";
  ASSERT_TRUE(exists(dead.folder + ".lock"));

  Copy next(cache);
  EXPECT_FALSE(exists(dead.folder));
  EXPECT_FALSE(exists(dead.folder + ".lock"));
  EXPECT_TRUE(exists(living.folder + "/rArrayScratchFile.bin"));
  EXPECT_TRUE(exists(living.folder + ".lock"));
  EXPECT_FALSE(exists(base + "/Scratchfile/rArrayScratchFile.bin"));
  EXPECT_TRUE(exists(base + "/Scratchfile/notes.txt"));
  EXPECT_FALSE(exists(base + "/Scratchfile-1"));
  EXPECT_FALSE(exists(base + "/Scratchfile-1.lock"));
  EXPECT_TRUE(fs::is_symlink(base + "/Scratchfile-77"));
  EXPECT_TRUE(exists(temp / "outside/rArrayScratchFile.bin"));
  EXPECT_TRUE(exists(base + "/Scratchfile-88/bArrayScratchFile.bin"));
  EXPECT_TRUE(exists(base + "/other.lock"));
  EXPECT_NE(next.folder, living.folder);

  // A copy that ends, however it ends, takes its folder and its lock with it.
  living.child.closeInput();
  EXPECT_TRUE(living.child.succeeded());
  next.child.writeLine("exit");
  EXPECT_TRUE(next.child.succeeded());
  for (const std::string& gone : {living.folder, next.folder}) {
    EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_FALSE(exists(gone + ".lock")) << gone;
  }
}

TEST(ScratchFolderCopies, TheSignalsThatEndAProgramTakeItsFolder) {
  TempFolder temp;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    Copy copy(temp / "cache");
    ASSERT_TRUE(exists(copy.folder + "/rArrayScratchFile.bin"));
    copy.child.signal(number);
    const std::optional<int> status = copy.child.ended(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == number) << "it still ends by the signal";
    EXPECT_FALSE(exists(copy.folder));
    EXPECT_FALSE(exists(copy.folder + ".lock"));
  }
}

}  // namespace
