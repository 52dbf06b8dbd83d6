#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Bytes kept for a while in unnamed files of the scratch folder, which go
// when this does: where a picture's pixels wait while they are not in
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
  // A file of its own for each core's part: writes into one file take
  // turns, whatever the number of threads.
  struct Part {
    int fd;
    int64_t from, end;
  };
  explicit PixelFile(size_t size) : size_(size) {}
  std::vector<Part> parts_;
  size_t size_;
};
