#pragma once
#include <cstdio>
#include <memory>
#include <string>

class TBitmap;

// A JPEG picture: made from a bitmap and saved, or loaded and turned into a bitmap.
class TJPEGImage {
 public:
  TJPEGImage();
  ~TJPEGImage();
  int CompressionQuality = 90;
  bool Grayscale = false;
  void Assign(const TBitmap* bitmap);
  bool SaveToFile(const std::string& path) const;  // false on failure
  // Into a stream open for writing, which stays open; false on failure.
  bool SaveToStream(std::FILE* file) const;
  bool LoadFromFile(const std::string& path);
  void AssignTo(TBitmap* bitmap) const;  // decoded pixels, 24-bit
  // The decoded 24-bit pixels handed over without a copy; this picture is left empty.
  void MoveTo(TBitmap* bitmap);
  int Width() const;
  int Height() const;

 private:
  std::unique_ptr<TBitmap> bitmap_;
};
