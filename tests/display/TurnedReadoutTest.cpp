// The cursor readout over a flipped or rotated picture names the ground
// under the cursor: the row, column and map position shown are those of the
// pixel whose value is shown, in the band window and in the RGB window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

constexpr int rows = 12, columns = 16;
constexpr double originX = 500000, originY = 4650000, pixelSize = 30;

// Every ground pixel its own value; in colour, green and blue one and two more.
unsigned groundPixel(int r, int c) { return unsigned(1 + columns * r + c); }

std::string writeSource(Harness& h, const std::string& name, int samples) {
  const std::string path = h.tempPath(name);
  writeLibtiffFile(path, {.width = columns, .height = rows, .samples = samples},
                   LibtiffGeoreference{originX, originY, pixelSize, 32633},
                   [](int r, int c, int k) { return groundPixel(r, c) + unsigned(k); });
  return path;
}

int shown(const TLabel* label) { return std::stoi(label->Caption()); }

}  // namespace

TEST(TurnedReadout, NamesTheGroundUnderTheCursorWhateverTheTurn) {
  const struct {
    const char* name;
    std::vector<const char*> items;
    bool rowsReversed, columnsReversed;
  } turns[] = {
      {"as drawn", {}, false, false},
      {"flipped", {"FlipImageNS1"}, true, false},
      {"rotated", {"RotateImage180Degrees1"}, true, true},
      {"flipped and rotated", {"FlipImageNS1", "RotateImage180Degrees1"}, false, true},
  };
  const struct {
    const char* name;
    int samples;
    const char* display;
    TImage* (*picture)();
  } windows[] = {
      {"band window", 1, "DisplayOneFile", [] { return ImageForm->Image1; }},
      {"RGB window", 3, "DisplayOneColorCompositeImage1", [] { return RGBForm->Image1; }},
  };
  Harness h;
  TMainWindow& w = *h.main();
  w.informationMessagesOn = false;
  int run = 0;
  for (const auto& window : windows)
    for (const auto& turn : turns) {
      SCOPED_TRACE(std::string(window.name) + ", " + turn.name);
      if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
      ASSERT_TRUE(h.open({writeSource(h, "b" + std::to_string(++run) + ".tif", window.samples)}));
      ASSERT_TRUE(h.click(window.display));
      for (const char* item : turn.items) ASSERT_TRUE(h.click(item)) << item;
      for (const auto [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{15, 11}}) {
        SCOPED_TRACE(testing::Message() << "cursor at " << x << "," << y);
        window.picture()->mouseMove(x, y);
        const int row = turn.rowsReversed ? rows - 1 - y : y;
        const int column = turn.columnsReversed ? columns - 1 - x : x;
        EXPECT_EQ(shown(w.yPositionLabel), row);
        EXPECT_EQ(shown(w.xPositionLabel), column);
        EXPECT_EQ(shown(w.redPixelValue), int(groundPixel(row, column)));
        if (window.samples == 3) {
          EXPECT_EQ(shown(w.greenPixelValue), int(groundPixel(row, column)) + 1);
          EXPECT_EQ(shown(w.bluePixelValue), int(groundPixel(row, column)) + 2);
        }
        // The pixel's upper-left corner on the source's grid.
        EXPECT_EQ(shown(w.longitudeDataLabel), int(originX + column * pixelSize));
        EXPECT_EQ(shown(w.latitudeDataLabel), int(originY - row * pixelSize));
      }
    }
}
