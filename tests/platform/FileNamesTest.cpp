/*
 * Checks how paths are split and rejoined, what counts as an existing file and its size, and when
 * two names reach the same file. The splitting tests work on strings alone and go through tables
 * of cases. The others build real files, links and a pipe in a temporary folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/FileNames.h"

namespace {

TEST(FileNames, PartsOfAPath) {
  const struct {
    const char* path;
    const char* ext;
    const char* name;
    const char* folder;
  } cases[] = {
      {"/a/b/c.tif", ".tif", "c.tif", "/a/b/"},
      {"c.tif", ".tif", "c.tif", ""},
      {"/a.b/c", "", "c", "/a.b/"},
      {"/a/b.tar.gz", ".gz", "b.tar.gz", "/a/"},
      {"/a/b.", ".", "b.", "/a/"},
      {"/a/.hidden", ".hidden", ".hidden", "/a/"},
      {"/a/b/", "", "", "/a/b/"},
      {"/", "", "", "/"},
      {"", "", "", ""},
  };
  // The extension starts at the last dot of the name part, so /a.b/c has none and .hidden is all
  // extension. The folder keeps its slash, so folder and name joined give the path again.
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
  }
}

TEST(FileNames, ChangeFileExtTouchesOnlyTheNamePart) {
  const struct {
    const char* path;
    const char* ext;
    const char* result;
  } cases[] = {
      {"/a/b.tif", ".bmp", "/a/b.bmp"},
      {"/a.b/c", ".bmp", "/a.b/c.bmp"},
      {"/a/b.tar.gz", "", "/a/b.tar"},
      {"b", ".txt", "b.txt"},
      {"/a/b.", "_x.tif", "/a/b_x.tif"},
  };
  // The new ending replaces all from the last dot and needs no dot of its own: /a/b. with _x.tif
  // gives /a/b_x.tif.
  for (const auto& c : cases) EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.result) << c.path;
}

TEST(FileNames, ExistenceAndSize) {
  TempFolder folder;
  const std::string file = folder / "band.tif";
  std::ofstream(file) << std::string(12345, 'x');
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(fileSize64(file), 12345);
  EXPECT_FALSE(FileExists(folder.path()));
  // A folder gives -1, as a missing file does, which keeps both apart from an empty file's 0.
  EXPECT_EQ(fileSize64(folder.path()), -1);
  EXPECT_FALSE(FileExists(folder / "missing.tif"));
  EXPECT_EQ(fileSize64(folder / "missing.tif"), -1);

  // Sizes beyond 32 bits, on a sparse file that takes no room.
  const std::string big = folder / "big.bin";
  const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Widened before the shift, which would overflow an int. Cut to 32 bits, the size would read
  // 1073741827 instead of 5368709123.
  const int64_t bigSize = (int64_t(5) << 30) + 3;
  ASSERT_EQ(ftruncate(fd, bigSize), 0);
  close(fd);
  EXPECT_EQ(fileSize64(big), bigSize);
}

TEST(FileNames, SizeOfAPipeDoesNotWaitForAWriter) {
  TempFolder folder;
  const std::string pipe = folder / "pipe";
  // Opening a pipe to read waits for a writer, so a size taken that way would hang here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(fileSize64(pipe), -1);
  EXPECT_FALSE(FileExists(pipe));
}

}  // namespace

TEST(FileNames, SameFileByWhatTheNamesReach) {
  TempFolder folder;
  namespace fs = std::filesystem;
  const std::string data = folder / "data";
  fs::create_directories(data + "/sub");
  const std::string file = data + "/in-1.tif";
  std::ofstream(file) << "band";
  std::ofstream(data + "/other.tif") << "band";
  fs::create_directory_symlink(data, folder / "link");
  fs::create_symlink(file, data + "/alias.tif");
  // Resolving paths cannot join a hard link to its twin; only the file's identity on the disk can.
  fs::create_hard_link(file, data + "/hard.tif");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {file, file, true},
      {file, folder / "link/in-1.tif", true},
      {file, data + "/alias.tif", true},
      {file, data + "/sub/../in-1.tif", true},
      {file, data + "//in-1.tif", true},
      {file, data + "/./in-1.tif", true},
      {file, data + "/hard.tif", true},
      {file, data + "/other.tif", false},
      {file, data + "/missing.tif", false},
      // Names of files not there yet, through their resolved folders.
      {data + "/new.tif", folder / "link/new.tif", true},
      {data + "/new.tif", data + "/sub/../new.tif", true},
      {data + "/new.tif", data + "/sub/new.tif", false},
      {"", "", false},
      {file, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a << " " << c.b;
  // The empty name must match nothing, and the search must go on past it to the last entry, which
  // the alias reaches through the linked folder.
  const std::string files[] = {"", data + "/other.tif", file};
  EXPECT_TRUE(sameFileAsAny(folder / "link/alias.tif", files));
  EXPECT_FALSE(sameFileAsAny(data + "/new.tif", files));
}
