#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <vector>

#include "TempFolder.h"

// Reads at offsets never go past the end of the file, and rows lying one
// after another fill their own buffers, the last only as far as the file goes.
TEST(ReadOnlyFile, ReadsAtOffsetsWithinTheFile) {
  TempFolder folder;
  std::vector<uint8_t> bytes(100);
  std::iota(bytes.begin(), bytes.end(), uint8_t(0));
  std::ofstream(folder / "data.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  ReadOnlyFile file;
  EXPECT_FALSE(file.open(folder / "missing.bin"));
  EXPECT_FALSE(file.open(folder.path()));  // a folder is not read
  ASSERT_TRUE(file.open(folder / "data.bin"));
  EXPECT_EQ(file.size(), 100);
  EXPECT_EQ(file.path(), folder / "data.bin");

  uint8_t out[8] = {};
  EXPECT_EQ(file.readAt(95, out, 8), 5);
  EXPECT_EQ(out[0], 95);
  EXPECT_EQ(out[4], 99);
  EXPECT_EQ(file.readAt(100, out, 8), 0);
  EXPECT_EQ(file.readAt(-1, out, 8), 0);

  std::vector<std::vector<uint8_t>> rows(4, std::vector<uint8_t>(30, 0xEE));
  unsigned char* pointers[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
  EXPECT_EQ(file.readRowsAt(10, pointers, 4, 30), 90);
  EXPECT_EQ(rows[1][0], 40);
  EXPECT_EQ(rows[2][29], 99);
  EXPECT_EQ(rows[3][0], 0xEE);

  // The mapped view is the whole file, made once.
  const std::span<const unsigned char> view = file.mapped();
  ASSERT_EQ(view.size(), 100u);
  EXPECT_EQ(view[42], 42);
  EXPECT_EQ(file.mapped().data(), view.data());

  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.readAt(0, out, 8), 0);
  EXPECT_TRUE(file.mapped().empty());
  std::ofstream(folder / "empty.bin");
  ASSERT_TRUE(file.open(folder / "empty.bin"));
  EXPECT_TRUE(file.mapped().empty());
}
