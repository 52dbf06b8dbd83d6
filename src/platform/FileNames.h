#pragma once
#include <cstdint>
#include <string>

// File-name helpers on '/' paths.
// The last dot and what follows it in the name part ("" when none).
std::string ExtractFileExt(const std::string& path);
std::string ExtractFileName(const std::string& path);
// The folder part with its trailing '/'.
std::string ExtractFilePath(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& ext);
bool FileExists(const std::string& path);
// Size in bytes, or -1 when the file cannot be opened.
int64_t fileSize64(const std::string& path);
