// When the GeoTIFF writer cannot do its work it says so, leaves no file and
// logs no success.
#include <gtest/gtest.h>

#include "GeoTiffFixture.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "platform/ScratchFolder.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "support/Harness.h"
#include "vcl/Vcl.h"
#include "writers/ShownImages.h"

namespace {

// Success is logged in two spellings, so a failure test has to rule out both.
bool loggedDone(const Harness& h) {
  return h.logContains("Done writing TIF file") || h.logContains("Done writing .tif file");
}

}  // namespace

TEST(GeoTiffFailures, UnwritableFolderIsReported) {
  Harness h;
  const std::string path = unwritableFolder(h.tempDir()) + "/out.tif";
  GeoTiffWriter w;
  const size_t before = h.messages.size();
  EXPECT_FALSE(w.openOutputFile(path));
  ASSERT_EQ(h.messages.size(), before + 1);
  EXPECT_EQ(h.messages.back().text,
            "Output file could not be opened.  Check to see of another application is using it.");
  EXPECT_TRUE(h.logContains("could not open output file"));
  EXPECT_FALSE(fileExists(path));
  // Later steps do nothing.
  w.setRows(2);
  w.setColumns(2);
  // A size is set first so that an empty picture isn't what makes computeLayout() refuse. The
  // refusal follows from the failed open and adds no message of its own.
  EXPECT_FALSE(w.computeLayout(1));
  EXPECT_EQ(h.messages.size(), before + 1);
}

TEST(GeoTiffFailures, FullDiskLeavesNoPartialFile) {
  Harness h;
  const int rows = 400, columns = 500;
  BandArray<unsigned char> band(rows, columns, [](int y, int x) { return uint8_t(x ^ y); });
  // The pixels need 400 x 500 = 200,000 bytes against a limit of 65,536, so the file opens and a
  // later write fails. The whole failure must still show just one message.
  limitFileSize(64 * 1024);
  const std::string path = h.tempPath("full.tif");
  GeoTiffSetup s;
  s.rows = rows;
  s.columns = columns;
  const size_t before = h.messages.size();
  EXPECT_FALSE(writeGeoTiff(s, path, [&](GeoTiffWriter& w) { return w.writeRows8(band.rowsPointer(), ""); }));
  EXPECT_FALSE(fileExists(path));
  ASSERT_EQ(h.messages.size(), before + 1);
  EXPECT_NE(h.messages.back().text.find("could not be written"), std::string::npos);
  EXPECT_TRUE(h.logContains("could not write output file"));
  EXPECT_FALSE(loggedDone(h));
}

TEST(GeoTiffFailures, FullDiskKeepsTheScratchPlanes) {
  Harness h;
  const int rows = 300, columns = 300;
  writeScratchPlanes(rows, columns, [](int p, int y, int x) { return uint8_t(p + y + x); });
  // Each plane is 90,000 bytes and fits within 102,400, while the interleaved picture needs
  // 270,000. Limiting after the planes are made keeps their creation out of the test.
  limitFileSize(100 * 1024);
  const std::string path = h.tempPath("full-rgb.tif");
  GeoTiffSetup s;
  s.rows = rows;
  s.columns = columns;
  s.photometric = 2;
  EXPECT_FALSE(writeGeoTiff(s, path, [](GeoTiffWriter& w) { return w.writeScratchPlanesRgb(); }));
  EXPECT_FALSE(fileExists(path));
  EXPECT_FALSE(loggedDone(h));
  for (const char* plane : {"rArrayScratchFile.bin", "gArrayScratchFile.bin", "bArrayScratchFile.bin"})
    EXPECT_TRUE(fileExists(scratchPath(plane))) << plane;
}

// What the writer refuses: each case shows one message, writes no file and
// logs no success.
TEST(GeoTiffFailures, NothingToWriteIsRefused) {
  Harness h;
  BandArray<unsigned char> band(4, 4, [](int, int) { return uint8_t(1); });
  // Emptied for the "empty source window" case, which needs a picture without any pixels.
  pictureBitmap(ImageForm)->setSize(0, 0);
  // `setup` alters a 4 x 4 gray 8-bit default. `pixels` is the last step of writeGeoTiff() and
  // isn't reached when an earlier step refuses. A null `logLine` means that no particular log line
  // is checked.
  struct Case {
    const char* name;
    std::function<void(GeoTiffSetup&)> setup;
    std::function<bool(GeoTiffWriter&)> pixels;
    const char* logLine;
  } cases[] = {
      {"unknown photometric", [](GeoTiffSetup& s) { s.photometric = 3; },
       [&](GeoTiffWriter& w) { return w.writeRows8(band.rowsPointer(), ""); },
       "photometric interpretation error in GeoTiffWriter"},
      {"RGB of 16 bits", [](GeoTiffSetup& s) { s.photometric = 2, s.bitsPerSample = 16; },
       [](GeoTiffWriter& w) { return w.writeScratchPlanesRgb(); }, nullptr},
      {"no rows held", [](GeoTiffSetup&) {}, [](GeoTiffWriter& w) { return w.writeRows8(nullptr, ""); },
       "nothing to save"},
      {"unknown source window", [](GeoTiffSetup&) {},
       [](GeoTiffWriter& w) { return w.writeDisplayedImage("", 1, 99); }, "Unrecognized ImageForm case."},
      {"empty source window", [](GeoTiffSetup&) {},
       [](GeoTiffWriter& w) { return w.writeDisplayedImage("", 1, 1); }, nullptr},
      {"no scratch planes", [](GeoTiffSetup& s) { s.photometric = 2; },
       [](GeoTiffWriter& w) { return w.writeScratchPlanesRgb(); }, nullptr},
      {"no 16-bit scratch file", [](GeoTiffSetup& s) { s.bitsPerSample = 16; },
       [&](GeoTiffWriter& w) { return w.copyScratchFile16(h.tempPath("none.bin"), "", 4, 4); },
       "Could not open input file."},
      {"rows other than the layout's", [](GeoTiffSetup&) {},
       [&](GeoTiffWriter& w) { return w.writeRowArray8("", band.rowsPointer(), 3, 4); }, nullptr},
      {"beyond 4 GiB", [](GeoTiffSetup& s) { s.rows = s.columns = 70000; },
       [&](GeoTiffWriter& w) { return w.writeRows8(band.rowsPointer(), ""); }, nullptr},
      {"pixel data beyond the offset limit",
       [](GeoTiffSetup& s) { s.configure = [](GeoTiffWriter& w) { w.offsetLimit = 300; }; },
       [&](GeoTiffWriter& w) { return w.writeRows8(band.rowsPointer(), ""); }, nullptr},
  };
  // Two cases turn on size. 70000 x 70000 is 4,900,000,000 bytes, above 4,294,967,296, and has to
  // be refused before rows are read, since `band` holds only 4 x 4. An offsetLimit of 300 is
  // exceeded because the gray layout with these GeoKeys starts its pixels at byte 352.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeoTiffSetup s;
    s.rows = 4;
    s.columns = 4;
    // Runs after the defaults so that a case can replace the size as well.
    c.setup(s);
    const std::string path = h.tempPath(std::string(c.name) + ".tif");
    const size_t before = h.messages.size();
    EXPECT_FALSE(writeGeoTiff(s, path, c.pixels));
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(h.messages.size(), before + 1);
    if (c.logLine) {
      EXPECT_TRUE(h.logContains(c.logLine));
    }
    EXPECT_FALSE(loggedDone(h));
  }
  // Reads the message of the last case, the offset limit, so a case added after it would change
  // what is compared here.
  EXPECT_EQ(h.messages.back().text,
            "Incorrect offset value encountered.  Possibly corrupted TIF file.");
}
