#pragma once
// Band files written by libtiff for the classifier tests, and the dialog's
// answers.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classify/ClassificationInputForm.h"
#include "classify/KMeansLibrary.h"
#include "session/Feedback.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "vcl/Bitmap.h"

// The clustering's generator seeded with `seed` at every seeding, until the
// next choice or the end of the test.
struct ChosenClusterSeed {
  static inline unsigned seed = 0;
  explicit ChosenClusterSeed(unsigned chosen) {
    seed = chosen;
    setClusterSeedSource([] { return seed; });
  }
  ~ChosenClusterSeed() { setClusterSeedSource(nullptr); }
};

// The clustering's generator seeded alike in every run of a test.
struct FixedClusterSeed : ChosenClusterSeed {
  FixedClusterSeed() : ChosenClusterSeed(20261214u) {}
};

// Row tables over vectors, as the clustering library takes them.
template <class T>
struct Rows {
  std::vector<std::vector<T>> data;
  std::vector<T*> rows;
  explicit Rows(std::vector<std::vector<T>> values) : data(std::move(values)) {
    for (auto& row : data) rows.push_back(row.data());
  }
  Rows(int n, int f, T value) : Rows(std::vector<std::vector<T>>(n, std::vector<T>(f, value))) {}
  T** table() { return rows.data(); }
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

// The window's feedback with the clustering's passes watched: each pass
// shows the bar at its range and steps it, between the log's "Computing
// classification" and its "Solution found with" line. A run that goes past
// `limit` passes fails there, as a run does that runs out of memory.
class PassWatch : public Feedback {
 public:
  explicit PassWatch(size_t limit) : window_(feedback()), limit_(limit) { setFeedback(this); }
  ~PassWatch() override { setFeedback(&window_); }
  PassWatch(const PassWatch&) = delete;
  PassWatch& operator=(const PassWatch&) = delete;

  struct Pass {
    int range = 0, steps = 0;
  };
  std::vector<Pass> passes;  // of the runs since made, in order

  void log(const std::string& line) override {
    if (line == "Computing classification") clustering_ = true;
    if (line.starts_with("Solution found with")) clustering_ = false;
    window_.log(line);
  }
  void setProgressRange(int maximum) override {
    if (clustering_) passes.push_back({maximum, 0});
    if (passes.size() > limit_) throw std::runtime_error("past the passes watched for");
    window_.setProgressRange(maximum);
  }
  void setProgressShown(bool shown) override { window_.setProgressShown(shown); }
  void setProgressPosition(int position) override { window_.setProgressPosition(position); }
  void stepProgress() override {
    if (clustering_ && !passes.empty()) ++passes.back().steps;
    window_.stepProgress();
  }
  void pump() override { window_.pump(); }
  void setMenuItemEnabled(const std::string& name, bool enabled) override {
    window_.setMenuItemEnabled(name, enabled);
  }
  void showCoordinateSystem(const std::string& text) override { window_.showCoordinateSystem(text); }

 private:
  Feedback& window_;
  size_t limit_;
  bool clustering_ = false;
};
