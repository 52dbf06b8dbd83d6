// The session's start values and the accessors other subsystems call.
#include <gtest/gtest.h>

#include <functional>

#include "support/Harness.h"
#include "app/MainWindow.h"

// Checks the session state held by the main window: the values it starts with, that setters reach
// their members, that integer members read back as floating point, and that georeference arrays
// are copied in. Each test builds its own Harness and works on the window that h.main() returns.
// The members are read directly beside the accessors, so renaming one breaks the build here.
// Tables pair each check with a name that the failure message prints.
TEST(Session, StartsWithTheDesignedValues) {
  Harness h;
  TMainWindow* w = h.main();
  // Everything is widened to double so that flags, counts and coordinates fit one table. The
  // expected values are whole numbers that a double holds exactly, so comparing with EXPECT_EQ
  // needs no tolerance.
  const struct {
    const char* member;
    double actual;
    double expected;
  } starts[] = {
      {"fileCounter", double(w->fileCounter), -1},
      {"inputBoxResetPending", double(w->inputBoxResetPending), 1},
      {"ownsSlot1Words", double(w->ownsSlot1Words), 1},
      {"upperLeftX", w->upperLeftX, 1.0},
      {"upperLeftY", w->upperLeftY, 1.0},
      {"pixelScaleX", w->pixelScaleX, 1.0},
      {"pixelScaleY", w->pixelScaleY, 1.0},
      {"informationMessagesOn", double(w->informationMessagesOn), 1},
      {"fileVerificationOff", double(w->fileVerificationOff), 0},
      {"largeFileThreshold", double(w->largeFileThreshold), 400000000},
      {"inMemoryPixelLimit", double(w->inMemoryPixelLimit), 1},
      {"use8BitDisplayBitmaps", double(w->use8BitDisplayBitmaps), 1},
      {"l1gMetadataOk", double(w->l1gMetadataOk), 1},
      {"decomposeAs8Bit", double(w->decomposeAs8Bit), 1},
      {"colorImageShown", double(w->colorImageShown), 1},
      {"zoomFirstStep", double(w->zoomFirstStep), 1},
      {"zoomSourceForm", double(w->zoomSourceForm), 1},
      {"zoomPointPicked", double(w->zoomPointPicked), 1},
      {"zoomSourceIsRgb", double(w->zoomSourceIsRgb), 1},
      {"grayscaleResultWindow", double(w->grayscaleResultWindow), 1},
      {"resetSubsetCornersOnClose", double(w->resetSubsetCornersOnClose), 1},
      {"zoomFactor", double(w->zoomFactor), 0},
      {"dataBitDepth", double(w->dataBitDepth), 0},
      {"tiePointCount", double(w->tiePointCount), 0},
      {"geoKeyBufferSize", double(w->geoKeyBufferSize), 0},
  };
  // EXPECT lets the loop go on past a wrong row, and the streamed name tells which row failed.
  for (const auto& s : starts) EXPECT_EQ(s.actual, s.expected) << s.member;

  // ASSERT ends the test here on null, because the loop below indexes through this pointer.
  ASSERT_NE(w->fileNameSlots, nullptr);
  for (int i = 0; i < TMainWindow::slotCount; ++i) {
    EXPECT_TRUE(w->fileNameSlots[i].empty());
    EXPECT_TRUE(w->extensionSlots[i].empty());
  }
  for (bool shown : w->imageFormShown) EXPECT_FALSE(shown);
  EXPECT_FALSE(w->rgbComparisonKept);
  EXPECT_TRUE(w->lastFileName.empty());
  // The null pointers match the zero tiePointCount and geoKeyBufferSize in the table above.
  EXPECT_EQ(w->tiePoints, nullptr);
  EXPECT_EQ(w->modelTransformation, nullptr);
  EXPECT_EQ(w->geoKeyBuffer, nullptr);
  // ownsSlot1Words starts at 1 while the slot itself is null, so that flag alone does not tell
  // that an array is present.
  EXPECT_EQ(w->bandSlot1Bytes, nullptr);
  EXPECT_EQ(w->bandSlot1Words, nullptr);
}

// Each setter stores into the member of its own name pattern or of the
// session's name for it; the getters read it back.
TEST(Session, SettersReachTheirMembers) {
  Harness h;
  TMainWindow* w = h.main();
  // Building the table only stores the lambdas; nothing is set until the loop calls them. They
  // capture w by reference, so the table must not outlive it.
  const struct {
    const char* setter;
    std::function<void()> set;
    std::function<bool()> stored;
  } cases[] = {
      {"setRgbFormShown", [&] { w->setRgbFormShown(true); },
       [&] { return w->imageFormShown[4] && !w->imageFormShown[0]; }},
      {"setSlot1Rows", [&] { w->setSlot1Rows(7); }, [&] { return w->bandSlot1Rows == 7; }},
      {"setSlot1Columns", [&] { w->setSlot1Columns(8); }, [&] { return w->bandSlot1Columns == 8; }},
      {"setSlot2Rows", [&] { w->setSlot2Rows(9); }, [&] { return w->bandSlot2Rows == 9; }},
      {"setSlot2Columns", [&] { w->setSlot2Columns(10); }, [&] { return w->bandSlot2Columns == 10; }},
      {"setSlot4Rows", [&] { w->setSlot4Rows(11); }, [&] { return w->bandSlot4Rows == 11; }},
      {"setSlot4Columns", [&] { w->setSlot4Columns(12); }, [&] { return w->bandSlot4Columns == 12; }},
      {"storePixelScaleX", [&] { w->storePixelScaleX(28.5); }, [&] { return w->getPixelScaleX() == 28.5; }},
      {"storePixelScaleY", [&] { w->storePixelScaleY(14.25); }, [&] { return w->getPixelScaleY() == 14.25; }},
      {"setUpperLeftX", [&] { w->setUpperLeftX(500000.5); }, [&] { return w->getUpperLeftX() == 500000.5; }},
      {"setUpperLeftY", [&] { w->setUpperLeftY(-33.25); }, [&] { return w->getUpperLeftY() == -33.25; }},
      {"setTiePointI", [&] { w->setTiePointI(0.5); }, [&] { return w->tiePointI == 0.5; }},
      {"setTiePointJ", [&] { w->setTiePointJ(1.5); }, [&] { return w->tiePointJ == 1.5; }},
      {"setPanRatio2X", [&] { w->setPanRatio2X(true); }, [&] { return w->panResultDoubled; }},
      {"setPanRatio3X", [&] { w->setPanRatio3X(true); }, [&] { return w->panResultTripled; }},
      {"setPanRatio4X", [&] { w->setPanRatio4X(true); }, [&] { return w->panResultQuadrupled; }},
      {"setPanRatio6X", [&] { w->setPanRatio6X(true); }, [&] { return w->panResultSextupled; }},
      {"setHistogramFormUsed", [&] { w->setHistogramFormUsed(true); }, [&] { return w->histogramOutputShown; }},
      {"setInMemoryPixelLimit", [&] { w->setInMemoryPixelLimit(5); }, [&] { return w->inMemoryPixelLimit == 5; }},
      {"setResetSubsetCornersOnClose", [&] { w->setResetSubsetCornersOnClose(false); },
       [&] { return !w->resetSubsetCornersOnClose; }},
      {"setBatchSubsetRunning", [&] { w->setBatchSubsetRunning(true); }, [&] { return w->getBatchSubsetRunning(); }},
      {"setZoomPointPicked", [&] { w->setZoomPointPicked(false); }, [&] { return !w->zoomPointPicked; }},
      {"setFirstFileName", [&] { w->setFirstFileName("/data/b1.tif"); },
       [&] { return w->fileNameSlots[0] == "/data/b1.tif" && w->fileNameSlots[1].empty(); }},
      {"setOutputBaseName", [&] { w->setOutputBaseName("/out/run"); }, [&] { return w->outputBaseName == "/out/run"; }},
  };
  // All rows share one window, so values pile up from row to row and each is checked right after
  // its own setter. The checks that imageFormShown[0] is false and fileNameSlots[1] is empty rely
  // on no earlier row having filled them. A row must store something other than the start value:
  // zoomPointPicked starts at 1, so its row passes false.
  for (const auto& c : cases) {
    c.set();
    // Fractions such as 28.5 and 14.25 are exact in binary, so the == in the rows holds.
    EXPECT_TRUE(c.stored()) << c.setter;
  }
}

TEST(Session, IntegerMembersReadBackAsFloatingPoint) {
  Harness h;
  TMainWindow* w = h.main();
  // This reads the start value, so with the call below both states of the flag are covered.
  EXPECT_EQ(w->getInputBoxResetPending(), 1.0);
  w->setInputBoxResetPending(false);
  EXPECT_EQ(w->getInputBoxResetPending(), 0.0);
  // Written straight to the member, so only the getter is under test.
  w->projectedCsCode = 32633;
  EXPECT_EQ(w->getProjectedCsCode(), 32633.0);
}

TEST(Session, CopiedGeoreferenceArraysBelongToTheSession) {
  Harness h;
  TMainWindow* w = h.main();
  // Only indexes 3 and 4 are nonzero, and they differ, so a shifted copy would show.
  double tie[6] = {0, 0, 0, 500000.0, 4100000.0, 0};
  // The second argument counts doubles, not points: it equals the length of the array passed.
  w->copyTiePoints(tie, 6);
  tie[3] = -1;  // the caller's array is not shared
  ASSERT_NE(w->tiePoints, nullptr);
  EXPECT_EQ(w->tiePoints[3], 500000.0);
  EXPECT_EQ(w->tiePoints[4], 4100000.0);

  const double again[2] = {7, 8};
  // The new copy has two values, so only indexes 0 and 1 may be read after it. Index 1 was 0 in
  // the earlier copy and is now 8.
  w->copyTiePoints(again, 2);  // replaces the earlier copy
  EXPECT_EQ(w->tiePoints[1], 8.0);

  // The ten elements without an initializer are zero, so all 16 passed on are defined.
  const double matrix[16] = {30, 0, 0, 500000, 0, -30};
  w->copyModelTransformation(matrix, 16);
  EXPECT_EQ(w->modelTransformation[3], 500000.0);
  EXPECT_EQ(w->modelTransformation[5], -30.0);

  w->allocateGeoKeyBuffer(32);
  EXPECT_NE(w->getGeoKeyBuffer(), nullptr);
  EXPECT_EQ(w->geoKeyBufferSize, 32);
  // Size 0 brings back the state of a fresh session: no buffer and a size of 0.
  w->allocateGeoKeyBuffer(0);
  EXPECT_EQ(w->getGeoKeyBuffer(), nullptr);
  EXPECT_EQ(w->geoKeyBufferSize, 0);
}
