// Inputs the enhancement commands refuse: each ends with its message or log
// line, draws nothing, leaves File | Open disabled, and the session goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainWindow.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/HistogramScaleFactorForm.h"
#include "support/FilesAndCommands.h"

namespace {

// The first bytes of a file written whole.
void cut(const std::string& path, size_t keep) {
  std::vector<uint8_t> bytes = readBytes(path);
  bytes.resize(std::min(bytes.size(), keep));
  writeBytes(path, bytes);
}

}  // namespace

TEST(FailureCases, RefusedInputsLeaveTheSessionUsable) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const Grid g = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  const struct Case {
    const char* name;
    const char* item;
    std::function<std::string(Harness&)> make;
    const char* message;  // null: a log line or the loader's own report
  } cases[] = {
      {"unknown extension", "GrayscaleImage1",
       [&](Harness& hh) {
         const std::string p = hh.tempPath("g.tiff");
         writeTiff(p, {.width = 4, .height = 2}, fromGrid(g));
         return p;
       },
       "You have selected a file type that TESSAVIR does not recognize.  Please make sure you "
       "have selected the correct file type"},
      {"wrong TIFF layout", "GrayscaleImage1",
       [&](Harness& hh) {
         const std::string p = hh.tempPath("rgb.tif");
         writeTiff(p, {.width = 4, .height = 2, .samples = 3}, [](int, int, int) { return 9u; });
         return p;
       },
       "This does not appear to be an acceptable grayscale image"},
      {"cut TIFF", "LinearStretch1",
       [&](Harness& hh) {
         const std::string p = hh.tempPath("cut.tif");
         writeTiff(p, {.width = 64, .height = 64}, [](int r, int, int) { return unsigned(r); });
         cut(p, 600);
         return p;
       },
       nullptr},
      {"not a PNG", "ColorImage1",
       [&](Harness& hh) {
         const std::string p = hh.tempPath("fake.png");
         writeBytes(p, std::vector<uint8_t>(64, 'x'));
         return p;
       },
       nullptr},
      {"cut BMP", "ColorImage1",
       [&](Harness& hh) {
         const std::string p = hh.tempPath("cut.bmp");
         writeBmp24(p, 40, 40, [](int, int, int) { return 7u; });
         cut(p, 100);
         return p;
       },
       nullptr},
  };
  int reached = 0;
  for (const Case& c : cases) {
    const std::string path = c.make(h);
    if (!h.open({path})) {
      h.click("Close1");
      continue;  // refused at File | Open already
    }
    ++reached;
    h.messages.clear();
    answer<TForm48>(h, "Form48", Form48, {});
    h.click(c.item);
    if (c.message) {
      EXPECT_TRUE(h.messageShown(c.message)) << c.name;
    }
    // Refused: File | Open as it was before the run.
    EXPECT_TRUE(h.menuItem("Open1")->Enabled()) << c.name;
    EXPECT_FALSE(h.menuItem("jpg2")->Enabled() && h.menuItem("ColorAdjust1")->Enabled()) << c.name;
    EXPECT_EQ(h.main()->fileCounter, 0) << c.name;
    ASSERT_TRUE(h.click("Close1")) << c.name;
  }
  EXPECT_GE(reached, 4);
  // The session goes on: a good band is stretched as ever.
  ASSERT_TRUE(h.open({grayTiff(h, "good.tif", {{20, 220}})}));
  ASSERT_TRUE(h.click("LinearStretch1"));
  EXPECT_EQ(shownGray(), (Grid{{0, 255}}));
}
