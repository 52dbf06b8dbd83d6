#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A file being written. Every open, write, seek and close is checked and the
// first failure is kept, so a writer tests once at the end. A file that is not
// finished cleanly is removed: no partial output is ever left behind.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an unfinished file is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates the file for binary writing; false when it cannot.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  bool write(const void* data, size_t size);
  bool writeByte(uint8_t value) { return write(&value, 1); }
  bool writeUInt16(uint16_t value);  // least significant byte first
  bool writeUInt32(uint32_t value);  // least significant byte first
  bool seekEnd();
  int64_t position();

  // The stdio stream, for the libraries that write through one; its errors
  // are picked up by finish().
  std::FILE* stream() const { return file_; }
  void markFailed() { failed_ = true; }
  bool failed() const { return failed_; }

  // Flushes and closes. True only when every step succeeded; otherwise the
  // file is removed.
  bool finish();
  // Closes and removes the file (a file that never opened is left alone).
  void discard();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};
