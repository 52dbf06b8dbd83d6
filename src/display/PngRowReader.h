#pragma once
// Reads a PNG file for display, one row at a time, through libpng. Rows come
// out as 8-bit gray (one byte a pixel) or 8-bit RGB (three bytes a pixel,
// red first); 16-bit samples are reduced and low-depth gray expanded by
// libpng, so the row buffer always matches what the callers index.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct png_struct_def;
struct png_info_def;

class PngRowReader {
 public:
  // tooLarge: the declared size cannot be held, or could not come from a
  // file this small; nothing was allocated.
  enum class Start { ready, cannotOpen, abandoned, tooLarge };
  enum class Conversion {
    grayOrRgb,  // gray and RGB files only; others are refused by colorType()
    rgb,        // every file as RGB: gray widened, palette expanded, alpha dropped
  };

  PngRowReader() = default;
  ~PngRowReader();
  PngRowReader(const PngRowReader&) = delete;
  PngRowReader& operator=(const PngRowReader&) = delete;

  // Opens the file and reads its header. cannotOpen: the file did not open
  // (the caller shows its box); abandoned: the memo got the reason.
  Start start(const std::string& path, Conversion conversion);

  int width() const { return width_; }
  int height() const { return height_; }
  // The file's PNG colour type: 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA.
  int colorType() const { return colorType_; }
  // Whether the rows can be read with the conversion asked for.
  bool readable() const { return readable_; }
  // Bytes a pixel in the rows handed out: 1 (gray) or 3 (RGB).
  int pixelBytes() const { return pixelBytes_; }

  // Hands every row, top to bottom, to onRow. False (memo line written) when
  // libpng fails on the data, which ends the running command; the rows
  // handed out so far stay delivered.
  bool readRows(const std::function<void(int row, const uint8_t* data)>& onRow);

 private:
  bool readHeader(Conversion conversion);
  bool sizePlausible(int64_t fileBytes) const;
  bool readPasses(const std::function<void(int, const uint8_t*)>& onRow);
  void close();

  std::FILE* file_ = nullptr;
  png_struct_def* png_ = nullptr;
  png_info_def* info_ = nullptr;
  int width_ = 0, height_ = 0, colorType_ = -1, passes_ = 1, pixelBytes_ = 3;
  uint64_t fileRowBytes_ = 0;  // a row as the file codes it, before any conversion
  bool readable_ = false;
  size_t rowBytes_ = 0;
  std::vector<uint8_t> rows_;  // one row, or the whole image for an interlaced file
};

// An RGB row of width pixels in the 24-bit picture's byte order (blue first).
void rgbRowToPicture(const uint8_t* rgb, uint8_t* line, int width);
