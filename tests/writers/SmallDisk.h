#pragma once
// A file system of its own for a test that fills a disk.
#include <sched.h>
#include <sys/mount.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A file system of `size` bytes at `folder`, seen by this process (and the
// copies it starts) alone, gone with it; false where it may not mount one.
inline bool smallDiskAt(const std::string& folder, size_t size) {
  std::filesystem::create_directories(folder);
  const std::string options = "size=" + std::to_string(size) + ",mode=0755";
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// The same with an ext4 file system, its image at `image`: a disk that makes
// room ahead of a file's bytes. False where it cannot be made or mounted
// (no mkfs.ext4, no loop devices).
inline bool ext4DiskAt(const std::string& folder, const std::string& image, size_t size) {
  std::filesystem::create_directories(folder);
  std::ofstream(image).close();
  const std::string make = "mkfs.ext4 -q -F '" + image + "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" +
                           folder + "' >/dev/null 2>&1";
  return truncate(image.c_str(), off_t(size)) == 0 && unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && std::system(make.c_str()) == 0;
}
