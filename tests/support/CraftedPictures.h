#pragma once
// Small files that declare huge pictures, as a fuzzer finds them: each a few
// dozen bytes that once cost seconds and gigabytes. The display tests open
// them and the fuzz targets start from them.
#include <cstdint>
#include <vector>

// An interlaced gray PNG of width x height whose image data stops after one byte.
std::vector<uint8_t> pngDeclaringHugePicture(uint32_t width = 1000000, uint32_t height = 2000);
// A gray JPEG whose scan stops at once at the end marker, declaring width x
// height; Huffman-coded, or arithmetic-coded (whose decoder gives no warning).
std::vector<uint8_t> jpegWithoutScanData(uint16_t width = 8000, uint16_t height = 8000,
                                         bool arithmetic = false);
// A 39-byte BMP whose info header has no size Qt knows, found by fuzzing:
// Qt read it as a huge picture.
std::vector<uint8_t> bmpOfUnknownHeader();
// A run-length 8-bit BMP of 16 x height whose few codes end the picture at once.
std::vector<uint8_t> rleBmpDeclaringHugePicture(uint32_t height = 2490380);
