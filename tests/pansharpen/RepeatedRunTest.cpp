// Standard Four File run twice in one process, as a person runs it (open,
// sharpen, close, again): nothing left from the first run may change the
// second one's picture.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CommandFixture.h"
#include "pansharpen/PanSharpenForm.h"

namespace {

constexpr int kBand = 24, kPan = 48;

// Bands whose colours cross every hue sector, under a pan band of its own texture.
Level texture(int a, int b, int shift) {
  return [=](int r, int c) { return unsigned((r * a + c * b + shift) % 200 + 20); };
}

std::vector<TColor> sharpenAndClose(Harness& h, const std::vector<std::string>& paths) {
  std::vector<TColor> picture;
  if (!h.open(paths) || !h.click("fourFiles")) return picture;
  const TBitmap* bitmap = RGBForm->Image1->Picture()->Bitmap();
  for (int y = 0; y < bitmap->Height(); ++y)
    for (int x = 0; x < bitmap->Width(); ++x) picture.push_back(bitmap->pixel(x, y));
  h.click("Close1");
  return picture;
}

}  // namespace

TEST(RepeatedRun, SecondStandardFourFileRunDrawsTheFirstOnesPicture) {
  Harness h;
  const auto paths = writeFourBands(h, kBand, kBand, kPan, kPan, texture(7, 3, 0),
                                    texture(3, 11, 70), texture(13, 5, 140), texture(5, 9, 30));
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(true);
    return mrOk;
  });
  const std::vector<TColor> first = sharpenAndClose(h, paths);
  ASSERT_EQ(first.size(), size_t(kPan) * kPan);
  EXPECT_GT(std::set<TColor>(first.begin(), first.end()).size(), 50u);
  for (int run = 2; run <= 3; ++run) {
    const std::vector<TColor> again = sharpenAndClose(h, paths);
    ASSERT_EQ(again.size(), first.size()) << "run " << run;
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i) differing += again[i] != first[i];
    EXPECT_EQ(differing, 0u) << "run " << run;
  }
}
