#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Bytes kept for a while in an unnamed file of the scratch folder, which
// goes when this does: where a picture's pixels wait while they are not in
// memory.
class PixelFile {
 public:
  // The bytes written (on every core); null when they cannot be.
  static std::unique_ptr<PixelFile> write(const uint8_t* bytes, size_t size);
  ~PixelFile();
  PixelFile(const PixelFile&) = delete;
  PixelFile& operator=(const PixelFile&) = delete;
  // The bytes read back whole into `into`; false when they cannot be.
  bool read(uint8_t* into) const;
  size_t size() const { return size_; }

 private:
  PixelFile(int fd, size_t size) : fd_(fd), size_(size) {}
  int fd_;
  size_t size_;
};
