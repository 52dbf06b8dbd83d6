// A DTED cell loaded as the DEM display loads it: posts, gray picture,
// elevation readout and the north-up grid.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "display/ImageForm.h"
#include "formats/dted/DtedFixtures.h"
#include "formats/dted/IODataManager.h"
#include "formats/dted/LoadGraphicImage.h"
#include "session/AllocationManager.h"
#include "support/Harness.h"

namespace {

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }
uint8_t grayAt(int row, int column) { return bandPicture()->ScanLine(row)[3 * column]; }

}  // namespace

TEST(DtedLoad, PostsAreSignedMagnitudeAndTheGridIsNorthUp) {
  Harness h;
  const std::string path = h.tempPath("n34w120.dt1");
  // Heights 0..1000 by profile, the south-west post -5, the next one -32767.
  writeDtedCell(path, '1', 1201, [](int i, int k) {
    if (i == 0 && k == 0) return -5;
    if (i == 0 && k == 1) return -32767;
    // The other posts stay below 900, so the 1000 of the last profile is the maximum.
    return i == 1200 ? 1000 : i == 600 ? 500 : (i * 7 + k) % 900;
  });
  LOAD_GRAPHIC_IMAGE loader;
  int32_t** grid = loader.loadDtedImage(path, nullptr);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(loader.getRows(), 1201);
  ASSERT_EQ(loader.getColumns(), 1201);
  // Post k of profile i lands at grid[1200 - k][i], so grid[0][3] below is post 1200 of profile 3:
  // (21 + 1200) % 900 = 321.
  EXPECT_EQ(grid[1200][0], -5);
  EXPECT_EQ(grid[1199][0], -32767);
  EXPECT_EQ(grid[0][1200], 1000);
  EXPECT_EQ(grid[0][3], (3 * 7 + 1200) % 900);
  EXPECT_TRUE(h.logContains("longitudeProfiles is:  1201"));
  EXPECT_TRUE(h.logContains("Maximum elevation is:  1000"));
  EXPECT_TRUE(h.logContains("Minimum elevation is:  -32767"));
  // Image row = profile, column 0 = the northernmost post.
  ASSERT_EQ(bandPicture()->Width(), 1201);
  const long double span = 1000 + 32767;
  // The stretch puts the minimum at 0 and the maximum at 255: -5 lies 1005 below the top, so 255 -
  // 1005 * 255 / 33767 = 247.4, cut to 247.
  EXPECT_EQ(grayAt(0, 1200), uint8_t(255 - (1000 + 5) * 255.0L / span));
  EXPECT_EQ(grayAt(0, 1199), 0);
  EXPECT_EQ(grayAt(1200, 0), 255);
  EXPECT_EQ(ImageForm->maxElevation, 1000);
  EXPECT_TRUE(ImageForm->Visible());
  // The grid belongs to the caller, who frees it with its row count.
  AllocationManager().freeInt32Rows(grid, 1201);
}

TEST(DtedLoad, FlatAndBelowSeaLevelCells) {
  Harness h;
  LOAD_GRAPHIC_IMAGE loader;
  const std::string flat = h.tempPath("flat.dt1");
  writeDtedCell(flat, '1', 1201, [](int, int) { return 0; });
  int32_t** grid = loader.loadDtedImage(flat, nullptr);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(loader.maximumElevation, 0);
  EXPECT_EQ(loader.minimumElevation, 0);
  // Maximum and minimum are equal, so there is no span to stretch over; black is expected.
  EXPECT_EQ(grayAt(600, 600), 0);
  AllocationManager().freeInt32Rows(grid, 1201);

  // All below 0: the maximum stays 0, so the highest post is not white.
  const std::string sunk = h.tempPath("sunk.dt1");
  // Profile 99 is the first to reach -109; profile 0 is -10 and gives 255 - 10 * 255 / 109 =
  // 231.6, cut to 231.
  writeDtedCell(sunk, '1', 1201, [](int i, int) { return -10 - i % 100; });
  grid = loader.loadDtedImage(sunk, nullptr);
  EXPECT_EQ(loader.maximumElevation, 0);
  EXPECT_EQ(loader.minimumElevation, -109);
  EXPECT_EQ(grayAt(0, 0), uint8_t(255 - 10 * 255.0L / 109));
  AllocationManager().freeInt32Rows(grid, 1201);
}

TEST(DtedLoad, CountAtByte47DecidesTheSizeWhateverTheName) {
  Harness h;
  const std::string path = h.tempPath("cell.bin");
  {
    std::ofstream out(path, std::ios::binary);
    std::string header(3436, ' ');
    header[47] = '3';
    out << header;
  }
  // Sparse: all posts 0 but the north-east one.
  ASSERT_EQ(truncate(path.c_str(), 3436 + int64_t(3601) * 7214 - 12), 0);
  {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    // Skips 3600 profiles and 3600 posts to the last post, whose bytes 01 02 must read as 258,
    // high byte first.
    out.seekp(3436 + int64_t(3600) * 7214 + 2 * 3600);
    out.put(0x01).put(0x02);
  }
  LOAD_GRAPHIC_IMAGE loader;
  int32_t** grid = loader.loadDtedImage(path, nullptr);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(loader.getRows(), 3601);
  EXPECT_EQ(grid[0][3600], 0x0102);
  AllocationManager().freeInt32Rows(grid, 3601);
}

TEST(DtedLoad, UnreadableCellsKeepThePreviousGrid) {
  Harness h;
  int32_t** previous = AllocationManager().allocateInt32Rows(nullptr, 2, 2);
  struct Case {
    const char* name;
    // 0 means that no file is written.
    char count;
    int64_t cut;  // bytes taken off the end
    const char* line;
  } cases[] = {
      {"short.dt1", '1', 1, "Failed to open DTED1 file."},
      {"unknown.dt1", '0', 0, "Unrecognized number of DTED1 longitude profiles."},
      {"missing.dt1", 0, 0, "could not open input file"},
  };
  for (const Case& c : cases) {
    const std::string path = h.tempPath(c.name);
    if (c.count) {
      writeDtedCell(path, c.count, 1201, [](int, int) { return 1; });
      // Takes off the last checksum too. With cut 0 all posts are whole; with cut 1 the last post
      // loses a byte.
      ASSERT_EQ(truncate(path.c_str(), 3436 + int64_t(1201) * 2414 - 12 - c.cut), 0);
    }
    // Emptied before the load, so the check below shows whether a refused cell drew anything.
    bandPicture()->setSize(0, 0);
    LOAD_GRAPHIC_IMAGE loader;
    // A refused load returns the caller's own grid, which stays valid for the next case and is
    // freed once at the end.
    EXPECT_EQ(loader.loadDtedImage(path, previous), previous) << c.name;
    EXPECT_EQ(loader.getRows(), 0) << c.name;
    EXPECT_EQ(loader.getColumns(), 0) << c.name;
    EXPECT_TRUE(h.logContains(c.line)) << c.name;
    EXPECT_TRUE(bandPicture()->Empty()) << c.name;
  }
  AllocationManager().freeInt32Rows(previous, 2);
}

TEST(DtedLoad, CellWrittenByAnIndependentWriterReadsAsItsGrid) {
  Harness h;
  const std::string grid = h.tempPath("in.asc"), cell = h.tempPath("out.dt1");
  writeIndependentDtedCell(cell, grid, -120, 34,
                           [](int r, int c) { return (r * 7 + c * 3) % 2000 - 300; });
  LOAD_GRAPHIC_IMAGE loader;
  int32_t** elevations = loader.loadDtedImage(cell, nullptr);
  ASSERT_NE(elevations, nullptr);
  // Windows at the north-west and south-east corners and in the middle.
  for (const int origin : {0, 580, 1161}) {
    int count = 0;
    EXPECT_EQ(xyzMismatches(cell, origin, 40, elevations, count), 0) << origin;
    // Without this count, empty output from gdal_translate would pass as no mismatches.
    EXPECT_EQ(count, 1600) << origin;
  }
  AllocationManager().freeInt32Rows(elevations, 1201);
}
