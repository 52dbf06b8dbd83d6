// The cursor readout and the clicks over a flipped or rotated picture name
// the ground under the cursor: the row, column and map position shown, and
// the pixel a click picks, are those of the pixel whose value is shown, in
// the band window and in the RGB window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "spectral/points/SpectralForm.h"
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

struct Turn {
  const char* name;
  std::vector<const char*> items;
  bool rowsReversed, columnsReversed;
};
const Turn turns[] = {
    {"as drawn", {}, false, false},
    {"flipped", {"FlipImageNS1"}, true, false},
    {"rotated", {"RotateImage180Degrees1"}, true, true},
    {"flipped and rotated", {"FlipImageNS1", "RotateImage180Degrees1"}, false, true},
};

struct Window {
  const char* name;
  int samples;
  const char* display;
  TImage* (*picture)();
};
const Window windows[] = {
    {"band window", 1, "DisplayOneFile", [] { return ImageForm->Image1; }},
    {"RGB window", 3, "DisplayOneColorCompositeImage1", [] { return RGBForm->Image1; }},
};

// Each window shows the source after each turn; at(window, x, y, row,
// column) then runs for three places (x, y) of the picture, with the row and
// column of the ground pixel drawn there.
void acrossTurns(Harness& h, const std::function<void(const Window&, int, int, int, int)>& at) {
  h.main()->informationMessagesOn = false;
  int run = 0;
  for (const Window& window : windows)
    for (const Turn& turn : turns) {
      SCOPED_TRACE(std::string(window.name) + ", " + turn.name);
      if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
      ASSERT_TRUE(h.open({writeSource(h, "b" + std::to_string(++run) + ".tif", window.samples)}));
      ASSERT_TRUE(h.click(window.display));
      for (const char* item : turn.items) ASSERT_TRUE(h.click(item)) << item;
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{15, 11}}) {
        SCOPED_TRACE(testing::Message() << "cursor at " << x << "," << y);
        at(window, x, y, turn.rowsReversed ? rows - 1 - y : y,
           turn.columnsReversed ? columns - 1 - x : x);
      }
    }
}

}  // namespace

TEST(TurnedReadout, NamesTheGroundUnderTheCursorWhateverTheTurn) {
  Harness h;
  TMainWindow& w = *h.main();
  acrossTurns(h, [&](const Window& window, int x, int y, int row, int column) {
    window.picture()->mouseMove(x, y);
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
  });
}

// A click stores a spectral pick (and the RGB window logs where it was
// clicked): the pick, its log line and the Spectral Form's boxes name the
// ground pixel whose value the readout showed, so that its spectrum is that
// pixel's.
TEST(TurnedReadout, PicksNameTheGroundUnderTheClick) {
  Harness h;
  TMainWindow& w = *h.main();
  acrossTurns(h, [&](const Window& window, int x, int y, int row, int column) {
    TImage* picture = window.picture();
    picture->mouseMove(x, y);
    const int value = shown(w.redPixelValue);
    picture->mouseDown(x, y);
    picture->mouseUp(x, y);
    const int index = spectralForm->getGroup1PickIndex();
    const std::optional<PickedPixel> pick = spectralForm->group1Pick(index);
    ASSERT_TRUE(pick.has_value());
    EXPECT_EQ(pick->x, column);
    EXPECT_EQ(pick->y, row);
    EXPECT_EQ(value, int(groundPixel(pick->y, pick->x)));
    const std::string place = std::to_string(column) + "  " + std::to_string(row);
    EXPECT_EQ(h.log().back(), place + "  " + std::to_string(index));
    EXPECT_EQ(spectralForm->spectralXTextBox->Text(), std::to_string(column));
    EXPECT_EQ(spectralForm->spectralYTextBox->Text(), std::to_string(row));
    if (window.samples == 3)
      EXPECT_TRUE(h.logContains(std::to_string(column) + "   " + std::to_string(row)));
  });
}
