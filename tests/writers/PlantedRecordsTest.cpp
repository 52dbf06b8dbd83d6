// Another member of the user's group plants, in a folder of the group, a
// forged record of a copy into a file and its "new file": the user's own
// group-writable files renamed or linked to those names and written with
// bytes of his choosing (what he needs of the file to forge the record, its
// inode, size and pages, he can read). The user then opens a file of that
// folder. Nothing the hidden names say is taken at its word: the user's
// files keep their bytes under every name, a private file stays where it
// is, the other's file gets none of the user's bytes, and no file of the
// user's is deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "KilledSaves.h"
#include "platform/CopyRecord.h"
#include "support/ChildCopy.h"
#include "support/FilesAndCommands.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t user = 65534, other = 65533;
constexpr gid_t sharedGroup = 65534;
const std::string hiddenNew = ".tessavir-99999999-1-master.tif";

using PlantedRecords = KilledSaves;

struct Planted {
  std::string folder, target, privateFile;
  std::set<ino_t> usersFiles;  // every file of the user's the test made
};

// A file of `owner` with these bytes and mode.
void fileOf(const std::string& path, const std::vector<uint8_t>& bytes, uid_t owner, mode_t mode) {
  writeBytes(path, bytes);
  ASSERT_EQ(chown(path.c_str(), owner, sharedGroup), 0);
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The record he writes: the copy of `newFile` into `target`, the target as
// it is now, its pages and all.
std::vector<uint8_t> forgedRecord(const std::string& target, const std::string& newFile, const std::string& scratch) {
  struct stat file {}, made {};
  EXPECT_EQ(stat(target.c_str(), &file), 0);
  EXPECT_EQ(stat(newFile.c_str(), &made), 0);
  const std::vector<uint8_t> old = readBytes(target);
  std::vector<uint32_t> pages;
  appendPageDigests(old.data(), old.size(), pages);
  const CopyRecord record{target, newFile, file.st_dev, file.st_ino, made.st_size, file.st_mode, file.st_gid,
                          true, file.st_size, file.st_ctim, pages, 0, {}, made.st_dev, made.st_ino};
  EXPECT_TRUE(writeCopyRecord(scratch, record));
  const std::vector<uint8_t> bytes = readBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

}  // namespace

TEST_F(PlantedRecords, AreNeverTakenAtTheirWord) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users of one group (root makes them)";
  const struct {
    const char* what;
    mode_t folderMode;
    bool linked;       // linked to the hidden names, not renamed
    bool othersFile;   // the target his own 0666 file, the new file the user's private one
  } rows[] = {{"renamed in a 2775 folder", 02775, false, false},
              {"linked in a 3775 folder", 03775, true, false},
              {"linked in a 2775 folder", 02775, true, false},
              {"his file, the user's private file as the new one", 03775, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Run run = newRun(true);
    const std::string folder = run.top + "/group", privateFolder = run.home + "/private";
    fs::create_directories(folder);
    ASSERT_EQ(chown(folder.c_str(), other, sharedGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), row.folderMode), 0);
    fs::create_directories(privateFolder);
    ASSERT_EQ(chown(privateFolder.c_str(), user, sharedGroup), 0);
    ASSERT_EQ(chmod(privateFolder.c_str(), 0700), 0);

    const std::vector<uint8_t>& old = bytes[oldPicture.text()];
    const std::vector<uint8_t>& his = bytes[laterPicture.text()];
    const std::string master = folder + "/master.tif", link = privateFolder + "/master-link.tif";
    fileOf(master, old, user, 0664);
    ASSERT_EQ(::link(master.c_str(), link.c_str()), 0);
    fileOf(folder + "/opened.tif", old, user, 0664);
    fileOf(folder + "/notes.tif", old, user, 0664);
    fileOf(folder + "/draft.tif", old, user, 0664);
    const std::string secret = privateFolder + "/secret.tif";
    fileOf(secret, bytes[newPicture.text()], user, 0600);
    const std::string hisFile = folder + "/his.tif";
    if (row.othersFile) fileOf(hisFile, old, other, 0666);

    // What he does, as a member of the group may.
    const std::string newFile = folder + "/" + hiddenNew, record = newFile + ".record";
    const std::string newFrom = row.othersFile ? secret : folder + "/notes.tif";
    if (row.linked) {
      ASSERT_EQ(::link(newFrom.c_str(), newFile.c_str()), 0);
      ASSERT_EQ(::link((folder + "/draft.tif").c_str(), record.c_str()), 0);
    } else {
      ASSERT_EQ(rename(newFrom.c_str(), newFile.c_str()), 0);
      ASSERT_EQ(rename((folder + "/draft.tif").c_str(), record.c_str()), 0);
    }
    if (!row.othersFile) writeBytes(newFile, his);
    writeBytes(record, forgedRecord(row.othersFile ? hisFile : master, newFile, run.top + "/forged"));
    std::set<ino_t> usersFiles;
    for (const auto& entry : fs::recursive_directory_iterator(run.top))
      if (entry.is_regular_file() && entry.symlink_status().type() == fs::file_type::regular) {
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) == 0 && info.st_uid == user) usersFiles.insert(info.st_ino);
      }

    std::vector<std::string> environment = run.environment;
    environment.push_back("TESSAVIR_TEST_OPEN=" + folder + "/opened.tif");
    ChildCopy opening = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
    const Said said = hear(opening);
    EXPECT_TRUE(opening.succeeded());
    EXPECT_EQ(saveMessage(said), "");

    EXPECT_TRUE(readBytes(master) == old) << "his bytes in the user's file";
    EXPECT_EQ(inodeOf(link), inodeOf(master)) << "the file's names parted";
    EXPECT_TRUE(readBytes(link) == old);
    EXPECT_TRUE(readBytes(secret) == bytes[newPicture.text()]) << "the private file changed";
    if (row.othersFile) EXPECT_TRUE(readBytes(hisFile) == old) << "the private file's bytes in his file";
    std::set<ino_t> left;
    for (const auto& entry : fs::recursive_directory_iterator(run.top))
      if (entry.symlink_status().type() == fs::file_type::regular) left.insert(inodeOf(entry.path()));
    for (const ino_t inode : usersFiles) EXPECT_TRUE(left.count(inode)) << "a file of the user's was deleted";
    EXPECT_TRUE(fs::exists(newFile) && fs::exists(record)) << "a planted name was acted on";
  }
}
