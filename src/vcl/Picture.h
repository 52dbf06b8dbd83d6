#pragma once
#include <memory>
#include <string>

class TBitmap;

// What an image control shows: always a bitmap here.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TBitmap* Bitmap() { return bitmap_.get(); }
  void setBitmap(const TBitmap* source);  // copies it
  // BMP or JPEG chosen by the extension; false on failure (the picture is unchanged).
  bool LoadFromFile(const std::string& path);
  int Width() const;
  int Height() const;

 private:
  std::unique_ptr<TBitmap> bitmap_;
};
