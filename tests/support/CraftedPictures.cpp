/*
 * Builds small picture files byte by byte whose headers declare a size that the few bytes of pixel
 * data after them cannot fill. The builders append to one byte vector in file order, so lengths
 * and offsets are worked out before the data they describe is written. PNG and JPEG numbers go out
 * with the high byte first, BMP numbers with the low byte first.
 */
#include "support/CraftedPictures.h"

#include <zlib.h>

#include <string>

namespace {

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void putLittle(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

// The length counts the data alone, while the checksum covers the type and the data: for the
// 13-byte IHDR the length says 13 and the CRC runs over 17 bytes. type must have at least four
// characters.
void pngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBig32(out, uint32_t(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  putBig32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// Marker segment: FF, code, 16-bit big-endian length (counting itself), body.
void jpegSegment(std::vector<uint8_t>& out, uint8_t code, const std::vector<uint8_t>& body) {
  // The 65-byte quantization table, for example, gets the length 67, written as 0x00 0x43.
  out.insert(out.end(), {0xFF, code, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)});
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

std::vector<uint8_t> pngDeclaringHugePicture(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBig32(header, width);
  putBig32(header, height);
  header.insert(header.end(), {8, 0, 0, 0, 1});  // 8-bit gray, interlaced
  pngChunk(out, "IHDR", header);
  pngChunk(out, "IDAT", {0x78});  // the first byte of a deflate stream, and the file ends
  return out;
}

std::vector<uint8_t> jpegWithoutScanData(uint16_t width, uint16_t height, bool arithmetic) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  std::vector<uint8_t> table = {0};  // 8-bit table 0, all ones
  table.resize(65, 1);
  jpegSegment(out, 0xDB, table);
  // Only this marker differs between the two codings; the Huffman tables below are written for
  // both. Height comes before width.
  jpegSegment(out, arithmetic ? 0xC9 : 0xC0, {8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                          uint8_t(width), 1, 1, 0x11, 0});
  // One code of length 1 for DC (category 0) and for AC (end of block).
  std::vector<uint8_t> dc = {0x00, 1};
  // One class-and-id byte and 16 counts, one per code length, make 17; the symbol follows.
  dc.resize(17, 0);
  dc.push_back(0);
  std::vector<uint8_t> ac = {0x10, 1};
  ac.resize(17, 0);
  ac.push_back(0);
  jpegSegment(out, 0xC4, dc);
  jpegSegment(out, 0xC4, ac);
  jpegSegment(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

std::vector<uint8_t> rleBmpDeclaringHugePicture(uint32_t height) {
  // The pixel data begins at 14 + 40 + 8 = 62, and with 10 bytes of codes the file size field says
  // 72.
  const uint32_t palette = 2 * 4, offset = 14 + 40 + palette;
  const std::vector<uint8_t> codes = {16, 1, 0, 0, 16, 2, 0, 0, 0, 1};  // two rows, then the end
  std::vector<uint8_t> out = {'B', 'M'};
  putLittle(out, offset + uint32_t(codes.size()), 4);
  putLittle(out, 0, 4);
  putLittle(out, offset, 4);
  putLittle(out, 40, 4);
  putLittle(out, 16, 4);
  putLittle(out, height, 4);
  putLittle(out, 1, 2);
  putLittle(out, 8, 2);
  putLittle(out, 1, 4);  // run-length, 8 bits
  putLittle(out, uint32_t(codes.size()), 4);
  putLittle(out, 0, 4);
  putLittle(out, 0, 4);
  putLittle(out, 2, 4);
  putLittle(out, 0, 4);
  out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  out.insert(out.end(), codes.begin(), codes.end());
  return out;
}

std::vector<uint8_t> bmpOfUnknownHeader() {
  return {0x42, 0x4d, 0x9a, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0xd9, 0xff, 0x00, 0x00, 0x03, 0x29, 0x5b, 0x26, 0x01, 0x00, 0x18, 0x00,
          0x00, 0x28, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x01};
}
