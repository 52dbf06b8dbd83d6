#pragma once
// A file system of its own for a test that fills a disk.
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

// A file system of `size` bytes at `folder`, seen by this process (and the
// copies it starts) alone, gone with it; false where it may not mount one.
inline bool smallDiskAt(const std::string& folder, size_t size) {
  std::filesystem::create_directories(folder);
  const std::string options = "size=" + std::to_string(size) + ",mode=0755";
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}
