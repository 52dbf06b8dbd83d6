/*
 * Checks how band arrays and solver buffers are allocated, filled, refused and freed. The
 * row-table tests go through two helpers that put a new manager in the global allocationManager
 * for one call and delete it afterwards, while the solver and flat buffer tests keep one local
 * manager throughout. Failure takes three forms: byte rows show a message and end the program,
 * double rows show a message and hand back the previous table, and the other types throw
 * std::bad_alloc. The harness records messages and exit codes, so tests assert on what was shown
 * as well as on what was returned.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <string>

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "platform/SystemHooks.h"
#include "support/Harness.h"

namespace {

const char* const kFatalText =
    "Problem allocating memory resources. The program cannot progress further so shutting down.";
// Compared whole, so the two spaces after the first sentence count.
const char* const kDoubleText = "Processing error.  Memory resources may have been exceeded.";

// The allocator and freer of each element type.
template <class T>
struct Rows;
// The primary template has no body, so an element type without a specialization fails to compile.
template <>
struct Rows<unsigned char> {
  static constexpr auto allocate = &AllocationManager::allocateByteRows;
  static constexpr auto release = &AllocationManager::freeByteRows;
};
template <>
struct Rows<uint16_t> {
  static constexpr auto allocate = &AllocationManager::allocateUInt16Rows;
  static constexpr auto release = &AllocationManager::freeUInt16Rows;
};
template <>
struct Rows<int16_t> {
  static constexpr auto allocate = &AllocationManager::allocateInt16Rows;
  static constexpr auto release = &AllocationManager::freeInt16Rows;
};
template <>
struct Rows<int32_t> {
  static constexpr auto allocate = &AllocationManager::allocateInt32Rows;
  static constexpr auto release = &AllocationManager::freeInt32Rows;
};
template <>
struct Rows<float> {
  // The float allocator drives MainWindow's progress bar, so float tests need the main window to
  // exist.
  static constexpr auto allocate = &AllocationManager::allocateFloatRowsWithProgress;
  static constexpr auto release = &AllocationManager::freeFloatRows;
};
template <>
struct Rows<double> {
  static constexpr auto allocate = &AllocationManager::allocateDoubleRows;
  static constexpr auto release = &AllocationManager::freeDoubleRows;
};

// Allocates and frees as the program does: one short-lived manager per call.
template <class T>
T** allocate(int rows, int columns, T** previous = nullptr) {
  allocationManager = new AllocationManager;
  T** table = nullptr;
  // Some failure paths throw, so the manager is deleted here too before the exception goes on to
  // the test.
  try {
    table = (allocationManager->*Rows<T>::allocate)(previous, rows, columns);
  } catch (...) {
    delete allocationManager;
    throw;
  }
  delete allocationManager;
  return table;
}

template <class T>
void release(T** table, int rows) {
  allocationManager = new AllocationManager;
  (allocationManager->*Rows<T>::release)(table, rows);
  delete allocationManager;
}

struct Size {
  int rows, columns;
};

// Sizes whose sample count does not fit an int; the first wraps to a small
// number in 32-bit arithmetic.
const Size kRefusedSizes[] = {{65536, 65537}, {46341, 46341}, {-1, 5}, {5, -1}};

class AllocationManagerTest : public ::testing::Test {
 protected:
  // Only what the allocations show counts, not the start-up hint.
  AllocationManagerTest() { harness.messages.clear(); }
  // Built before the constructor body runs, which is why the body can clear the messages its start
  // left. Each test gets a new one.
  Harness harness;
};

template <class T>
class BandArrayTest : public AllocationManagerTest {};
using ElementTypes = ::testing::Types<unsigned char, uint16_t, int16_t, int32_t, float, double>;
TYPED_TEST_SUITE(BandArrayTest, ElementTypes);

TYPED_TEST(BandArrayTest, EverySampleHasItsOwnPlace) {
  using T = TypeParam;
  // The sizes with no rows or no columns must still give a non-null table that can be freed.
  for (const Size size : {Size{3, 5}, Size{1, 1}, Size{1000, 3}, Size{4, 0}, Size{0, 7}, Size{0, 0}}) {
    T** table = allocate<T>(size.rows, size.columns);
    ASSERT_NE(table, nullptr);
    // Overlapping rows would overwrite earlier values with different ones.
    auto expected = [&](int r, int c) { return T((r * size.columns + c) % 100 + 1); };
    // Values run from 1 to 100, which fit every element type and are never zero. With 3 rows of 5,
    // row 0 ends in 5 and row 1 starts with 6, so a shared sample shows.
    for (int r = 0; r < size.rows; ++r)
      for (int c = 0; c < size.columns; ++c) table[r][c] = expected(r, c);
    for (int r = 0; r < size.rows; ++r)
      for (int c = 0; c < size.columns; ++c) ASSERT_EQ(table[r][c], expected(r, c)) << r << "," << c;
    release(table, size.rows);
  }
  // The base class depends on the type parameter, so harness is found only through this.
  EXPECT_TRUE(this->harness.messages.empty());
}

TEST_F(AllocationManagerTest, RefusedSizesOfThrowingTypesRaiseOutOfMemory) {
  // 65536 * 65537 is 4295032832, which wraps to 65536 in 32 bits; 46341 squared is 2147488281,
  // 4634 above the largest int.
  for (const Size size : kRefusedSizes) {
    EXPECT_THROW(allocate<uint16_t>(size.rows, size.columns), std::bad_alloc);
    EXPECT_THROW(allocate<int16_t>(size.rows, size.columns), std::bad_alloc);
    EXPECT_THROW(allocate<int32_t>(size.rows, size.columns), std::bad_alloc);
    EXPECT_THROW(allocate<float>(size.rows, size.columns), std::bad_alloc);
  }
  EXPECT_TRUE(harness.messages.empty());
  EXPECT_TRUE(harness.exitCodes.empty());
}

TEST_F(AllocationManagerTest, ARefusedDoubleSizeShowsTheMessageAndGivesBackThePrevious) {
  // Only the address of this table is compared: a refusal must return the very pointer passed in,
  // not null.
  double sentinel = 0;
  double* previousRows[] = {&sentinel};
  for (const Size size : kRefusedSizes)
    EXPECT_EQ(allocate<double>(size.rows, size.columns, previousRows), previousRows);
  ASSERT_EQ(harness.messages.size(), std::size(kRefusedSizes));
  for (const auto& message : harness.messages) EXPECT_EQ(message.text, kDoubleText);
  EXPECT_TRUE(harness.exitCodes.empty());
}

TEST_F(AllocationManagerTest, ARefusedByteSizeEndsTheProgramWithAFailureCode) {
  for (const Size size : kRefusedSizes) {
    // Cleared for each size, so the counts of one below hold per refusal and not for the whole
    // loop.
    harness.messages.clear();
    harness.exitCodes.clear();
    EXPECT_THROW(allocate<unsigned char>(size.rows, size.columns), ProcessExitRequested);
    ASSERT_EQ(harness.messages.size(), 1u);
    EXPECT_EQ(harness.messages[0].text, kFatalText);
    ASSERT_EQ(harness.exitCodes.size(), 1u);
    EXPECT_NE(harness.exitCodes[0], 0);
  }
}

// The process's address space, capped a little above what it uses now, so
// that a large allocation really fails.
class AddressSpaceCap {
 public:
  AddressSpaceCap() {
    getrlimit(RLIMIT_AS, &old_);
    rlimit capped = old_;
    // The margin is 268435456 bytes. Only the soft limit is lowered, because an unprivileged
    // process could not raise a lowered hard limit again.
    capped.rlim_cur = vmSize() + (uint64_t(256) << 20);
    setrlimit(RLIMIT_AS, &capped);
  }
  ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &old_); }

 private:
  // Linux reports this line in kB, so it is scaled to bytes. The text after the 7 characters of
  // the label is parsed by stoull, which skips leading blanks and stops at the unit.
  static uint64_t vmSize() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
  }
  rlimit old_{};
};

TEST_F(AllocationManagerTest, RealOutOfMemoryTakesEachTypesFailurePath) {
  double** previous = nullptr;
  {
    // These sample counts, 400 million and 900 million, fit an int, so the size check lets them
    // through and the allocation itself fails: even the byte table needs 900 MB against a margin
    // of 256 MB. The limit is lifted at the end of the block, before the results are examined.
    AddressSpaceCap cap;
    EXPECT_THROW(allocate<int32_t>(20000, 20000), std::bad_alloc);
    EXPECT_EQ(allocate<double>(20000, 20000, previous), previous);
    EXPECT_THROW(allocate<unsigned char>(30000, 30000), ProcessExitRequested);
  }
  // The int32 failure adds no message, so the double text comes first and the byte text second.
  ASSERT_EQ(harness.messages.size(), 2u);
  EXPECT_EQ(harness.messages[0].text, kDoubleText);
  EXPECT_EQ(harness.messages[1].text, kFatalText);
  ASSERT_EQ(harness.exitCodes.size(), 1u);
  EXPECT_NE(harness.exitCodes[0], 0);
}

TEST_F(AllocationManagerTest, FloatProgressRunsOverTheRowsAndIsHiddenAfterwards) {
  TProgressBar* bar = MainWindow->ProgressBar1;
  for (const int rows : {0, 1, 250}) {
    // Shown first, so that finding it hidden afterwards proves the allocation hid it.
    bar->Show();
    float** table = allocate<float>(rows, 4);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), rows);
    EXPECT_EQ(bar->Position(), rows);
    EXPECT_FALSE(bar->Visible()) << rows;
    release(table, rows);
  }
  bar->Show();
  EXPECT_THROW(allocate<float>(65536, 65537), std::bad_alloc);
  EXPECT_TRUE(bar->Visible());  // a refused size never reaches the bar
}

TEST_F(AllocationManagerTest, SolverTablesHoldTheirEntriesAndStartWithOnlyRowZero) {
  AllocationManager manager;
  manager.allocateWordBufferA(3, 4, 2, 40);
  manager.allocateWordBufferB(3, 4, 2, 40);
  int8_t* counts = manager.allocateByteBuffer(3, 4, 2);
  EXPECT_EQ(counts, manager.getByteBuffer());
  int32_t** indices = manager.getWordBufferA();
  int8_t** coefficients = manager.getWordBufferB();
  ASSERT_NE(indices[0], nullptr);
  ASSERT_NE(coefficients[0], nullptr);
  // The table has 3 * 4 + 2 = 14 rows, and only row 0 points at storage.
  for (int e = 1; e < 14; ++e) {
    EXPECT_EQ(indices[e], nullptr);
    EXPECT_EQ(coefficients[e], nullptr);
  }
  // Every entry is writable, past the table of 14 rows.
  for (int e = 0; e < 40; ++e) {
    indices[0][e] = e;
    coefficients[0][e] = int8_t(-e);
  }
  // The entries start at or after the end of the 14 row pointers, so filling them cannot overwrite
  // the table.
  EXPECT_GE(reinterpret_cast<char*>(indices[0]), reinterpret_cast<char*>(indices + 14));
  manager.freeSystemRows(indices);
  manager.freeSystemRows(coefficients);
  manager.freeBuffer(counts);
}

TEST_F(AllocationManagerTest, FlatBuffersRefuseSizesBeyondAnInt) {
  AllocationManager manager;
  manager.allocateWordBufferA(2, 2, 0, 4);
  int32_t** kept = manager.getWordBufferA();
  // 65536 * 65536 + 1 would wrap to 1 in 32 bits.
  EXPECT_THROW(manager.allocateWordBufferA(65536, 65536, 1, 4), std::bad_alloc);
  EXPECT_THROW(manager.allocateWordBufferA(2, 2, 0, -1), std::bad_alloc);
  // The total, 2 * 2 - 1 = 3, is positive, so the negative term must be refused on its own
  // account.
  EXPECT_THROW(manager.allocateByteBuffer(2, 2, -1), std::bad_alloc);
  EXPECT_THROW(manager.allocateIntMatrixBuffer(nullptr, 65536, 65537), std::bad_alloc);
  EXPECT_THROW(manager.allocateFloatBuffer(nullptr, -1), std::bad_alloc);
  // A refused call leaves the earlier table in place, still held by the manager.
  EXPECT_EQ(manager.getWordBufferA(), kept);
  manager.freeSystemRows(kept);

  float* values = manager.allocateFloatBuffer(nullptr, 5);
  int32_t* matrix = manager.allocateIntMatrixBuffer(nullptr, 3, 4);
  for (int i = 0; i < 5; ++i) values[i] = float(i);
  for (int i = 0; i < 12; ++i) matrix[i] = i;
  // The last elements are 4 and 11, so the sum of 15 shows both ends kept their values.
  EXPECT_EQ(values[4] + float(matrix[11]), 15.0f);
  manager.freeBuffer(values);
  manager.freeBuffer(matrix);
}

}  // namespace
