#pragma once
// Helpers of the enhancement command tests: fixtures of a few pixels, the
// result windows' pictures, dialogs answered, messages.
#include <algorithm>
#include <string>
#include <vector>

#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "support/Harness.h"

using Grid = std::vector<std::vector<unsigned>>;

inline SampleFn fromGrid(const Grid& g) {
  return [g](int r, int c, int) { return g[size_t(r)][size_t(c)]; };
}

// A gray GeoTIFF of the grid.
inline std::string grayTiff(Harness& h, const std::string& name, const Grid& g, int bits = 8) {
  const std::string path = h.tempPath(name);
  writeTiff(path, {.width = int(g[0].size()), .height = int(g.size()), .bits = bits}, fromGrid(g));
  return path;
}

// A gray BMP (the same level in all three channels) of the grid.
inline std::string grayBmp(Harness& h, const std::string& name, const Grid& g) {
  const std::string path = h.tempPath(name);
  writeBmp24(path, int(g[0].size()), int(g.size()), fromGrid(g));
  return path;
}

// An L1G band file (Landsat band digit and a second digit, 0 unless given)
// of the grid's bytes.
inline std::string grayL1g(Harness& h, const std::string& band, const Grid& g,
                           const std::string& second = "0") {
  std::vector<uint8_t> bytes;
  for (const auto& row : g) bytes.insert(bytes.end(), row.begin(), row.end());
  const std::string path = l1gBandFileName(h.tempDir(), band + second);
  writeBytes(path, bytes);
  return path;
}

// The band window's gray picture, row by row.
inline Grid shownGray() {
  const TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  const int step = picture->PixelFormat() == pf8bit ? 1 : 3;
  Grid g(size_t(picture->Height()));
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c)
      g[size_t(r)].push_back(picture->ScanLine(r)[c * step]);
  return g;
}

// The RGB window's pixel (red, green, blue).
inline std::vector<unsigned> shownRgb(int row, int column) {
  const uint8_t* px = RGBForm->Image1->Picture()->Bitmap()->ScanLine(row) + 3 * column;
  return {px[2], px[1], px[0]};
}

// A modal form answered by setting its controls and pressing its button.
template <class Form>
void answer(Harness& h, const std::string& name, Form* const& form, std::function<void(Form&)> set,
            const char* button = "Button1") {
  h.onModal(name, [&form, set, button](TForm*) {
    if (set) set(*form);
    dynamic_cast<TButton*>(form->FindComponent(button))->Click();
    return mrNone;
  });
}
