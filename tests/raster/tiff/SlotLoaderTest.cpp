// The band-slot loaders, as engines: a file one session setting cannot take
// is refused with the arrays as they were, and one file scales one way in
// both byte orders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DecodedSamples.h"
#include "TiffFixtures.h"
#include "session/Session.h"
#include "support/RecordingFeedback.h"

namespace {

std::string scratchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".tif")).string();
}

// The session's bit depth for the test, restored after it.
struct BitDepth {
  explicit BitDepth(int depth) : saved(session().dataBitDepth) { session().dataBitDepth = depth; }
  ~BitDepth() { session().dataBitDepth = saved; }
  int saved;
};

bool logged(const RecordingFeedback& feedback, const std::string& line) {
  for (const std::string& l : feedback.lines)
    if (l == line) return true;
  return false;
}

}  // namespace

TEST(SlotLoaders, SixteenBitSessionRefusesEightBitSamples) {
  const std::string path = scratchPath("slot8-");
  writeWithLibTiff(path, {.width = 9, .height = 7});
  RecordingFeedback feedback;
  {
    const BitDepth depth(16);
    Opened o;
    EXPECT_FALSE(o.c->loadBandSlot1(path.c_str()));
    EXPECT_EQ(o.c->band1Array16, nullptr);
    EXPECT_EQ(o.c->band1Array, nullptr);
    EXPECT_TRUE(logged(feedback, "bitsPerSample error."));
  }
  const BitDepth depth(8);
  Opened o;
  EXPECT_TRUE(o.c->loadBandSlot1(path.c_str()));
  ASSERT_NE(o.c->band1Array, nullptr);
  EXPECT_EQ(o.c->band1Array[6][8], samplePattern(6, 8, 0));
  std::filesystem::remove(path);
}

TEST(SlotLoaders, MaxSampleValueScalesSlotOneInBothByteOrders) {
  const std::string path = scratchPath("slotmax-");
  const BitDepth depth(8);
  RecordingFeedback feedback;
  for (bool mm : {false, true}) {
    SCOPED_TRACE(mm ? "MM" : "II");
    writeWithLibTiff(path, {.width = 9, .height = 7, .bits = 16, .bigEndian = mm, .maxSampleValue = 4000});
    Opened o;
    ASSERT_TRUE(o.c->loadBandSlot1(path.c_str()));
    ASSERT_NE(o.c->band1Array, nullptr);
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 9; ++c) ASSERT_EQ(o.c->band1Array[r][c], scaled(samplePattern16(r, c, 0), 4000));
  }
  std::filesystem::remove(path);
}
