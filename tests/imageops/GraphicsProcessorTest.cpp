// The object itself: its start state, extremes, float scaling and the float
// band file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "imageops/GraphicsProcessor.h"
#include "platform/TempFolder.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// Gives the methods the row-pointer form they take while vectors own the samples, so a test has
// nothing to free. The pointers aim into values: resizing a row would leave them dangling, and a
// copied Rows would still point at the original's samples.
template <class T>
struct Rows {
  explicit Rows(std::vector<std::vector<T>> values) : values(std::move(values)) {
    // The parameter has the member's name and is already moved from, so the loop must go through
    // this->values.
    for (auto& row : this->values) pointers.push_back(row.data());
  }
  Rows(std::initializer_list<std::vector<T>> values) : Rows(std::vector<std::vector<T>>(values)) {}
  T** data() { return pointers.data(); }
  int rows() const { return int(values.size()); }
  int columns() const { return values.empty() ? 0 : int(values[0].size()); }
  std::vector<std::vector<T>> values;
  std::vector<T*> pointers;
};

}  // namespace

// Checks the state straight after construction: each ask flag is 1 and neither stream is open. The
// two setters then store just what they are given.
TEST(GraphicsProcessor, StartsAskingForEveryWorldView2Band) {
  graphicsProcessor processor;
  for (uint8_t ask : processor.worldView2AskBand) EXPECT_EQ(ask, 1);
  EXPECT_FALSE(processor.binStream.isOpen());
  EXPECT_FALSE(processor.secondStream.is_open());
  processor.setRegressionSamplingStep(7);
  processor.setRegressionEnabled(1);
  EXPECT_EQ(processor.regressionSamplingStep, 7);
  EXPECT_EQ(processor.regressionEnabled, 1);
}

TEST(Extremes, EightAndSixteenBit) {
  graphicsProcessor p;
  Rows<unsigned char> bytes({{3, 200, 17}, {0, 44, 199}});
  EXPECT_EQ(p.maxValue8(bytes.data(), 2, 3), 200);
  EXPECT_EQ(p.minValue8(bytes.data(), 2, 3), 0);
  Rows<unsigned char> white({{255, 255}, {255, 255}});
  // With nothing below 255 the minimum must still come out as 255; the same holds for 65535 in the
  // 16-bit case.
  EXPECT_EQ(p.minValue8(white.data(), 2, 2), 255);
  Rows<uint16_t> words{{65535, 65535}, {65535, 65535}};
  EXPECT_EQ(p.minValue16(words.data(), 2, 2), 65535);
  EXPECT_EQ(p.maxValue16(words.data(), 2, 2), 65535);
  Rows<uint16_t> mixed{{12, 4000}, {9, 60000}};
  EXPECT_EQ(p.minValue16(mixed.data(), 2, 2), 9);
  EXPECT_EQ(p.maxValue16(mixed.data(), 2, 2), 60000);
}

// Zero is not handled alike everywhere. The integer minimum skips it, but the integer maximum
// counts it; both float searches skip it, and the float minimum skips negatives too. When no
// sample counts, the start value of 1000000 or -1000000 comes back.
TEST(Extremes, IntAndFloatSkipNoData) {
  graphicsProcessor p;
  Rows<int32_t> zeros{{0, 0}, {0, 0}};
  EXPECT_EQ(p.minValueInt(zeros.data(), 2, 2), 1000000);
  EXPECT_EQ(p.maxValueInt(zeros.data(), 2, 2), 0);
  Rows<int32_t> ints{{0, -5, 7}, {-2000000, 3, 0}};
  // Negative integers do count for the minimum, even below -1000000.
  EXPECT_EQ(p.minValueInt(ints.data(), 2, 3), -2000000);
  EXPECT_EQ(p.maxValueInt(ints.data(), 2, 3), 7);
  Rows<int32_t> veryLow{{-3000000}};
  // The maximum search starts at -1000000, so a band lying wholly below that returns the start
  // value and not its own -3000000.
  EXPECT_EQ(p.maxValueInt(veryLow.data(), 1, 1), -1000000);

  Rows<float> floatZeros{{0, 0}};
  EXPECT_EQ(p.maxValueFloat(floatZeros.data(), 1, 2), -1000000.0f);
  Rows<float> negatives{{-1.5f, -2.0f}};
  EXPECT_EQ(p.minValueFloat(negatives.data(), 1, 2), 1000000.0f);
  EXPECT_EQ(p.maxValueFloat(negatives.data(), 1, 2), -1.5f);
  Rows<float> floats{{0, 0.25f, -4}, {9.5f, 0, 0.125f}};
  // Neither -4 nor 0 is taken; the smallest positive sample is 0.125.
  EXPECT_EQ(p.minValueFloat(floats.data(), 2, 3), 0.125f);
  EXPECT_EQ(p.maxValueFloat(floats.data(), 2, 3), 9.5f);
}

TEST(Extremes, EmptyBandGivesTheStartValues) {
  graphicsProcessor p;
  // With 0 rows the null pointer must not be read. The caller gets the start value, which for an
  // empty band is not a real sample.
  EXPECT_EQ(p.maxValue8(nullptr, 0, 0), 0);
  EXPECT_EQ(p.minValue8(nullptr, 0, 0), 255);
  EXPECT_EQ(p.minValue16(nullptr, 0, 5), 65535);
  EXPECT_EQ(p.maxValueInt(nullptr, 0, 0), -1000000);
  EXPECT_EQ(p.minValueInt(nullptr, 0, 0), 1000000);
  EXPECT_EQ(p.minValueFloat(nullptr, 0, 0), 1000000.0f);
}

TEST(ScaleFloatByFactor, TypesOneToFiveScaleOthersDoNot) {
  const std::vector<std::vector<float>> start = {{1.5f, -3.0f, 1e6f}, {0.1f, 65536.0f, 7.0f}};
  // These types lie just outside 1 to 5 and further off; the band must keep its values even with a
  // factor of 2.
  for (int type : {0, 6, -1}) {
    Rows<float> band(start);
    graphicsProcessor().scaleFloatByFactor(band.data(), 2, 3, type, 2.0f);
    EXPECT_EQ(band.values, start) << type;
  }
  for (int type = 1; type <= 5; ++type) {
    Rows<float> same(start);
    // Scaling is value x factor / 65536, so a factor of 65536 must return each sample unchanged.
    graphicsProcessor().scaleFloatByFactor(same.data(), 2, 3, type, 65536.0f);
    EXPECT_EQ(same.values, start) << type;
    Rows<float> scaled(start);
    graphicsProcessor processor;
    // The scaling works in place and returns the band it was given.
    EXPECT_EQ(processor.scaleFloatByFactor(scaled.data(), 2, 3, type, 3.3f), scaled.data());
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(scaled.values[r][c], float((long double)3.3f * start[r][c] / 65536));
  }
}

TEST(FloatBandFile, SizeHeaderThenRows) {
  TempFolder folder;
  const std::string path = folder / "band.bin";
  const float rows[2][3] = {{1.0f, -2.5f, 0.0f}, {3.25f, 1e-5f, 65535.0f}};
  {
    graphicsProcessor processor;
    ASSERT_TRUE(processor.beginFloatBandFile(path, 2, 3));
    for (const auto& row : rows) processor.writeFloatBandRow(row, 3);
    // The file is ended before it is read back, so that no buffered samples are missing from it.
    processor.endFloatBandFile();
  }
  const std::vector<unsigned char> bytes = readBytes(path);
  // Two 4-byte sizes and 2 x 3 samples of 4 bytes: 8 + 24 = 32.
  ASSERT_EQ(bytes.size(), 32u);
  // Rows come first, then columns, each with its low byte first.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
            (std::vector<unsigned char>{2, 0, 0, 0, 3, 0, 0, 0}));
  float samples[6];
  // The samples start after the 8-byte header and follow row by row, so index 1 is row 0, column 1
  // and index 5 is row 1, column 2.
  std::memcpy(samples, bytes.data() + 8, 24);
  EXPECT_EQ(samples[1], -2.5f);
  EXPECT_EQ(samples[5], 65535.0f);
  // IEEE 754 single precision, little-endian: 1.0 is 00 00 80 3F.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 8, bytes.begin() + 12),
            (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F}));
}

TEST(FloatBandFile, ObjectDeletedWithTheFileOpenLeavesItComplete) {
  TempFolder folder;
  const std::string path = folder / "open.bin";
  const float row[4] = {1, 2, 3, 4};
  // Created with new so that the test decides when the destructor runs; endFloatBandFile is left
  // out on purpose. The destructor has to bring the header and row to disk: 8 + 4 x 4 = 24 bytes.
  auto* processor = new graphicsProcessor;
  ASSERT_TRUE(processor->beginFloatBandFile(path, 1, 4));
  processor->writeFloatBandRow(row, 4);
  delete processor;
  EXPECT_EQ(readBytes(path).size(), 24u);
}

TEST(FloatBandFile, UnopenableFileIsReportedAndNothingIsWritten) {
  Harness harness;
  // The folder is never created, so opening the file fails.
  const std::string path = harness.tempPath("missing-folder/band.bin");
  const float row[2] = {1, 2};
  graphicsProcessor processor;
  EXPECT_FALSE(processor.beginFloatBandFile(path, 1, 2));
  // A caller may go on after a failed open: writing a row and ending the file must do nothing, and
  // the path must still not exist.
  processor.writeFloatBandRow(row, 2);
  processor.endFloatBandFile();
  EXPECT_TRUE(harness.logContains("could not open output file"));
  ASSERT_FALSE(harness.messages.empty());
  EXPECT_EQ(harness.messages.back().text,
            "Output file could not be opened.  Check to see of another application is using it.");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WriteInt32, LittleEndianBytes) {
  TempFolder folder;
  const std::string path = folder / "int.bin";
  graphicsProcessor processor;
  ASSERT_TRUE(processor.binStream.open(path));
  processor.writeInt32(0x01020304);
  // A negative number is stored in two's complement, so -2 is FE FF FF FF with the low byte first.
  processor.writeInt32(-2);
  // The stream is finished before the file is read, and its result is checked so that a failed
  // write is not taken for a wrong byte order.
  ASSERT_TRUE(processor.binStream.finish());
  EXPECT_EQ(readBytes(path),
            (std::vector<unsigned char>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
}
