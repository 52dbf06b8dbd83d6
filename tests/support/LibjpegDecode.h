#pragma once
// A JPEG file decoded by libjpeg, for checking what we wrote or showed.
#include <cstdint>
#include <string>
#include <vector>

// Rows of width x channels bytes, top row first; ok false when the file
// cannot be opened.
struct LibjpegImage {
  bool ok = false;
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
};
// channels 1 asks libjpeg for gray output, 3 for RGB; 0 keeps its default.
LibjpegImage decodeWithLibjpeg(const std::string& path, int channels = 0);
