/*
 * Writes small georeferenced band files with predictable samples for the analyzer tests, and
 * registers handlers that fill in a modal form and press one of its buttons.
 */
#include "spectral/analyzer/AnalyzerFixtures.h"

#include "support/Harness.h"
#include "support/LibTiffWrite.h"

// Band 6, row 5, column 4 gives 240 + 15 + 28 = 283, which wraps to 27.
unsigned bandSample(int band, int row, int column) { return unsigned(band * 40 + row * 3 + column * 7) % 256; }

std::vector<std::string> writeBands(Harness& h, const std::string& stem, int count, int rows, int columns,
                                    int bits) {
  std::vector<std::string> paths;
  for (int band = 1; band <= count; ++band) {
    const std::string path = h.tempPath(stem + std::to_string(band) + ".tif");
    writeLibtiffFile(path, {.width = columns, .height = rows, .bits = bits},
                     LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band](int r, int c, int) { return bandSample(band, r, c); });
    paths.push_back(path);
  }
  return paths;
}

void answer(Harness& h, const std::string& form, const std::function<void()>& set, const char* button) {
  // Captured by value, as the handler runs after answer() has returned.
  h.onModal(form, [set, button](TForm* shown) {
    if (set) set();
    dynamic_cast<TButton*>(shown->FindComponent(button))->Click();
    return mrNone;
  });
}
