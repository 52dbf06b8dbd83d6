#pragma once
// A file kept open for reading at given offsets: one open for many reads,
// no shared position, closed with the object. Small reads are served from a
// window of the file read ahead in one piece, so that a file of many small
// strips costs few system calls; large ones go straight to their buffers.
// A reader that jumps about the file in small steps takes the whole file as
// one mapped view instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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
  // The whole file mapped read-only, made on the first call and kept until
  // the file is closed: each page is read from the disk once, however often
  // and in whatever order it is looked at. Empty for an empty file or when
  // the file cannot be mapped.
  std::span<const unsigned char> mapped();

 private:
  // Bytes read ahead at a time; a read of more than a sixteenth of it is not windowed.
  static constexpr int64_t kWindow = int64_t(1) << 20;
  int64_t readDirect(int64_t offset, unsigned char* into, int64_t count);
  int fd_ = -1;
  std::string path_;
  int64_t size_ = 0;
  std::unique_ptr<unsigned char[]> window_;
  int64_t windowStart_ = 0, windowBytes_ = 0;
  void* map_ = nullptr;
};
