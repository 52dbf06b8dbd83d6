#include "display/PictureTurns.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "vcl/Bitmap.h"

namespace {

// What a turned picture held when its turn was noted.
struct Noted {
  PictureTurn turn;
  int width = 0, height = 0;
  TPixelFormat format = pf24bit;
  uint64_t fingerprint = 0;
};

std::map<const TBitmap*, Noted>& noted() {
  static std::map<const TBitmap*, Noted> pictures;
  return pictures;
}

// A 64-bit digest of the pixels, eight bytes at a time.
uint64_t fingerprintOf(const TBitmap& picture) {
  const size_t rowBytes = size_t(picture.Width()) * (picture.PixelFormat() == pf8bit ? 1 : 3);
  uint64_t hash = 0x9E3779B97F4A7C15ull;
  const auto mix = [&hash](uint64_t value) {
    hash = (hash ^ value) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  };
  for (int r = 0; r < picture.Height(); ++r) {
    const uint8_t* row = picture.ScanLine(r);
    size_t at = 0;
    for (uint64_t word; at + 8 <= rowBytes; at += 8) {
      std::memcpy(&word, row + at, 8);
      mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, row + at, rowBytes - at);
    mix(tail ^ uint64_t(rowBytes - at) << 56);
  }
  return hash;
}

}  // namespace

PictureTurn turnOf(const TBitmap& picture) {
  const auto found = noted().find(&picture);
  if (found == noted().end()) return {};
  const Noted& was = found->second;
  const bool same = was.width == picture.Width() && was.height == picture.Height() &&
                    was.format == picture.PixelFormat() &&
                    was.fingerprint == fingerprintOf(picture);
  return same ? was.turn : PictureTurn{};
}

void noteTurn(const TBitmap& picture, PictureTurn turn) {
  if (!turn.turned() || picture.Empty()) {
    noted().erase(&picture);
    return;
  }
  noted()[&picture] = {turn, picture.Width(), picture.Height(), picture.PixelFormat(),
                       fingerprintOf(picture)};
}

void forgetPictureTurns() { noted().clear(); }
