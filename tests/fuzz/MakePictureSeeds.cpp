// Writes the seed corpora of the picture fuzzers into the folder given:
// png/, jpeg/ and bmp/, each with small pictures of the kinds the display
// tests open and the crafted files that declare huge pictures.
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/DisplayFixtures.h"
#include "support/CraftedPictures.h"
#include "support/FilesAndCommands.h"

namespace {

// The remainder keeps the value within a byte. Row 6, column 8, channel 2 gives 42 + 24 + 100 =
// 166; neighbouring channels lie 50 apart, so the channels of a pixel differ.
unsigned sample(int r, int c, int k) { return unsigned((r * 7 + c * 3 + k * 50) % 256); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  for (const char* kind : {"png", "jpeg", "bmp"}) std::filesystem::create_directories(folder + "/" + kind);
  int count = 0;
  // One count runs through all three folders, so no number repeats: PNG gets seed0 to seed9, JPEG
  // seed10 to seed13 and BMP seed14 to seed16. Each write runs at once, so the lambdas below may
  // capture loop variables by reference.
  auto add = [&](const std::string& kind, const std::string& extension, auto write) {
    write(folder + "/" + kind + "/seed" + std::to_string(count++) + extension);
  };
  // Four colour types, plain and interlaced, make eight files; the last member of the
  // specification is true for the palette type alone.
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB_ALPHA})
    for (bool interlaced : {false, true})
      add("png", ".png", [&](const std::string& p) { writePng(p, {9, 7, type, 8, interlaced, type == PNG_COLOR_TYPE_PALETTE}, sample); });
  add("png", ".png", [&](const std::string& p) { writePng(p, {9, 7, PNG_COLOR_TYPE_GRAY, 16, false}, sample); });
  add("png", ".png", [&](const std::string& p) { writeBytes(p, pngDeclaringHugePicture()); });
  for (int components : {1, 3})
    add("jpeg", ".jpg", [&](const std::string& p) { writeJpeg(p, 17, 9, components, sample); });
  // The header declares 8000 x 8000, 64 million pixels, with no scan data behind it, so the seed
  // stays small while asking for a huge picture.
  for (bool arithmetic : {false, true})
    add("jpeg", ".jpg", [&](const std::string& p) { writeBytes(p, jpegWithoutScanData(8000, 8000, arithmetic)); });
  add("bmp", ".bmp", [&](const std::string& p) { writeBmp24(p, 9, 7, sample); });
  add("bmp", ".bmp", [&](const std::string& p) { writeBytes(p, rleBmpDeclaringHugePicture()); });
  add("bmp", ".bmp", [&](const std::string& p) { writeBytes(p, bmpOfUnknownHeader()); });
  std::printf("%d seeds written to %s\n", count, folder.c_str());
  return 0;
}
