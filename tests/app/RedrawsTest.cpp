// A command that draws again over the pictures on screen, or reads them,
// while its run's record holds those pictures for a give-back: a picture
// drawn over whole is made anew and a picture only read is read where it
// lies, so no picture is copied, and the pictures drawn are those a run on
// pictures nobody else held draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "CommandSights.h"
#include "WindowPictures.h"
#include "classify/KMeansLibrary.h"
#include "display/RGBForm.h"
#include "vcl/Bitmap.h"

TEST(Redraws, CopyNoPictureTheirRunHolds) {
  SightHarness h;
  setClusterSeedSource([] { return 1u; });
  const struct Case {
    const char* shows;    // the row whose run leaves the pictures on screen
    const char* redraws;  // the command run next, on the same files
  } cases[] = {
      {"LinearStretch1", "LinearStretch1"},            // the band shown again
      {"Normal1", "Normal1"},                          // a float band shown again
      {"Manual3", "Manual3"},                          // a colour picture drawn again
      {"Scale1", "Scale1"},                            // four bands and their composite
      {"OneIndependentVariable1", "OneIndependentVariable1"},  // a plot filled and drawn again
      {"DisplayOneColorCompositeImage1", "Classify1"},  // a composite read, then classified
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shows) + " then " + c.redraws);
    ASSERT_TRUE(h.run(rowOf(c.shows)));
    const Pictures shown = windowPictures();
    const uint64_t copies = TBitmap::sharedPixelCopies();
    const int earlyEnds = Application->earlyEnds();
    ASSERT_TRUE(h.click(c.redraws));
    Application->ProcessMessages();
    EXPECT_EQ(Application->earlyEnds(), earlyEnds);
    EXPECT_EQ(TBitmap::sharedPixelCopies(), copies);
    if (std::string(c.shows) == c.redraws)
      EXPECT_EQ(windowPictures(), shown);
    else
      EXPECT_NE(windowPictures(), shown);
  }
  std::printf("%zu cases checked, none skipped\n", std::size(cases));
}
