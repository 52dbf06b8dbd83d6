// HDF files that once broke the program or the HDF4 library underneath it,
// opened and displayed as a person would: each damaged one is refused with
// a message and the program goes on; a file put where another was read is
// read for what it holds; sound SPOT Vegetation files are shown.
#include <gtest/gtest.h>
#include <hdf/mfhdf.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "formats/hdf/Modis09BandForm.h"
#include "formats/hdf/HdfFixtures.h"
#include "formats/hdf/HdfReaderClient.h"
#include "formats/hdf/HdfReproducers.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace {

const fs::path reproducers = fs::path(testSourceDir()) / "tests/formats/hdf/reproducers";

// A reproducer in the test's folder.
std::string copyReproducer(const Harness& h, const std::string& folder) {
  return ::copyReproducer(folder, h.tempPath(""));
}

bool refused(const Harness& h) {
  return h.messageShown("Not an HDF file.") || h.messageShown("Error reading data file.") ||
         h.messageShown("Failed to open HDF file.");
}

void chooseBand(Harness& h, int band) {
  h.onModal("Form50", [band](TForm*) {
    Form50->MODISBox->setText("Band " + std::to_string(band));
    Form50->MODISA1Box->setText("Band " + std::to_string(band));
    return mrOk;
  });
}

bool displayed(Harness& h, const std::string& path) {
  h.messages.clear();
  if (h.menuItem("Close1")->Enabled() && !h.click("Close1")) return false;
  return h.open({path}) && h.click("DisplayOneFile");
}

// The 8-bit view of data set `index` as the HDF4 library's multi-file
// interface reads it: -28672 is no data, values above 0 stretched from the
// smallest to the largest value.
std::vector<uint8_t> expectedView(const std::string& path, int index, int size) {
  std::vector<int16_t> values(size_t(size) * size);
  const int32 file = SDstart(path.c_str(), DFACC_READ);
  const int32 set = SDselect(file, index);
  int32 start[2] = {0, 0}, edges[2] = {size, size};
  const bool read = SDreaddata(set, start, nullptr, edges, values.data()) != FAIL;
  SDendaccess(set);
  SDend(file);
  if (!read) return {};
  for (int16_t& v : values)
    if (v == -28672) v = 0;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::vector<uint8_t> view(values.size(), 0);
  const float span = float(*high - *low);
  for (size_t k = 0; k < values.size(); ++k)
    if (values[k] > 0 && span > 0) view[k] = uint8_t(float(values[k] - *low) / span * 255.0f);
  return view;
}

// The 8-bit view of the SPOT Vegetation band (the file's first data set,
// 16-bit unsigned) as the library reads it: zero stays 0, other values
// stretched from the smallest non-zero one to the largest.
std::vector<uint8_t> expectedSpotView(const std::string& path, int rows, int columns) {
  std::vector<uint16_t> values(size_t(rows) * columns);
  const int32 file = SDstart(path.c_str(), DFACC_READ);
  const int32 set = SDselect(file, 0);
  int32 start[2] = {0, 0}, edges[2] = {rows, columns};
  const bool read = SDreaddata(set, start, nullptr, edges, values.data()) != FAIL;
  SDendaccess(set);
  SDend(file);
  if (!read) return {};
  uint16_t low = 65535, high = 0;
  for (uint16_t v : values) {
    high = std::max(high, v);
    if (v != 0) low = std::min(low, v);
  }
  std::vector<uint8_t> view(values.size(), 0);
  for (size_t k = 0; k < values.size(); ++k)
    if (values[k] != 0 && high > low)
      view[k] = uint8_t(float(values[k] - low) / float(high - low) * 255.0f);
  return view;
}

int viewMismatches(const std::vector<uint8_t>& expected, int rows, int columns) {
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  if (expected.empty() || picture->Width() != columns || picture->Height() != rows) return -1;
  int mismatches = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      mismatches += picture->ScanLine(r)[c] != expected[size_t(r) * columns + c];
  return mismatches;
}

int logLinesStarting(const std::string& start) {
  int count = 0;
  for (const std::string& line : MainWindow->Memo1->Lines->lines()) count += line.rfind(start, 0) == 0;
  return count;
}

// The log since it was last cleared holds a line starting with this.
bool logHasLineStarting(const std::string& start) { return logLinesStarting(start) > 0; }

// A valid product shown right, whatever was read before it.
void expectValidFileShown(Harness& h) {
  chooseBand(h, 1);
  const std::string path = copyReproducer(h, "modis-same-path-1-chunked-shown");
  ASSERT_TRUE(displayed(h, path));
  EXPECT_FALSE(refused(h));
  EXPECT_EQ(viewMismatches(expectedView(path, 1, 2400), 2400, 2400), 0);
}

}  // namespace

TEST(DamagedModis, EachIsRefusedAndTheProgramGoesOn) {
  Harness h;
  struct Case {
    const char* folder;
    int band;              // the one whose reading once broke
    const char* refusal;   // the first message; none for a file shown
    const char* why;       // the start of the log line that says why, when there is one
    int shownSet = -1;     // a file shown: the data set shown, the band's by name or, by default, by place
  };
  const Case cases[] = {
      // Refused by the structure check before any reader runs.
      {"modis-number-type-element-1MB", 1, "Not an HDF file.", nullptr},
      {"modis-corrupt-compressed-data-set-header", 4, "Not an HDF file.", nullptr},
      {"modis-corrupt-chunk-table-vdata", 1, "Not an HDF file.", nullptr},
      // Its second descriptor block overlaps the third: refused before the
      // third block's 65,535 descriptors, or any later block's, are read.
      {"modis-dd-chain-overlapping-blocks", 1, "Not an HDF file.", nullptr},
      // A million dimension records, more than a tag has references.
      {"modis-1M-dimension-records-file-open-each", 1, "Not an HDF file.", nullptr},
      // Many descriptors of one group whose members all name one label:
      // sound, and shown once each element has been checked once. Its band
      // 1 is its first data set, which it names sur_refl_b01.
      {"modis-group-label-members-quadratic", 1, nullptr, nullptr, 0},
      // The library fails in the reader's process.
      {"modis-chunk-fill-value-length-0", 1, "Error reading data file.",
       "The HDF reader died by signal 8 "},
      {"modis-linked-data-set-length-0", 1, "Error reading data file.", "The HDF reader "},
      // Whichever of its limits the reader reaches first.
      {"modis-4800x4800-in-1x1-chunks", 1, "Error reading data file.",
       "The HDF reader was stopped at its "},
      {"modis-32767x32767-chunks-without-records", 1, "Error reading data file.",
       "The HDF reader was stopped at its memory limit"},
      {"modis-dimension-scale-0x3FFFFFFF", 1, "Error reading data file.", nullptr},
  };
  // Every folder of reproducers is a case here, or (the same-path pair and
  // the sound SPOT files) in the tests below: a new one without a case fails.
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(reproducers)) {
    const std::string folder = entry.path().filename().string();
    if (folder.rfind("modis-same-path-", 0) != 0 && folder.rfind("spot-", 0) != 0)
      folders.push_back(folder);
  }
  std::sort(folders.begin(), folders.end());
  // And every case has its folder.
  EXPECT_EQ(folders.size(), std::size(cases));
  for (const std::string& folder : folders) {
    const Case* found = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const Case& c) { return folder == c.folder; });
    ASSERT_NE(found, std::end(cases)) << "no case for the reproducer " << folder;
    const Case& c = *found;
    chooseBand(h, c.band);
    MainWindow->Memo1->Clear();
    const std::string path = copyReproducer(h, c.folder);
    ASSERT_TRUE(displayed(h, path)) << c.folder;
    if (!c.refusal) {
      EXPECT_FALSE(refused(h)) << c.folder;
      EXPECT_EQ(viewMismatches(expectedView(path, c.shownSet >= 0 ? c.shownSet : c.band, 2400), 2400, 2400), 0)
          << c.folder;
      continue;
    }
    EXPECT_TRUE(h.messageShown(c.refusal)) << c.folder;
    EXPECT_TRUE(h.messageShown("Failed to open HDF file.")) << c.folder;
    EXPECT_FALSE(h.logContains("Generating MODIS I16 array.")) << c.folder;
    if (c.why) {
      EXPECT_TRUE(logHasLineStarting(c.why)) << c.folder;
    }
    // The refused file gives the session (new since Close) no band.
    EXPECT_EQ(MainWindow->bandSlot1Rows, 0) << c.folder;
    // The next file is shown, read with fresh library state.
    expectValidFileShown(h);
  }
  const std::string spot = h.tempPath("V0001_20100101.HDF");
  writeSdFile(spot, {{SdDataSet::uint16, 5, 6, [](int r, int c) { return r + c; }}});
  ASSERT_TRUE(displayed(h, spot));
  EXPECT_TRUE(h.logContains("Generating SPOT image."));
  EXPECT_FALSE(refused(h));
}

TEST(DamagedModis, TheReaderIsStoppedAtEachOfItsLimits) {
  Harness h;
  // A 250 m product whose band 1 is 4800 x 4800 int16 (46 MB), deflated.
  const std::string product = h.tempPath("MOD09GQ.A2010001.h08v05.hdf");
  writeSdFile(product,
              {{SdDataSet::int16, 8, 8, [](int, int) { return 1; }},
               {SdDataSet::int16, 4800, 4800, [](int r, int c) { return (r * 7 + c) % 3000; }}},
              1);
  const std::string chunks = copyReproducer(h, "modis-4800x4800-in-1x1-chunks");
  const int64_t ample = int64_t(1) << 30;
  struct Case {
    const char* what;
    std::string path;
    HdfReaderLimits limits;
    const char* log;
  };
  const Case cases[] = {
      {"memory", product, {int64_t(40) << 20, 60, 120},
       "The HDF reader was stopped at its memory limit (40 MB)."},
      {"wall time", chunks, {ample, 60, 1}, "The HDF reader was stopped at its time limit (1 s)."},
      {"CPU time", chunks, {ample, 1, 60},
       "The HDF reader was stopped at its CPU time limit (1 s)."},
  };
  for (const Case& c : cases) {
    chooseBand(h, 1);
    MainWindow->Memo1->Clear();
    overrideHdfReaderLimits(&c.limits);
    const bool shown = displayed(h, c.path);
    overrideHdfReaderLimits(nullptr);
    ASSERT_TRUE(shown) << c.what;
    EXPECT_TRUE(h.messageShown("Error reading data file.")) << c.what;
    EXPECT_TRUE(h.messageShown("Failed to open HDF file.")) << c.what;
    EXPECT_TRUE(h.logContains(c.log)) << c.what;
    EXPECT_FALSE(h.logContains("Generating MODIS I16 array.")) << c.what;
  }
  // Within its usual limits the reader reads the product that was too large
  // for the small one.
  chooseBand(h, 1);
  ASSERT_TRUE(displayed(h, product));
  EXPECT_FALSE(refused(h));
  EXPECT_EQ(viewMismatches(expectedView(product, 1, 4800), 4800, 4800), 0);
}

TEST(DamagedModis, AnotherFileAtTheSamePathIsReadForWhatItHolds) {
  Harness h;
  chooseBand(h, 1);
  // The chunked product first, then the deflated one copied over it.
  for (const char* folder :
       {"modis-same-path-1-chunked-shown", "modis-same-path-2-deflate-refused-after-1"}) {
    const std::string path = copyReproducer(h, folder);
    ASSERT_TRUE(displayed(h, path)) << folder;
    EXPECT_FALSE(refused(h)) << folder;
    EXPECT_EQ(viewMismatches(expectedView(path, 1, 2400), 2400, 2400), 0) << folder;
  }
}

TEST(SoundSpot, DataGroupPastTheSecondDescriptorBlockIsShown) {
  Harness h;
  // Written by the HDF4 library with 16-descriptor blocks and twelve
  // attributes, and with 4-descriptor blocks: both hold their dimension
  // record in the third block.
  for (const char* folder : {"spot-sound-dimension-record-in-third-block/blocks16-attrs12",
                             "spot-sound-dimension-record-in-third-block/blocks4-attrs0"}) {
    MainWindow->Memo1->Clear();
    const std::string path = copyReproducer(h, folder);
    ASSERT_TRUE(displayed(h, path)) << folder;
    EXPECT_FALSE(refused(h)) << folder;
    EXPECT_TRUE(h.logContains("Generating SPOT image.")) << folder;
    // Each block searched is logged: two without a dimension record, then
    // the one with it.
    EXPECT_EQ(logLinesStarting("Next block offset is:  "), 3) << folder;
    EXPECT_EQ(logLinesStarting("There are  0  Scientific Data Groups"), 2) << folder;
    EXPECT_EQ(logLinesStarting("There are  1  Scientific Data Groups"), 1) << folder;
    EXPECT_EQ(viewMismatches(expectedSpotView(path, 20, 30), 20, 30), 0) << folder;
  }
}
