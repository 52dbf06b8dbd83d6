// The class image after a run: the RGB window's Highlight and Outline menus
// through the Color Pixel Form, Post Process | Classify on a shown picture,
// and the object-oriented item, which no menu path reaches.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "classify/ClassifyFixtures.h"
#include "display/ColorPixelForm.h"
#include "display/RGBForm.h"
#include "support/TestFolders.h"

namespace {

TBitmap* rgbPicture() { return RGBForm->Image1->Picture()->Bitmap(); }

constexpr Bgr leftClass{10, 200, 55}, rightClass{3, 0, 254};

// A 10 x 20 class image: the left half one class, the right half another.
void showTwoClasses(Harness& h) {
  const auto paths = writeBandFiles(h, 3, 10, 20, 8, [](int b, int, int c) {
    const unsigned left[3] = {10, 200, 55}, right[3] = {3, 0, 254};
    return c < 10 ? left[b] : right[b];
  });
  ASSERT_TRUE(h.open(paths));
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1");
  ASSERT_TRUE(h.click("ThreeBandDN2"));
}

int mismatches(const std::function<Bgr(int, int)>& expected) {
  int n = 0;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 20; ++c) n += !(pixelOf(rgbPicture(), r, c) == expected(r, c));
  return n;
}

void pick(const char* red, const char* green, const char* blue) {
  colorPixelForm->Edit1->setText(red);
  colorPixelForm->Edit2->setText(green);
  colorPixelForm->Edit3->setText(blue);
}

}  // namespace

TEST(ClassTools, HighlightAndOutlineTheShownClasses) {
  Harness h;
  FixedClusterSeed seed;
  showTwoClasses(h);
  ASSERT_EQ(mismatches([](int, int c) { return c < 10 ? leftClass : rightClass; }), 0);
  EXPECT_FALSE(RGBForm->unHighlight->Enabled());
  EXPECT_FALSE(RGBForm->UnOutline1->Enabled());

  // Highlight: the form in highlight mode, its undo offered next.
  ASSERT_TRUE(RGBForm->HighlightSelectedPixels1->Click());
  EXPECT_TRUE(colorPixelForm->Visible());
  EXPECT_TRUE(RGBForm->unHighlight->Enabled());
  EXPECT_FALSE(RGBForm->HighlightSelectedPixels1->Enabled());
  pick("55", "200", "10");
  colorPixelForm->RadioButton3->setChecked(true);  // "Yellow"
  colorPixelForm->Button1->Click();
  const Bgr yellow{0, 255, 255};
  EXPECT_EQ(mismatches([&](int, int c) { return c < 10 ? yellow : rightClass; }), 0);
  ASSERT_TRUE(RGBForm->unHighlight->Click());
  EXPECT_TRUE(RGBForm->HighlightSelectedPixels1->Enabled());
  colorPixelForm->Button1->Click();
  EXPECT_EQ(mismatches([](int, int c) { return c < 10 ? leftClass : rightClass; }), 0);

  // Outline All Regions: the two columns where the classes meet, off the edges.
  ASSERT_TRUE(RGBForm->OutlineAllRegions1->Click());
  const Bgr mark{1, 1, 1};
  auto outlined = [&](int r, int c) {
    if (r > 0 && r < 9 && (c == 9 || c == 10)) return mark;
    return c < 10 ? leftClass : rightClass;
  };
  EXPECT_EQ(mismatches(outlined), 0);
  TBitmap shot;
  ASSERT_TRUE(RGBForm->grabWindow(&shot));
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/classify_outlined.bmp"));

  // Un-Outline paints the marks in the picked colour; the pair swaps.
  ASSERT_TRUE(RGBForm->Outline2->Click());
  EXPECT_TRUE(RGBForm->UnOutline1->Enabled());
  ASSERT_TRUE(RGBForm->UnOutline1->Click());
  EXPECT_TRUE(RGBForm->Outline2->Enabled());
  pick("254", "0", "3");
  colorPixelForm->Button1->Click();
  EXPECT_EQ(mismatches([&](int r, int c) {
              return outlined(r, c) == mark ? rightClass : outlined(r, c);
            }), 0);
}

// A class image rotated, then highlighted: the highlight marks the class
// picked where the picture shows it, and the picture stays rotated.
TEST(ClassTools, AHighlightKeepsTheTurn) {
  Harness h;
  FixedClusterSeed seed;
  showTwoClasses(h);
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  ASSERT_EQ(mismatches([](int, int c) { return c < 10 ? rightClass : leftClass; }), 0);
  ASSERT_TRUE(RGBForm->HighlightSelectedPixels1->Click());
  pick("55", "200", "10");
  colorPixelForm->RadioButton3->setChecked(true);  // "Yellow"
  colorPixelForm->Button1->Click();
  const Bgr yellow{0, 255, 255};
  EXPECT_EQ(mismatches([&](int, int c) { return c < 10 ? rightClass : yellow; }), 0);
}

// A picked colour is a whole number from 0 to 255 as its edit shows it; any
// other text typed ends the operation with a message naming it, before a
// pixel changes.
TEST(ClassTools, PickedColourOtherThanAByteIsRefused) {
  Harness h;
  FixedClusterSeed seed;
  showTwoClasses(h);
  ASSERT_TRUE(RGBForm->HighlightSelectedPixels1->Click());
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"abc", "'abc' is not a valid integer value"},
      {"", "'' is not a valid integer value"},
      {"1.5", "'1.5' is not a valid integer value"},
      {"-3", "'-3' is not a whole number from 0 to 255"},
      {"256", "'256' is not a whole number from 0 to 255"},
      {"99999999999", "'99999999999' is not a valid integer value"},
  };
  for (const auto& typed : cases) {
    SCOPED_TRACE(typed.text);
    pick("55", "200", "10");
    colorPixelForm->Edit1->typeText(typed.text);
    const size_t before = h.messages.size();
    colorPixelForm->Button1->Click();
    ASSERT_EQ(h.messages.size(), before + 1);
    EXPECT_EQ(h.messages.back().text, typed.message);
    EXPECT_EQ(mismatches([](int, int c) { return c < 10 ? leftClass : rightClass; }), 0);
  }
  pick("55", "200", "10");
  colorPixelForm->Button1->Click();
  EXPECT_NE(mismatches([](int, int c) { return c < 10 ? leftClass : rightClass; }), 0);
}

TEST(ClassTools, ClassifyTheShownPicture) {
  Harness h;
  FixedClusterSeed seed;
  const std::string path = h.tempPath("picture.tif");
  LibtiffLayout layout;
  layout.width = 12;
  layout.height = 8;
  layout.samples = 3;
  // Red, green, blue: (30, 60, 90) left of column 5, (200, 10, 120) from it on.
  writeLibtiffFile(path, layout, std::nullopt, [](int, int c, int k) {
    const unsigned left[3] = {30, 60, 90}, right[3] = {200, 10, 120};
    return c < 5 ? left[k] : right[k];
  });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  ASSERT_TRUE(h.menuItem("Classify1")->Enabled());
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1");
  ASSERT_TRUE(h.click("Classify1"));
  const TBitmap* picture = rgbPicture();
  ASSERT_EQ(picture->Width(), 12);
  ASSERT_EQ(picture->Height(), 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 12; ++c)
      EXPECT_EQ(pixelOf(picture, r, c), c < 5 ? (Bgr{90, 60, 30}) : (Bgr{120, 10, 200}));
  EXPECT_TRUE(RGBForm->Visible());
  EXPECT_FALSE(h.menuItem("Classify1")->Enabled());
  EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
  EXPECT_EQ(h.main()->currentRows, 8);
  EXPECT_TRUE(h.logContains("Solution found with 1 replicates"));
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

TEST(ClassTools, ObjectOrientedItemOpensWithSixFilesAndRuns) {
  Harness h;
  FixedClusterSeed seed;
  const auto paths = writeBandFiles(h, 6, 4, 6, 8, [](int b, int r, int c) {
    return unsigned(c < 2 ? 20 + b + r : 180 + 2 * b);
  });
  ASSERT_TRUE(h.open(paths));
  EXPECT_TRUE(h.menuItem("LandsatObjectOrientedClassifier1")->Enabled());
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1");
  h.messages.clear();
  ASSERT_TRUE(h.click("SixBandLandsat71"));
  // No hint, even with information messages on.
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(rgbPicture()->Width(), 6);
  EXPECT_NE(pixelOf(rgbPicture(), 0, 0), pixelOf(rgbPicture(), 0, 5));
  EXPECT_EQ(h.main()->fileNameSlots[3], "0");
  EXPECT_FALSE(h.menuItem("SixBandDN1")->Enabled());
  EXPECT_FALSE(h.menuItem("SixBandLandsat71")->Enabled());
}

// Close frees the class planes whichever tool was used last, so that none is
// left behind (the leak check at exit would find it) or kept for the next session.
TEST(ClassTools, CloseFreesTheClassPlanesAfterAnyTool) {
  Harness h;
  FixedClusterSeed seed;
  TMainWindow* w = h.main();
  TMenuItem* const none = nullptr;
  for (TMenuItem* tool : {none, RGBForm->HighlightSelectedPixels1, RGBForm->Outline2,
                          RGBForm->OutlineAllRegions1}) {
    SCOPED_TRACE(tool ? tool->Name() : "no tool");
    showTwoClasses(h);
    ASSERT_NE(w->bandSlot1Bytes, nullptr);
    if (tool) ASSERT_TRUE(tool->Click());
    ASSERT_TRUE(h.click("Close1"));
    EXPECT_EQ(w->bandSlot1Bytes, nullptr);
    EXPECT_EQ(w->bandSlot2Bytes, nullptr);
    EXPECT_EQ(w->bandSlot3Bytes, nullptr);
    for (TMenuItem* item : {RGBForm->HighlightSelectedPixels1, RGBForm->unHighlight, RGBForm->Outline2,
                            RGBForm->UnOutline1, RGBForm->OutlineAllRegions1})
      EXPECT_FALSE(item->Enabled()) << item->Name();
  }
}
