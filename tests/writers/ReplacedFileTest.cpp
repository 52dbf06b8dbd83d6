// File | Save Grayscale Image | GeoTiff over a file that is there: the file
// stays what it was (its mode, owner and group, every name of it, a link to
// it a link) and every name shows the new picture. Saved as another user
// too: a member of a shared folder's group over another member's file, and
// a file that user may write in a folder where they may create nothing;
// when that file's disk has no room for the new picture, the message says
// where the whole new file is, and the file is as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "SmallDisk.h"
#include "app/MainWindow.h"
#include "support/ChildCopy.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534, daemonUser = 1;
constexpr gid_t nogroup = 65534;
const std::vector<uint8_t> oldBytes = {'o', 'l', 'd'};

// The picture saved: some 120 KB as a GeoTIFF.
void showPicture(Harness& h) { showGrayBand(*h.main(), 300, 400); }

std::string oldFile(const std::string& path, mode_t mode, uid_t owner = getuid(), gid_t group = getgid()) {
  writeBytes(path, oldBytes);
  if (chown(path.c_str(), owner, group) != 0 || chmod(path.c_str(), mode) != 0)
    ADD_FAILURE() << "cannot make " << path;
  return path;
}

std::string folder(const std::string& path, mode_t mode, gid_t group = 0) {
  fs::create_directories(path);
  if (chown(path.c_str(), 0, group) != 0 || chmod(path.c_str(), mode) != 0)
    ADD_FAILURE() << "cannot make " << path;
  return path;
}

// What a name shows: the file it reaches and, for a link, where it points.
struct Seen {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t names = 0;
  std::string linkText;
};

Seen seen(const std::string& path) {
  Seen s;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    ADD_FAILURE() << path << " is gone";
    return s;
  }
  s = {info.st_dev, info.st_ino, info.st_mode & 07777, info.st_uid, info.st_gid, info.st_nlink, ""};
  if (fs::is_symlink(path)) s.linkText = fs::read_symlink(path).string();
  return s;
}

std::vector<Seen> seenAll(const std::vector<std::string>& names) {
  std::vector<Seen> all;
  for (const std::string& name : names) all.push_back(seen(name));
  return all;
}

// Every name shows the new picture, and the file it names is what it was:
// its mode, owner and group, its count of names, all still of one file; a
// link is the same link.
void expectKept(const std::vector<std::string>& names, const std::vector<Seen>& before,
                const std::vector<uint8_t>& picture) {
  const Seen first = seen(names.front());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Seen now = seen(names[i]);
    EXPECT_EQ(now.mode, before[i].mode);
    EXPECT_EQ(now.owner, before[i].owner);
    EXPECT_EQ(now.group, before[i].group);
    EXPECT_EQ(now.names, before[i].names);
    EXPECT_EQ(now.linkText, before[i].linkText);
    EXPECT_TRUE(now.device == first.device && now.inode == first.inode) << "no longer one file";
    EXPECT_TRUE(readBytes(names[i]) == picture) << "not the new picture";
  }
}

struct Replaced {
  const char* what;
  // Makes the file under `top`; its names, the one typed in the save dialog first.
  std::function<std::vector<std::string>(const std::string& top)> make;
  bool anotherUsers = false;  // made only where this process may give files away
};

// The picture shown, and its bytes as a new file holds them.
class ReplacedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    showPicture(h);
    const std::string reference = h.tempPath("reference.tif");
    save(h, "GeoTiff1", reference);
    picture = readBytes(reference);
  }

  Harness h;
  std::vector<uint8_t> picture;
};

// The same, saved by another user, who reaches the test's folders.
class ReplacedFileByAnotherUser : public ReplacedFile {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user";
    ReplacedFile::SetUp();
    chmod(h.tempDir().c_str(), 0755);
  }
};

}  // namespace

TEST_F(ReplacedFile, KeepsWhatItWasUnderEveryName) {
  const Replaced cases[] = {
      {"private", [](const std::string& top) { return std::vector{oldFile(top + "/private.tif", 0600)}; }},
      {"another user's, the group writing",
       [](const std::string& top) { return std::vector{oldFile(top + "/shared.tif", 0664, nobody, nogroup)}; },
       true},
      {"three hard links",
       [](const std::string& top) {
         const std::string first = oldFile(top + "/hl.tif", 0644);
         for (const char* other : {"/hl_other.tif", "/hl_third.tif"}) fs::create_hard_link(first, top + other);
         return std::vector<std::string>{first, top + "/hl_other.tif", top + "/hl_third.tif"};
       }},
      {"a link to a private file elsewhere",
       [](const std::string& top) {
         fs::create_directory(top + "/elsewhere");
         const std::string target = oldFile(top + "/elsewhere/private.tif", 0600);
         fs::create_symlink("elsewhere/private.tif", top + "/link.tif");
         return std::vector<std::string>{top + "/link.tif", target};
       }},
  };
  for (const Replaced& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.anotherUsers && geteuid() != 0) continue;
    const std::string top = h.tempPath(c.what);
    fs::create_directory(top);
    const std::vector<std::string> names = c.make(top);
    const std::vector<Seen> before = seenAll(names);
    const size_t messages = h.messages.size();
    save(h, "GeoTiff1", names.front());
    EXPECT_EQ(h.messages.size(), messages) << h.messages.back().text;
    expectKept(names, before, picture);
    EXPECT_EQ(std::distance(fs::directory_iterator(top), fs::directory_iterator()), std::ptrdiff_t(names.size()))
        << "something was left beside";
  }
}

namespace {

// What getfacl and getfattr say of a file, without its name; "" when the
// tool is missing or the file system keeps no list or attribute.
std::string accessList(const std::string& path) {
  return runCommand("getfacl --omit-header --numeric '" + path + "' 2>/dev/null");
}
std::string attributes(const std::string& path) {
  return runCommand("getfattr --absolute-names --dump --match=- '" + path + "' 2>/dev/null | tail -n +2");
}

}  // namespace

// A 0640 file the group may read and a colleague (another user) read and
// write, so that its mode shows the list's mask, rw; with a user attribute.
// Renamed over (one name) or copied into (two), it keeps its list, its
// attribute and its mode: the group gains nothing.
TEST_F(ReplacedFile, KeepsItsAccessListAndAttributes) {
  for (const int links : {1, 2}) {
    SCOPED_TRACE(links);
    const std::string top = h.tempPath("acl" + std::to_string(links));
    fs::create_directory(top);
    std::vector<std::string> names = {oldFile(top + "/listed.tif", 0640)};
    if (std::system(("setfacl -m u:65534:rw '" + names[0] + "' 2>/dev/null && setfattr -n user.tessavir.note "
                     "-v kept '" + names[0] + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "no setfacl or setfattr, or a file system without lists or attributes";
    if (links == 2) {
      names.push_back(top + "/listed_b.tif");
      fs::create_hard_link(names[0], names[1]);
    }
    const std::string list = accessList(names[0]), attribute = attributes(names[0]);
    ASSERT_NE(list.find("user:65534:rw-"), std::string::npos) << list;
    ASSERT_NE(attribute.find("user.tessavir.note=\"kept\""), std::string::npos) << attribute;
    const std::vector<Seen> before = seenAll(names);
    EXPECT_EQ(before[0].mode, 0660u) << "the group bits are the mask";
    save(h, "GeoTiff1", names[0]);
    expectKept(names, before, picture);
    EXPECT_EQ(accessList(names[0]), list);
    EXPECT_EQ(attributes(names[0]), attribute);
  }
}

// Another user at the program: it takes the user TESSAVIR_TEST_USER
// ("uid:gid", no other groups), shows the picture, saves it as
// TESSAVIR_TEST_OUTPUT, tells each message the save showed, and ends when
// told.
TEST(SaveAsAnotherUser, DISABLED_SavesTheGrayPicture) {
  ASSERT_TRUE(becomeTestUser());
  Harness h;
  showPicture(h);
  const size_t before = h.messages.size();
  save(h, "GeoTiff1", std::getenv("TESSAVIR_TEST_OUTPUT"));
  for (size_t i = before; i < h.messages.size(); ++i) tellParent("message " + h.messages[i].text);
  tellParent("saved");
  heardFromParent();
}

namespace {

// The user nobody (group nogroup) saving over `output`, in a copy of its
// own; the messages it showed. `look` sees them while that copy still runs.
using Messages = std::vector<std::string>;
Messages savedByNobody(Harness& h, const std::string& output, const std::function<void(const Messages&)>& look = {}) {
  const std::string home = h.tempPath("nobody-home");
  fs::create_directories(home);
  EXPECT_EQ(chown(home.c_str(), nobody, nogroup), 0);
  chmod(home.c_str(), 0700);
  ChildCopy copy = ChildCopy::ofThisTest(
      "SaveAsAnotherUser.DISABLED_SavesTheGrayPicture",
      {"TESSAVIR_TEST_USER=65534:65534", "TESSAVIR_TEST_OUTPUT=" + output, "HOME=" + home, "TMPDIR=" + home,
       "XDG_CACHE_HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_RUNTIME_DIR=" + home});
  Messages messages;
  const std::string said = "message ";
  while (std::optional<std::string> line = copy.readLine()) {
    if (*line == "saved") break;
    if (line->starts_with(said)) messages.push_back(line->substr(said.size()));
  }
  if (look) look(messages);
  copy.closeInput();
  EXPECT_TRUE(copy.succeeded()) << "the other user's copy did not save";
  return messages;
}

}  // namespace

TEST_F(ReplacedFileByAnotherUser, KeepsWhatItWas) {
  const Replaced cases[] = {
      {"a member's save over another member's file in the group's folder",
       [](const std::string& top) {
         return std::vector{oldFile(folder(top + "/shared", 02775, nogroup) + "/col.tif", 0664, daemonUser, nogroup)};
       }},
      {"a file the user may write in a folder where the user may create none",
       [](const std::string& top) { return std::vector{oldFile(folder(top + "/locked", 0755) + "/open.tif", 0666)}; }},
  };
  int row = 0;
  for (const Replaced& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> names = c.make(h.tempPath("case" + std::to_string(++row)));
    const std::vector<Seen> before = seenAll(names);
    const auto folderBefore = folderFiles(fs::path(names.front()).parent_path());
    EXPECT_TRUE(savedByNobody(h, names.front()).empty()) << "a message";
    expectKept(names, before, picture);
    EXPECT_EQ(folderFiles(fs::path(names.front()).parent_path()).size(), folderBefore.size())
        << "something was left beside";
  }
}

// The new picture is written whole where the user may write (the folder
// takes no new file), then into the file, whose disk has no room for it:
// the file is as it was, and the message names the whole new file.
TEST_F(ReplacedFileByAnotherUser, ACopyIntoTheFileThatFailsSaysWhereTheWholeNewFileIs) {
  const std::string disk = h.tempPath("small-disk");
  if (!smallDiskAt(disk, 64 * 1024)) GTEST_SKIP() << "cannot mount a small disk here";
  const std::string output = oldFile(disk + "/open.tif", 0666);
  const Messages messages = savedByNobody(h, output, [&](const Messages& shown) {
    EXPECT_TRUE(folderFiles(disk) == (std::map<std::string, std::vector<uint8_t>>{{output, oldBytes}}))
        << "the file changed, or something was left beside it";
    ASSERT_EQ(shown.size(), 1u);
    const std::string named = "  The complete new file is ";
    const size_t at = shown[0].find(named);
    ASSERT_NE(at, std::string::npos) << shown[0];
    const std::string whole = shown[0].substr(at + named.size(), shown[0].size() - at - named.size() - 1);
    EXPECT_EQ(shown[0], output + " could not be replaced: the new file could not be written into it (the disk "
                                 "may be full), and " + output + " is as it was." + named + whole + ".");
    EXPECT_EQ(whole, h.tempPath("nobody-home") + "/open (new copy).tif") << "not in sight";
    EXPECT_TRUE(readBytes(whole) == picture) << "the new file is not whole at " << whole;
    EXPECT_EQ(seen(whole).mode, 0604u) << "not readable as the file was";
  });
  EXPECT_EQ(messages.size(), 1u);
  umount2(disk.c_str(), MNT_DETACH);
}

// The same beside the file, a file of two names: room for the new file,
// not for writing it into the file too. It is kept beside it under the
// file's name, with the file's group and read bits, and the file is as it
// was under both names.
TEST_F(ReplacedFile, ACopyIntoTheFileThatFailsKeepsTheNewFileBesideIt) {
  const std::string disk = h.tempPath("small-disk");
  if (geteuid() != 0 || !smallDiskAt(disk, 192 * 1024)) GTEST_SKIP() << "cannot mount a small disk here";
  const std::string output = oldFile(disk + "/hl.tif", 0640, getuid(), nogroup), other = disk + "/hl_b.tif";
  fs::create_hard_link(output, other);
  const std::string kept = disk + "/hl (new copy).tif";
  save(h, "GeoTiff1", output);
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, output + " could not be replaced: the new file could not be written into it "
                                             "(the disk may be full), and " + output +
                                        " is as it was.  The complete new file is " + kept + ".");
  EXPECT_TRUE(folderFiles(disk) == (std::map<std::string, std::vector<uint8_t>>{
                                       {output, oldBytes}, {other, oldBytes}, {kept, picture}}))
      << "the file changed, the new file is not whole, or something else was left";
  EXPECT_EQ(seen(kept).mode, 0640u);
  EXPECT_EQ(seen(kept).group, nogroup);
  umount2(disk.c_str(), MNT_DETACH);
}

// A file of two names on a disk (ext4, which makes room ahead of a file's
// bytes) with room for the new file and for writing it over the old bytes,
// but not for room ahead of them as well: the save still replaces it, by the
// plain copy, under both names.
TEST_F(ReplacedFile, ADiskWithoutRoomAheadOfTheOldBytesTakesThePlainCopy) {
  const std::string disk = h.tempPath("ext4-disk");
  if (geteuid() != 0 || !ext4DiskAt(disk, h.tempPath("ext4.img"), 768 * 1024))
    GTEST_SKIP() << "cannot mount an ext4 disk here";
  const std::string output = disk + "/hl.tif", other = disk + "/hl_b.tif";
  writeBytes(output, std::vector<uint8_t>(picture.size() + 80 * 1024, 'o'));
  fs::create_hard_link(output, other);
  struct stat before {};
  ASSERT_EQ(stat(output.c_str(), &before), 0);
  // What is left free takes the new file and some, not the new file twice.
  struct statvfs room {};
  ASSERT_EQ(statvfs(disk.c_str(), &room), 0);
  const int64_t free = int64_t(room.f_bfree) * int64_t(room.f_frsize), wanted = int64_t(picture.size()) + 48 * 1024;
  ASSERT_GT(free, wanted);
  writeBytes(disk + "/filler", std::vector<uint8_t>(size_t(free - wanted), 'f'));
  const size_t shown = h.messages.size();
  save(h, "GeoTiff1", output);
  EXPECT_EQ(h.messages.size(), shown) << h.messages.back().text;
  EXPECT_TRUE(readBytes(output) == picture) << "not the new picture";
  EXPECT_TRUE(readBytes(other) == picture) << "not the new picture under the other name";
  struct stat after {};
  ASSERT_EQ(stat(output.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  umount2(disk.c_str(), MNT_DETACH);
}

// A file in a folder where the user may create none is written first in the
// scratch folder; when that disk (the user's home) is full, the message
// names it, and the file is as it was.
TEST_F(ReplacedFileByAnotherUser, AFullScratchDiskIsNamed) {
  const std::string home = h.tempPath("nobody-home");
  if (!smallDiskAt(home, 64 * 1024)) GTEST_SKIP() << "cannot mount a small disk here";
  const std::string folder = h.tempPath("locked");
  fs::create_directories(folder);
  const std::string output = oldFile(folder + "/open.tif", 0666);
  const Messages messages = savedByNobody(h, output);
  ASSERT_EQ(messages.size(), 1u);
  const std::string start = "The output file could not be written completely (the disk of the scratch folder " + home;
  EXPECT_TRUE(messages[0].starts_with(start) &&
              messages[0].ends_with(" may be full).  The incomplete file was deleted."))
      << messages[0];
  EXPECT_TRUE(folderFiles(folder) == (std::map<std::string, std::vector<uint8_t>>{{output, oldBytes}}));
  umount2(home.c_str(), MNT_DETACH);
}
