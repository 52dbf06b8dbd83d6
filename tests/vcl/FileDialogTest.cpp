#include <gtest/gtest.h>

#include "RecordingInteraction.h"

namespace {

TEST(FileDialog, FilterPairsAndCaseInsensitiveMatching) {
  TOpenDialog d(nullptr, "OpenDialog1");
  d.Filter = "JPEG|*.jpg|BMP|*.bmp; *.dib|TIFF|*.tif|All|*.*";
  auto pairs = d.filterPairs();
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"BMP", "*.bmp; *.dib"}));
  struct Case {
    const char* path;
    int index;
    bool matches;
  };
  const Case cases[] = {{"/data/scene.JPG", 1, true},
                        {"/data/scene.jpg.bak", 1, false},
                        {"/data.jpg/scene", 1, false},
                        {"x.Dib", 2, true},
                        {"x.bmp", 2, true},
                        {"x.tiff", 3, false},
                        {"anything", 4, true},
                        {"x.jpg", 0, false},
                        {"x.jpg", 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(d.matchesFilter(c.path, c.index), c.matches) << c.path << " " << c.index;
}

TEST(FileDialog, DefaultExtIsAddedOnlyToNamesWithoutOne) {
  TSaveDialog d(nullptr, "SaveDialog1");
  for (const char* ext : {".jpg", "jpg"}) {
    d.DefaultExt = ext;
    EXPECT_EQ(d.withDefaultExt("/out/scene"), "/out/scene.jpg");
    EXPECT_EQ(d.withDefaultExt("/out.d/scene"), "/out.d/scene.jpg");
    EXPECT_EQ(d.withDefaultExt("/out/scene.bmp"), "/out/scene.bmp");
  }
  d.DefaultExt = "";
  EXPECT_EQ(d.withDefaultExt("/out/scene"), "/out/scene");
}

class FileDialogs : public GuiTest {};

TEST_F(FileDialogs, ExecuteAsksTheInteractionAndSaveAddsTheExtension) {
  TSaveDialog save(nullptr, "SaveDialog1");
  save.DefaultExt = "bmp";
  answers.saveAnswers = {"/tmp/picture", ""};
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/picture.bmp");
  EXPECT_FALSE(save.Execute());

  TOpenDialog open(nullptr, "OpenDialog1");
  answers.openAnswers = {"/tmp/a.tif"};
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/tmp/a.tif");
  EXPECT_EQ(open.Files()->Count(), 1);
  EXPECT_FALSE(open.Execute());
}

}  // namespace
