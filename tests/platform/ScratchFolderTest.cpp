#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "platform/ScratchFolder.h"
#include "platform/SystemHooks.h"
#include "support/ChildCopy.h"
#include "support/LeftInCache.h"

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

// The cache folder is used only where nobody else can write into it or
// move it: not in a group's shared folder (without the sticky bit), not
// through a link, not when another user made it; one of this user's that
// others may write is made private. Otherwise the home's cache, else a
// private folder in the temporary folder, the same at every start.
TEST_F(ScratchFolderTest, UsesTheCacheFolderOnlyWhereItIsPrivate) {
  const std::string own = "tessavir-" + std::to_string(getuid());
  const std::string tmp = temp / "tmp", home = temp.path() + "/.cache/tessavir";
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  const auto folderOf = [](const std::string& path, mode_t mode) {
    fs::create_directories(path);
    chmod(path.c_str(), mode);
    return path;
  };
  const auto otherUsers = [](const std::string& path) {
    fs::create_directories(path);
    return chown(path.c_str(), 65534, 65534) == 0;
  };
  const struct {
    const char* what;
    std::function<std::string()> cache;  // XDG_CACHE_HOME, made as the row needs
    std::function<bool()> more;          // false where this process may not make it
    std::string expected;
  } rows[] = {
      {"a private cache", [&] { return folderOf(temp / "private", 0700); }, {}, temp / "private/tessavir"},
      {"in a group's shared folder", [&] { return folderOf(temp / "group", 02775); }, {}, home},
      {"in a folder anyone may write", [&] { return folderOf(temp / "anyone", 0777); }, {}, home},
      {"in a sticky folder anyone may write", [&] { return folderOf(temp / "sticky", 01777); }, {},
       temp / "sticky/tessavir"},
      {"below a group's shared folder", [&] { return folderOf(temp / "team", 02775) + "/cache"; }, {}, home},
      {"through a link",
       [&] {
         folderOf(temp / "elsewhere", 0700);
         folderOf(temp / "linked", 0700);
         fs::create_directory_symlink(temp / "elsewhere", temp / "linked/tessavir");
         return temp / "linked";
       },
       {}, home},
      {"this user's, open to others",
       [&] { return fs::path(folderOf(temp / "open/tessavir", 0777)).parent_path().string(); }, {},
       temp / "open/tessavir"},
      {"made by another user", [&] { return temp / "taken"; },
       [&] { return otherUsers(temp / "taken/tessavir"); }, home},
      {"the home's shared too",
       [&] {
         folderOf(temp / ".cache", 0777);
         return folderOf(temp / "group2", 02775);
       },
       {}, tmp + "/" + own},
      {"the home's shared, and the temporary one taken by another user",
       [&] {
         folderOf(temp / ".cache", 0777);
         return folderOf(temp / "group3", 02775);
       },
       [&] { return otherUsers(tmp + "/" + own); }, tmp + "/" + own + "-"},
  };
  ScopedEnv temporary("TMPDIR", tmp.c_str());
  int checked = 0;
  std::vector<std::string> skipped;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.more && !row.more()) {
      skipped.push_back(row.what);
      continue;
    }
    const std::string cache = row.cache();
    ScopedEnv xdg("XDG_CACHE_HOME", cache.c_str());
    const std::string chosen = fs::path(scratchFolder()).parent_path().string();
    if (row.expected.ends_with("-")) {
      EXPECT_TRUE(chosen.starts_with(row.expected) && chosen.size() == row.expected.size() + 6) << chosen;
      EXPECT_EQ(modeOf(chosen), 0700u);
      EXPECT_EQ(fs::path(scratchFolder()).parent_path().string(), chosen) << "not the same at the next start";
    } else {
      EXPECT_EQ(chosen, row.expected);
    }
    if (fs::exists(chosen)) EXPECT_EQ(modeOf(chosen) & 077, 0u);
    chmod((temp / ".cache").c_str(), 0700);
    ++checked;
  }
  std::printf("checked %d cases; skipped %zu (another user's folder needs root):\n", checked, skipped.size());
  for (const std::string& row : skipped) std::printf("  %s\n", row.c_str());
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
// failure ends it, or by a signal. On "again" it makes its folder again, as
// a command does before it writes a plane, and leaves the plane there.
TEST(ScratchFolderCopy, DISABLED_HoldsItsFolderUntilItEnds) {
  const bool locked = claimScratchFolder(ownNames);
  ASSERT_TRUE(createScratchFolder());
  touch(scratchPath("rArrayScratchFile.bin"));
  tellParent(std::string("folder ") + (locked ? "" : "unlocked ") + scratchFolder());
  std::string line = heardFromParent();
  for (; line == "again"; line = heardFromParent()) {
    ASSERT_TRUE(createScratchFolder());
    touch(scratchPath("rArrayScratchFile.bin"));
    tellParent("again");
  }
  if (line == "exit") exitProcess(0);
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

// No process has this number.
std::string numberNotRunning() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  long most = 0;
  in >> most;
  return std::to_string(most > 0 ? most : 4194304);
}

// Every copy works in a folder of its own. At start a copy removes what a
// copy that no longer runs left (its lock is free, whatever its number: a
// process of that number may be running now; or its lock file is gone and
// no process of its number runs, or another than the one its folder names),
// and the folder all copies once shared; of those only the program's own
// files and the folders they leave empty; a folder that stays keeps a lock.
// A running copy's folder, a link in place of a folder, files that are not
// the program's, and a folder without a lock whose number runs stay.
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
  const std::string running = base + "/Scratchfile-" + std::to_string(getpid()),
                    ended = base + "/Scratchfile-" + numberNotRunning(), endedWithMore = ended + "-2",
                    numberTaken = running + "-2";
  for (const std::string& folder : {running, ended, endedWithMore, numberTaken}) {
    fs::create_directories(folder);
    touch(folder + "/bArrayScratchFile.bin");
  }
  touch(endedWithMore + "/notes.txt");
  std::ofstream(numberTaken + "/process") << "another process " << getpid() << " 1\n";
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
  EXPECT_TRUE(exists(running + "/bArrayScratchFile.bin")) << "its number runs";
  EXPECT_FALSE(exists(running + ".lock"));
  EXPECT_FALSE(exists(ended)) << "no process of its number runs";
  EXPECT_FALSE(exists(ended + ".lock"));
  EXPECT_FALSE(exists(numberTaken)) << "its number runs another process";
  EXPECT_FALSE(exists(endedWithMore + "/bArrayScratchFile.bin"));
  EXPECT_TRUE(exists(endedWithMore + "/notes.txt"));
  EXPECT_TRUE(exists(endedWithMore + ".lock")) << "a folder left without a lock";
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

// Locked by a running process: this one may not take it.
bool locked(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (fd >= 0) close(fd);
  return held;
}

// The cache emptied while a copy runs: the copy makes its folder again
// with its lock and the file that names its process, so that a start
// meanwhile leaves it alone, and it still takes both with it at its end.
TEST(ScratchFolderCopies, ACopyWhoseCacheIsEmptiedTakesItsLockAgain) {
  TempFolder temp;
  const std::string cache = temp / "cache";
  Copy living(cache);
  ASSERT_TRUE(locked(living.folder + ".lock"));
  fs::remove_all(cache);
  living.child.writeLine("again");
  ASSERT_TRUE(living.child.readLineAfter("again"));
  EXPECT_TRUE(locked(living.folder + ".lock")) << "the lock was not taken again";
  EXPECT_TRUE(exists(living.folder + "/process"));
  EXPECT_EQ(modeOf(living.folder), 0700u);
  EXPECT_EQ(modeOf(cache + "/tessavir"), 0700u);
  Copy next(cache);
  EXPECT_TRUE(exists(living.folder + "/rArrayScratchFile.bin")) << "a start took it for an ended copy's";
  for (Copy* copy : {&living, &next}) {
    copy->child.closeInput();
    EXPECT_TRUE(copy->child.succeeded());
  }
  EXPECT_TRUE(leftInCache(cache + "/tessavir").empty());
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
