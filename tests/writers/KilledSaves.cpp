/*
 * Runs saves in child copies of the test program, has them killed or stopped on the way, and
 * checks what the disk holds afterwards. SetUp first makes one undisturbed save of each picture
 * and keeps its bytes as the reference for expectWhole. newRun then lays out folders and an
 * environment, and each copy started with that Run shares them, so nextStart meets whatever a
 * killed copy left. A copy's output is read with hear before its exit status is asked for.
 */
#include "KilledSaves.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "SessionFixture.h"
#include "support/FilesAndCommands.h"
#include "support/LeftInCache.h"

namespace fs = std::filesystem;

namespace {
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
}  // namespace

Said hear(ChildCopy& copy, const std::function<bool(const std::string&)>& until) {
  Said said;
  // A killed copy never says "done"; the loop then ends because readLine has no further line to
  // give.
  while (std::optional<std::string> line = copy.readLine()) {
    if (*line == "done") break;
    if (line->starts_with("message ")) said.messages.push_back(line->substr(8));
    if (line->starts_with("log ")) said.log.push_back(line->substr(4));
    // Asked after the line is stored, so the line that ends the listening is part of the result.
    if (until && until(*line)) break;
  }
  return said;
}

bool logged(const Said& said, const std::string& line) {
  return std::find(said.log.begin(), said.log.end(), line) != said.log.end();
}

std::string saveMessage(const Said& said) {
  for (const std::string& message : said.messages)
    if (message.find("save") != std::string::npos) return message;
  return "";
}

char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or a parenthesis, so the
  // last ") " is sought: "42 (a) b) S 1" gives S. An unreadable file gives '?'.
  const size_t end = text.rfind(") ");
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

long waitingIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  in >> number;
  return number;
}

bool within(std::chrono::seconds patience, const std::function<bool()>& reached) {
  const auto until = std::chrono::steady_clock::now() + patience;
  // The condition is tried before the clock, so it is asked at least once even with no patience at
  // all.
  while (!reached()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::string> linkedFile(const std::string& folder, const std::vector<uint8_t>& old) {
  writeBytes(folder + "/hl.tif", old);
  // Both names must be new in the folder, as create_hard_link throws if the second exists.
  fs::create_hard_link(folder + "/hl.tif", folder + "/hl_b.tif");
  return {folder + "/hl.tif", folder + "/hl_b.tif"};
}

void KilledSaves::SetUp() {
  // A copy running as another user has to pass through this folder to reach its home.
  chmod(h.tempDir().c_str(), 0755);
  for (const Picture& picture : {oldPicture, newPicture, laterPicture}) addPicture(picture);
}

void KilledSaves::addPicture(const Picture& picture) {
  showGrayBand(*h.main(), picture.rows, picture.columns);
  const std::string file = h.tempPath("reference.tif");
  save(h, "GeoTiff1", file);
  bytes[picture.text()] = readBytes(file);
  // The next picture goes to the same name, and should again be saved as a new file.
  fs::remove(file);
}

KilledSaves::Run KilledSaves::newRun(bool asAnotherUser) {
  Run run;
  // The counter gives run1, run2 and so on, so a second run in one test starts with empty folders.
  const std::string top = h.tempPath("run" + std::to_string(++runs));
  run.top = top;
  run.home = top + "/home";
  run.folder = top + "/files";
  fs::create_directories(run.home);
  fs::create_directories(run.folder);
  // The folder that stands for /var/tmp, sticky as that is.
  const std::string durable = top + "/var-tmp";
  fs::create_directories(durable);
  // Set separately because create_directories gives no sticky bit and its mode is cut by the
  // umask.
  chmod(durable.c_str(), 01777);
  run.environment = {"HOME=" + run.home, "XDG_CACHE_HOME=" + run.home + "/cache", "XDG_CONFIG_HOME=" + run.home,
                     "TMPDIR=" + run.home, "TESSAVIR_TEST_VAR_TMP=" + durable};
  if (asAnotherUser) {
    EXPECT_EQ(chown(run.home.c_str(), nobody, nogroup), 0);
    run.environment.push_back("TESSAVIR_TEST_USER=65534:65534");
  }
  return run;
}

ChildCopy KilledSaves::saving(const Run& run, const std::string& output, const Picture& picture,
                              const std::string& signalAt, const std::vector<std::string>& more) {
  // Added to a copy, so that the run's own list stays fit for a later plain start.
  std::vector<std::string> environment = run.environment;
  if (!output.empty()) {
    environment.push_back("TESSAVIR_TEST_OUTPUT=" + output);
    environment.push_back("TESSAVIR_TEST_PICTURE=" + picture.text());
  }
  if (!signalAt.empty()) environment.push_back("TESSAVIR_TEST_SIGNAL_AT=" + signalAt);
  environment.insert(environment.end(), more.begin(), more.end());
  return ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
}

void KilledSaves::expectKilled(ChildCopy& copy) {
  hear(copy);
  const std::optional<int> status = copy.ended(std::chrono::seconds(120));
  // Any other ending means the checks that follow would look at an ordinary save. ASSERT leaves
  // only this function; the caller goes on.
  ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << "the step was not reached";
}

void KilledSaves::killedAt(const std::string& step, const Run& run, const std::string& output) {
  ChildCopy killed = saving(run, output, newPicture, step + "=" + std::to_string(SIGKILL));
  expectKilled(killed);
}

Said KilledSaves::nextStart(const Run& run) {
  ChildCopy next = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", run.environment);
  const Said said = hear(next);
  EXPECT_TRUE(next.succeeded());
  return said;
}

void KilledSaves::expectReadable(const std::string& file, const Picture& picture) {
  // Errors go to stderr, so it is joined to the text searched below. The path stands in single
  // quotes and must hold none.
  const std::string said = runCommand("gdalinfo -checksum '" + file + "' 2>&1");
  EXPECT_NE(said.find(picture.size()), std::string::npos) << said;
  EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
}

void KilledSaves::expectWhole(const std::vector<std::string>& names, const Picture& picture) {
  struct stat first {};
  ASSERT_EQ(stat(names.front().c_str(), &first), 0);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    // Names must list every link of the file. For the two of linkedFile the count is 2; a rename
    // over one would give that name another inode and drop the other's count to 1.
    EXPECT_TRUE(info.st_ino == first.st_ino && info.st_nlink == names.size()) << "no longer one file";
    // A picture never passed to addPicture has empty bytes here, so the comparison fails for a
    // file with content.
    EXPECT_TRUE(readBytes(name) == bytes[picture.text()]) << "not the " << picture.text() << " picture whole";
  }
  expectReadable(names.front(), picture);
}

void KilledSaves::expectNothingLeft(const Run& run, size_t names) {
  // Hidden entries count too: with two names expected, one leftover makes three.
  EXPECT_EQ(std::distance(fs::directory_iterator(run.folder), fs::directory_iterator()), std::ptrdiff_t(names))
      << "something was left beside";
  EXPECT_TRUE(leftInCache(run.cache()).empty()) << "something was left in the cache";
}
