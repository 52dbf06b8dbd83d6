#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// File-name helpers on '/' paths.
// The last dot and what follows it in the name part ("" when none).
std::string ExtractFileExt(const std::string& path);
std::string ExtractFileName(const std::string& path);
// The folder part with its trailing '/'.
std::string ExtractFilePath(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// A file name cut to at most `size` bytes, never inside a UTF-8 character.
std::string cutFileName(const std::string& name, size_t size);
bool FileExists(const std::string& path);
// The names in a folder that begin with `prefix` ("." and ".." too when it
// is empty); none when the folder cannot be read.
std::vector<std::string> folderEntries(const std::string& folder, const std::string& prefix = "");
// Waits for the new entries of the folder that holds `path` to reach the disk.
bool syncFolderOf(const std::string& path);
// Starts putting the file's changed pages on the disk without waiting for
// them, so that a sync after more writes waits only for what is left.
void startWriteback(int fd);
// Size in bytes, or -1 when the file cannot be opened.
int64_t fileSize64(const std::string& path);
// Whether two paths name one file: the same device and inode when both are
// there (links, "..", doubled slashes and hard links all resolve), else the
// same resolved folder and name. An empty path names no file.
bool sameFile(const std::string& a, const std::string& b);
bool sameFileAsAny(const std::string& path, std::span<const std::string> files);
