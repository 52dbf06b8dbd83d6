// ASTER L1B and SPOT Vegetation bands from files written by the HDF4
// library: through the display command as a person runs it, and through the
// readers the analyzers call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "formats/hdf/AsterBandSelectionForm.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfFixtures.h"
#include "platform/MemoryStatus.h"
#include "session/AllocationManager.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

// 0, 100, 1100, 600 across each row: gray 0, 0, 255, 127.
double swirSample(int, int c) {
  const int values[] = {0, 100, 1100, 600};
  return values[c % 4];
}

// Four large 8-bit sets (groups 0 to 3, each holding its group number plus
// one) among small ones, then the 16-bit group 4 and an 8-bit group 5.
std::vector<SdDataSet> asterSets() {
  std::vector<SdDataSet> sets;
  for (int group = 0; group < 4; ++group) {
    sets.push_back({SdDataSet::uint8, 4, 5, [](int, int) { return 7; }});
    sets.push_back({SdDataSet::uint8, 1001, 1000, [group](int, int) { return group + 1; }});
  }
  sets.push_back({SdDataSet::uint16, 700, 800, swirSample});
  sets.push_back({SdDataSet::uint8, 3000, 600, [](int r, int c) { return (r + 2 * c) % 251; }});
  return sets;
}

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

// Shrinks the length of the SD descriptor of this length by one byte.
void cutSdLength(const std::string& path, int64_t length) {
  std::vector<uint8_t> bytes = readBytes(path);
  const int count = bytes[4] << 8 | bytes[5];
  for (int i = 0; i < count; ++i) {
    uint8_t* dd = &bytes[10 + 12 * i];
    const int64_t ddLength = int64_t(dd[8]) << 24 | dd[9] << 16 | dd[10] << 8 | dd[11];
    if ((dd[0] << 8 | dd[1]) == 702 && ddLength == length) {
      const auto cut = bigEndian32({length - 1});
      std::copy(cut.begin(), cut.end(), dd + 8);
    }
  }
  writeBytes(path, bytes);
}

// The elements of an ASTER group whose band (reference 1) declares rows x
// columns samples of width bits, its samples at the file's end, as the
// group-th large data set: the bare descriptors of large sets before it
// name the same samples.
std::vector<HdfElement> declaredBand(int group, int rows, int columns, int width) {
  const int64_t length = int64_t(rows) * columns * (width / 8);
  std::vector<HdfElement> elements;
  for (int k = 0; k < group; ++k) elements.push_back({702, uint16_t(100 + k), {}, 0, length});
  elements.push_back({106, 1, numberTypeRecord(width)});
  elements.push_back({701, 1, dimensionRecord({rows, columns}, 1)});
  elements.push_back({720, 1, groupRecord({{702, 1}, {106, 1}, {701, 1}})});
  elements.push_back({702, 1, {}, 0, length});
  const int64_t samplesAt = int64_t(buildHdf(elements).size());
  for (HdfElement& e : elements)
    if (e.tag == 702) e.offset = samplesAt;
  return elements;
}

// The file of those elements, made long enough to hold the samples (sparse:
// zeros the file system does not store).
std::string writeDeclaredBand(const Harness& h, const std::string& name, int group, int rows,
                              int columns, int width) {
  const std::string path = h.tempPath(name);
  const std::vector<HdfElement> elements = declaredBand(group, rows, columns, width);
  writeBytes(path, buildHdf(elements));
  std::filesystem::resize_file(path, elements.back().offset + elements.back().length);
  return path;
}

// A fresh session with the file opened alone; the ASTER band form, when
// shown, is answered with the entry of this group.
void openAlone(Harness& h, const std::string& path, int group) {
  h.onModal("Form49", [group](TForm*) {
    Form49->bandBox->setText(TForm49::bandNames[group]);
    return mrOk;
  });
  if (h.menuItem("Close1")->Enabled()) {
    ASSERT_TRUE(h.click("Close1"));
  }
  h.messages.clear();
  MainWindow->Memo1->Clear();
  ASSERT_TRUE(h.open({path}));
}

}  // namespace

TEST(AsterDisplay, BandsLargerThanTheProductsAreRefusedBeforeAllocation) {
  Harness h;
  struct Case {
    const char* telescope;
    int group, rows, columns, width;
    bool shown;
  };
  // One row over each telescope's limit, and the TIR limit itself.
  const Case cases[] = {{"VNIR", 3, 4801, 5200, 8, false},
                        {"SWIR", 4, 2201, 2600, 8, false},
                        {"TIR", 10, 741, 880, 16, false},
                        {"TIR", 10, 740, 880, 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.telescope) + " " + std::to_string(c.rows));
    const std::string path =
        writeDeclaredBand(h, "AST_L1B_large.hdf", c.group, c.rows, c.columns, c.width);
    openAlone(h, path, c.group);
    ASSERT_TRUE(h.click("DisplayOneFile"));
    EXPECT_EQ(h.messageShown("Failed to open HDF file."), !c.shown);
    EXPECT_EQ(h.logContains("The band is larger than an ASTER L1B band can be."), !c.shown);
    // Refused before its length is checked, the step before the allocation.
    EXPECT_EQ(h.logContains("Data Length=" + std::to_string(c.width)), c.shown);
    EXPECT_EQ(bandPicture()->Height(), c.shown ? c.rows : 0);
  }
}

// A SPOT Vegetation band declaring more samples than the largest region
// holds (a sparse file of 1.2 GB of zeros, say) is refused before it is
// read; one of a region's size is shown.
TEST(SpotDisplay, BandsLargerThanTheLargestRegionAreRefusedBeforeTheyAreRead) {
  Harness h;
  struct Case {
    int rows, columns;
    bool shown;
  };
  const Case cases[] = {{14673, 40320, false}, {10001, 12000, false}, {3000, 4000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    openAlone(h, writeDeclaredBand(h, "V0001_large.HDF", 0, c.rows, c.columns, 16), 0);
    ASSERT_TRUE(h.click("DisplayOneFile"));
    EXPECT_EQ(h.logContains("The band is larger than a SPOT Vegetation band can be."), !c.shown);
    EXPECT_EQ(h.logContains("Data Length=16"), c.shown);
    EXPECT_EQ(bandPicture()->Height(), c.shown ? c.rows : 0);
  }
}

TEST(HdfDisplay, BandsBeyondTheMemoryLeftAreRefused) {
  Harness h;
  const std::string aster = h.tempPath("AST_L1B_memory.hdf");
  writeSdFile(aster, {{SdDataSet::uint8, 1001, 1000, [](int, int) { return 9; }}});
  const std::string spot = h.tempPath("V0001_memory.HDF");
  writeSdFile(spot, {{SdDataSet::uint16, 50, 60, [](int r, int c) { return r + c; }}});
  // A machine with 4 KB left: neither band fits; with its own memory, each does.
  MemoryStatus nearlyFull;
  nearlyFull.availPhys = 4096;
  const MemoryStatus* const memories[] = {&nearlyFull, nullptr};
  for (const MemoryStatus* memory : memories) {
    SCOPED_TRACE(memory ? "4 KB left" : "the machine's memory");
    for (const std::string& path : {aster, spot}) {
      openAlone(h, path, 0);
      overrideMemoryStatus(memory);
      const bool clicked = h.click("DisplayOneFile");
      overrideMemoryStatus(nullptr);
      ASSERT_TRUE(clicked);
      EXPECT_EQ(h.messageShown("Failed to open HDF file."), memory != nullptr) << path;
      EXPECT_EQ(h.logContains("Not enough memory for the band."), memory != nullptr) << path;
      EXPECT_EQ(bandPicture()->Empty(), memory != nullptr) << path;
    }
    // The analyzers' read of an 8-bit band, decimated.
    HDF_FILE_CONTROLLER controller;
    int rows = 0, columns = 0;
    overrideMemoryStatus(memory);
    unsigned char** band = controller.readAsterBandByIndex(nullptr, aster, &rows, &columns);
    overrideMemoryStatus(nullptr);
    EXPECT_EQ(band == nullptr, memory != nullptr);
    if (band) AllocationManager().freeByteRows(band, rows);
  }
}

TEST(AsterDisplay, DescriptorChainOverlappingItselfIsRefused) {
  Harness h;
  // A valid group in the first block; after its samples a second block and
  // a third, each of three empty descriptors, the third `third` bytes after
  // the second's start: 42 right after it, 12 inside it (the MODIS
  // reproducer's shape, there with 65,535 descriptors a block).
  const std::vector<HdfElement> group = declaredBand(0, 1001, 1000, 8);
  const int64_t second = group.back().offset + group.back().length;
  for (const int64_t third : {42, 12}) {
    SCOPED_TRACE(third);
    std::vector<uint8_t> bytes = buildHdf(group);
    const auto putBlock = [&bytes](int64_t at, int64_t next) {
      bytes.resize(std::max<size_t>(bytes.size(), at + 6 + 3 * 12));
      std::vector<uint8_t> block = bigEndian16({3});
      const auto nextBytes = bigEndian32({next});
      block.insert(block.end(), nextBytes.begin(), nextBytes.end());
      for (int k = 0; k < 3; ++k) block.insert(block.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      std::copy(block.begin(), block.end(), bytes.begin() + at);
    };
    const auto firstNext = bigEndian32({second});
    std::copy(firstNext.begin(), firstNext.end(), bytes.begin() + 6);
    putBlock(second, second + third);
    putBlock(second + third, 0);
    const std::string path = h.tempPath("AST_L1B_chain.hdf");
    writeBytes(path, bytes);
    openAlone(h, path, 0);
    ASSERT_TRUE(h.click("DisplayOneFile"));
    const bool refused = third == 12;
    EXPECT_EQ(h.messageShown("Not an HDF file."), refused);
    EXPECT_EQ(h.messageShown("Failed to open HDF file."), refused);
    EXPECT_EQ(h.logContains("Generating ASTER image."), !refused);
  }
}

TEST(AsterDisplay, ChosenSwirBandIsStretchedIntoTheBandWindow) {
  Harness h;
  const std::string path = h.tempPath("AST_L1B_00305.hdf");
  writeSdFile(path, asterSets());
  h.onModal("Form49", [](TForm*) {
    Form49->bandBox->setText("ASTER L1B SWIR [4]");
    Form49->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));

  for (const char* line : {"ImageLength is:\t\t\t700", "ImageWidth is:\t\t\t800", "Data Length=16",
                           "Length Check\t\t\tOK", "Generating ASTER image."})
    EXPECT_TRUE(h.logContains(line)) << line;
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->PixelFormat(), pf8bit);
  ASSERT_EQ(picture->Width(), 800);
  ASSERT_EQ(picture->Height(), 700);
  const unsigned gray[] = {0, 0, 255, 127};
  EXPECT_EQ(grayMismatches(picture, [&](int, int c) { return gray[c % 4]; }), 0);
  EXPECT_EQ(MainWindow->bandSlot1Rows, 700);
  EXPECT_EQ(MainWindow->bandSlot1Columns, 800);
  EXPECT_TRUE(ImageForm->Visible());
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());

  // What a person sees: the window as on screen, kept in the build folder.
  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/aster-band-window.bmp"));
  const int menuHeight = shot.Height() - 500;
  for (int x : {0, 1, 2, 3, 401, 402})
    EXPECT_EQ(shot.pixel(x, menuHeight + 10), RGBColor(gray[x % 4], gray[x % 4], gray[x % 4])) << x;

  // The same data set as an independent reader sees it.
  const std::string xyz = runCommand("gdal_translate -q -of XYZ -srcwin 0 0 4 1 'HDF4_SDS:UNKNOWN:\"" +
                                     path + "\":8' /vsistdout/");
  EXPECT_NE(xyz.find("0.5 0.5 0"), std::string::npos) << xyz;
  EXPECT_NE(xyz.find("2.5 0.5 1100"), std::string::npos) << xyz;
}

TEST(AsterDisplay, SixthEntryReadsGroupFiveAndByIndexDecimates) {
  Harness h;
  const std::string path = h.tempPath("AST_L1B_index.hdf");
  writeSdFile(path, asterSets());
  h.onModal("Form49", [](TForm*) {
    Form49->bandBox->setText("ASTE L1B SWIR [5]");
    return mrOk;
  });
  HDF_FILE_CONTROLLER controller;
  int rows = 0, columns = 0;
  uint16_t** words = controller.readAsterL1bBand(path, &rows, &columns, true);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(controller.groupIndex, 5);
  EXPECT_EQ(rows, 3000);
  EXPECT_EQ(words[2999][599], (2999 + 1198) % 251);
  AllocationManager().freeUInt16Rows(words, rows);

  // Read by index, the 8-bit band comes back a third of its size, as said.
  controller.setGroupIndex(5);
  unsigned char** band = controller.readAsterBandByIndex(nullptr, path, &rows, &columns);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(rows, 1000);
  EXPECT_EQ(columns, 200);
  EXPECT_EQ(band[999][199], (2997 + 2 * 597) % 251);
  AllocationManager().freeByteRows(band, rows);

  // A 16-bit group by index is its 8-bit view at full size.
  controller.setGroupIndex(4);
  band = controller.readAsterBandByIndex(nullptr, path, &rows, &columns);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(rows, 700);
  EXPECT_EQ(band[5][3], 127);
  AllocationManager().freeByteRows(band, rows);

  // No sixth large set beyond group 5: no band.
  controller.setGroupIndex(6);
  EXPECT_EQ(controller.readAsterBandByIndex(nullptr, path, &rows, &columns), nullptr);
  EXPECT_EQ(rows, 0);
}

TEST(AsterDisplay, GroupsInALaterDescriptorBlockAreFound) {
  Harness h;
  // One group per block: a large 8-bit set holding its group number plus one.
  auto group = [](int index) {
    const int ref = index + 1;
    return std::vector<HdfElement>{
        {702, uint16_t(ref), std::vector<uint8_t>(1001 * 1000, uint8_t(ref))},
        {106, uint16_t(ref), numberTypeRecord(8)},
        {701, uint16_t(ref), dimensionRecord({1001, 1000}, ref)},
        {720, uint16_t(ref), groupRecord({{702, ref}, {106, ref}, {701, ref}})}};
  };
  const std::string path = h.tempPath("AST_L1B_blocks.hdf");
  writeBytes(path, buildHdfBlocks({group(0), group(1)}));
  for (int index : {1, 0}) {
    h.onModal("Form49", [index](TForm*) {
      Form49->bandBox->setText(TForm49::bandNames[index]);
      return mrOk;
    });
    h.messages.clear();
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({path}));
    ASSERT_TRUE(h.click("DisplayOneFile"));
    EXPECT_FALSE(h.messageShown("Failed to open HDF file.")) << index;
    TBitmap* picture = bandPicture();
    ASSERT_EQ(picture->Width(), 1000);
    ASSERT_EQ(picture->Height(), 1001);
    EXPECT_EQ(grayMismatches(picture, [&](int, int) { return unsigned(index + 1); }), 0) << index;
  }
}

TEST(AsterDisplay, LengthOneByteShortGivesNoBand) {
  Harness h;
  const std::string path = h.tempPath("AST_L1B_short.hdf");
  writeSdFile(path, asterSets());
  cutSdLength(path, 700 * 800 * 2);
  h.onModal("Form49", [](TForm*) {
    Form49->bandBox->setText("ASTER L1B SWIR [4]");
    return mrOk;
  });
  ASSERT_TRUE(h.open({path}));
  bandPicture()->setSize(0, 0);
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("\t\t\t\tLength Check Error"));
  EXPECT_NE(std::find(h.modalForms.begin(), h.modalForms.end(), "Form42"), h.modalForms.end());
  EXPECT_TRUE(h.exitCodes.empty());
  EXPECT_TRUE(h.messageShown("Failed to open HDF file."));
  EXPECT_TRUE(bandPicture()->Empty());
  EXPECT_FALSE(h.menuItem("GeoTiff1")->Enabled());
}

TEST(SpotDisplay, OnlyDataSetIsStretchedFromItsSmallestNonZeroValue) {
  Harness h;
  const std::string path = h.tempPath("V0001_20100101.HDF");
  writeSdFile(path, {{SdDataSet::uint16, 50, 60, [](int r, int c) { return r == 0 ? 0 : 10 + c; }}});
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("Generating SPOT image."));
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->Width(), 60);
  ASSERT_EQ(picture->Height(), 50);
  EXPECT_EQ(grayMismatches(picture, [](int r, int c) {
              return r == 0 ? 0u : unsigned(float(c) / 59.0f * 255.0f);
            }),
            0);
}

TEST(HdfDisplay, ProductIsTakenFromTheNameInTheTablesOrder) {
  Harness h;
  // Both names: ASTER wins, and this file has no ASTER group, so no band.
  const std::string both = h.tempPath("AST_L1B_0001_MOD09GA.hdf");
  writeSdFile(both, {{SdDataSet::uint16, 5, 6, [](int, int) { return 1; }}});
  h.onModal("Form49", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.open({both}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("Data for the target group:"));
  EXPECT_FALSE(h.logContains("Generating SPOT image."));
  EXPECT_TRUE(h.messageShown("Failed to open HDF file."));

  ASSERT_TRUE(h.click("Close1"));
  h.messages.clear();
  const std::string plain = h.tempPath("scene.hdf");
  writeBytes(plain, {0x0E, 0x03, 0x13, 0x01});
  ASSERT_TRUE(h.open({plain}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(
      h.messageShown("Apparently not an ASTER L1B, SPOT Vegitation or MODIS09 HDF format file"));
  EXPECT_FALSE(h.messageShown("Failed to open HDF file."));
}

TEST(HdfEightBitViews, StretchesOfBothFamilies) {
  HDF_FILE_CONTROLLER controller;
  AllocationManager manager;
  // 16-bit: all zero but one 5 gives max = min, so all zero.
  controller.bandArray16 = manager.allocateUInt16Rows(nullptr, 1, 3);
  controller.bandArray16[0][0] = 0, controller.bandArray16[0][1] = 5, controller.bandArray16[0][2] = 0;
  controller.dataWidth = 16;
  unsigned char** view = controller.asterArrayTo8Bit(nullptr, 1, 3);
  EXPECT_EQ(view[0][1], 0);
  manager.freeByteRows(view, 1);
  controller.dataWidth = 8;
  controller.bandArray16[0][1] = 0x1F5;
  view = controller.asterArrayTo8Bit(nullptr, 1, 3);
  EXPECT_EQ(view[0][1], 0xF5);
  manager.freeByteRows(view, 1);
  manager.freeUInt16Rows(controller.bandArray16, 1);

  int16_t** modis = manager.allocateInt16Rows(nullptr, 1, 4);
  const int16_t values[] = {-100, 0, 50, 8000};
  std::copy(values, values + 4, modis[0]);
  view = controller.modisArrayTo8Bit(modis, 1, 4);
  EXPECT_EQ(std::vector<int>(view[0], view[0] + 4), (std::vector<int>{0, 0, 4, 255}));
  manager.freeByteRows(view, 1);
  manager.freeInt16Rows(modis, 1);

  // Decimation keeps every third sample of whole thirds.
  unsigned char** band = manager.allocateByteRows(nullptr, 700, 830);
  for (int r = 0; r < 700; ++r)
    for (int c = 0; c < 830; ++c) band[r][c] = uint8_t(r * 7 + c);
  unsigned char** third = controller.decimateBy3(700, 830, band);
  EXPECT_EQ(third[232][275], uint8_t(696 * 7 + 825));
  manager.freeByteRows(third, 233);
}
