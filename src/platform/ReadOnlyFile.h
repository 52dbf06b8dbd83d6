#pragma once
// A file kept open for reading at given offsets: one open for many reads,
// no shared position, closed with the object.
#include <cstddef>
#include <cstdint>
#include <string>

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens path (closing any file held); false when it cannot be read.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Bytes in the file when it was opened.
  int64_t size() const { return size_; }
  // Reads up to count bytes from offset; returns how many were read (fewer
  // at the end of the file, 0 beyond it or on an error).
  int64_t readAt(int64_t offset, void* into, int64_t count);
  // Reads count rows of rowBytes bytes lying one after another from offset
  // into rows[0..count-1]; returns the bytes read.
  int64_t readRowsAt(int64_t offset, unsigned char* const* rows, int count, size_t rowBytes);

 private:
  int fd_ = -1;
  std::string path_;
  int64_t size_ = 0;
};
