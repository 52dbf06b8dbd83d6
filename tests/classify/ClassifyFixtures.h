#pragma once
// Band files written by libtiff for the classifier tests, and the dialog's
// answers.
#include <functional>
#include <string>
#include <vector>

#include "classify/ClassificationInputForm.h"
#include "classify/KMeansLibrary.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "vcl/Bitmap.h"

// The clustering's generator seeded alike in every run of a test.
struct FixedClusterSeed {
  FixedClusterSeed() {
    setClusterSeedSource([] { return 20261214u; });
  }
  ~FixedClusterSeed() { setClusterSeedSource(nullptr); }
};

// Sample of band b (0-based) at (row, column).
using BandSample = std::function<unsigned(int band, int row, int column)>;

// Files band1.tif .. bandN.tif of rows x columns, bits 8 or 16, in the
// test's folder; their paths.
inline std::vector<std::string> writeBandFiles(Harness& h, int bands, int rows, int columns,
                                               int bits, const BandSample& sample,
                                               const std::string& prefix = "band") {
  std::vector<std::string> paths;
  for (int b = 0; b < bands; ++b) {
    const std::string path = h.tempPath(prefix + std::to_string(b + 1) + ".tif");
    LibtiffLayout layout;
    layout.width = columns;
    layout.height = rows;
    layout.bits = bits;
    writeLibtiffFile(path, layout, LibtiffGeoreference{500000, 4200000, 30, 32612},
                     [&](int r, int c, int) { return sample(b, r, c); });
    paths.push_back(path);
  }
  return paths;
}

// The Classification Input Box answered with these texts and OK (or Cancel).
inline void answerClassification(Harness& h, const std::string& method,
                                 const std::string& distance, const std::string& clusters,
                                 const std::string& passes, bool ok = true) {
  h.onModal("Form26", [=](TForm*) {
    Form26->ComboBox1->setText(method);
    Form26->ComboBox2->setText(distance);
    Form26->ComboBox3->setText(clusters);
    Form26->ComboBox4->setText(passes);
    (ok ? Form26->Button1 : Form26->Button2)->Click();
    return mrNone;
  });
}

// Blue, green, red bytes of a pixel of a 24-bit picture.
struct Bgr {
  int blue, green, red;
  bool operator==(const Bgr&) const = default;
};

inline Bgr pixelOf(const TBitmap* picture, int row, int column) {
  const uint8_t* px = picture->ScanLine(row) + 3 * column;
  return {px[0], px[1], px[2]};
}
