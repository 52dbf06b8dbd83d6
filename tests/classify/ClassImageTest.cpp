// The k-means classification methods on the session's band arrays, without
// the program: what they release, the planes and the log.
#include <gtest/gtest.h>

#include "classify/ClassifyFixtures.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/SystemHooks.h"
#include "session/AllocationManager.h"
#include "session/Session.h"
#include "support/RecordingFeedback.h"

TEST(ClassImage, OneClassGivesTheImageMeansAndReleasesTheCopiedBands) {
  RecordingFeedback feedback;
  FixedClusterSeed seed;
  int beeps = 0;
  systemHooks().beep = [&beeps] { ++beeps; };
  Session& s = session();
  s.currentRows = 3;
  s.currentColumns = 4;
  unsigned char** Session::*const slots[6] = {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes,
                                              &Session::bandSlot3Bytes, &Session::bandSlot5Bytes,
                                              &Session::bandSlot6Bytes, &Session::bandSlot7Bytes};
  AllocationManager allocator;
  for (int b = 0; b < 6; ++b) {
    s.*slots[b] = allocator.allocateByteRows(nullptr, 3, 4);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) (s.*slots[b])[r][c] = static_cast<unsigned char>(10 * b + r + c);
  }
  graphicsProcessor p;
  p.classifyKMeans6Band8(s.bandSlot1Bytes, s.bandSlot2Bytes, s.bandSlot3Bytes, s.bandSlot5Bytes,
                         s.bandSlot6Bytes, s.bandSlot7Bytes, 3, 4, 1, 'e', 'a', 0);
  systemHooks().beep = nullptr;
  // The four-band release: slots 1, 2, 3 and 5; the fifth and sixth bands stay.
  for (int b = 0; b < 4; ++b) EXPECT_EQ(s.*slots[b], nullptr) << b;
  ASSERT_NE(s.bandSlot6Bytes, nullptr);
  ASSERT_NE(s.bandSlot7Bytes, nullptr);
  ASSERT_NE(p.classRedPlane, nullptr);
  // Means of r + c over 3 x 4 pixels: 2.5, so 2, 12 and 22.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(p.classBluePlane[r][c], 2);
      EXPECT_EQ(p.classGreenPlane[r][c], 12);
      EXPECT_EQ(p.classRedPlane[r][c], 22);
    }
  const std::vector<std::string> expected{
      "nrows is:  12", "ncols is:  6", " ", "Computing classification",
      "This will run until k-cluster converges...", "  ", "Solution found with 1 replicates"};
  ASSERT_GE(feedback.lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(feedback.lines.begin(), feedback.lines.begin() + 7), expected);
  EXPECT_EQ(feedback.lines.back(), "Fraction of total image area of cluster 0 is: 1");
  EXPECT_EQ(beeps, 1);
  for (unsigned char** Session::*slot : {&Session::bandSlot6Bytes, &Session::bandSlot7Bytes})
    allocator.freeByteRows(s.*slot, 3);
  for (unsigned char** plane : {p.classBluePlane, p.classGreenPlane, p.classRedPlane})
    allocator.freeByteRows(plane, 3);
  s.bandSlot6Bytes = s.bandSlot7Bytes = nullptr;
}
