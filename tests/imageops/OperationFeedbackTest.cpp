// The image operations are engines: with no window at all they run, log
// and move the progress bar through whatever feedback the program provides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/RecordingFeedback.h"

TEST(OperationFeedback, SharpenRunsWithoutAWindow) {
  RecordingFeedback recording;
  TestBand band(4, 5, [](int r, int c) { return (r * 37 + c * 11) % 256; });
  graphicsProcessor().sharpen8(band.data, 4, 5, 2.0f);
  EXPECT_EQ(recording.lines, (std::vector<std::string>{" ", "Applying haze reduction algorithm"}));
  // The bar counts every row, the inner two step it; no pump on this one.
  EXPECT_EQ(recording.events, (std::vector<std::string>{"range 4", "shown", "step", "step",
                                                        "position 0", "hidden"}));
}
