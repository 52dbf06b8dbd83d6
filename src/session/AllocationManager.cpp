/*
 * Allocates and frees image row arrays, flat buffers and solver tables, testing each size in
 * 64-bit arithmetic before requesting memory. Row arrays are built by allocateRows as one block,
 * and the typed members decide what its null result leads to: exit, exception, or the caller's old
 * table. A shared atomic counter follows the row arrays; flat buffers and solver tables are not
 * counted. releaseRows makes a short-lived manager, frees through it and clears both pointers.
 */
#include "session/AllocationManager.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <new>

#include "platform/MemoryHints.h"
#include "platform/SystemHooks.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

AllocationManager* allocationManager = nullptr;

namespace {

// Rows start on this boundary, so the samples after the table are aligned for every type.
constexpr size_t kRowAlignment = 16;

// Shared by all managers and sample types, so an array may be freed through a different manager
// from the one that allocated it. Relaxed order is enough, since no other data is published
// through the count.
std::atomic<int64_t> liveArrays{0};

// rows x columns + extra elements, or -1 when the size is refused.
int64_t checkedCount(int64_t rows, int64_t columns, int64_t extra = 0) {
  if (rows < 0 || columns < 0 || extra < 0) return -1;
  // Both factors come from int parameters, so the product cannot overflow int64_t before the
  // comparison: 50000 x 50000 gives 2500000000, which is above 2147483647 and returns -1.
  const int64_t count = rows * columns + extra;
  return count <= std::numeric_limits<int>::max() ? count : -1;
}

// One block: the row table, then the rows. Null when refused or out of memory.
template <class T>
T** allocateRows(int rows, int columns) {
  const int64_t count = checkedCount(rows, columns);
  if (count < 0) return nullptr;
  // Rounds the table up to a multiple of 16: with 8-byte pointers, 3 rows need 24 bytes, (24 + 15)
  // / 16 is 2, and the samples start at byte 32.
  const size_t tableBytes =
      (size_t(rows) * sizeof(T*) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  const size_t bytes = tableBytes + size_t(count) * sizeof(T);
  void* block = ::operator new(bytes, std::nothrow);
  if (!block) return nullptr;
  adviseHugePages(block, bytes);
  touchPagesOnAllCores(block, bytes);
  T** table = static_cast<T**>(block);
  T* samples = reinterpret_cast<T*>(static_cast<std::byte*>(block) + tableBytes);
  for (int r = 0; r < rows; ++r) table[r] = samples + size_t(r) * size_t(columns);
  liveArrays.fetch_add(1, std::memory_order_relaxed);
  return table;
}

template <class T>
T** allocateRowsOrThrow(int rows, int columns) {
  if (T** table = allocateRows<T>(rows, columns)) return table;
  throw std::bad_alloc();
}

// The rows live in the table's block, so the row count is not needed.
template <class T>
void freeRows(T** table, [[maybe_unused]] int rows) {
  // Null is accepted: the count stays as it is and operator delete does nothing.
  if (table) liveArrays.fetch_sub(1, std::memory_order_relaxed);
  ::operator delete(table);
}

template <class T>
T* allocateFlat(int rows, int columns, int extra) {
  const int64_t count = checkedCount(rows, columns, extra);
  // bad_array_new_length derives from bad_alloc, so one catch of std::bad_alloc covers both a
  // refused size and exhausted memory.
  if (count < 0) throw std::bad_array_new_length();
  // This comes from new[], so it must go back through delete[] in freeBuffer; the row and system
  // tables need plain operator delete instead.
  T* block = new T[size_t(count)];
  adviseHugePages(block, size_t(count) * sizeof(T));
  touchPagesOnAllCores(block, size_t(count) * sizeof(T));
  return block;
}

// A table of rows x columns + extra row pointers followed by its entries in
// one block: row 0 at the first entry, the others null until the solver
// fills them, so that freeing a half-built table is safe.
template <class T>
T** allocateSystemTable(int rows, int columns, int extra, int64_t entries) {
  const int64_t count = checkedCount(rows, columns, extra);
  // The entry total has its own wider limit, five times the int maximum. The factor is widened
  // first because that product does not fit an int.
  if (count < 0 || entries < 0 || entries > int64_t(5) * std::numeric_limits<int>::max())
    throw std::bad_array_new_length();
  const size_t tableBytes =
      (size_t(count) * sizeof(T*) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  const size_t bytes = tableBytes + size_t(entries) * sizeof(T);
  void* block = ::operator new(bytes);
  adviseHugePages(block, bytes);
  touchPagesOnAllCores(block, bytes);
  T** table = static_cast<T**>(block);
  std::fill_n(table, size_t(count), nullptr);
  if (count > 0) table[0] = reinterpret_cast<T*>(static_cast<std::byte*>(block) + tableBytes);
  return table;
}

}  // namespace

unsigned char** AllocationManager::allocateByteRows(unsigned char**, int rows, int columns) {
  if (unsigned char** table = allocateRows<unsigned char>(rows, columns)) return table;
  ShowMessage(
      "Problem allocating memory resources. The program cannot progress further so shutting "
      "down.");
  // A failure must not look like a clean end to whoever started the program.
  exitProcess(1);
}

uint16_t** AllocationManager::allocateUInt16Rows(uint16_t**, int rows, int columns) {
  return allocateRowsOrThrow<uint16_t>(rows, columns);
}

int16_t** AllocationManager::allocateInt16Rows(int16_t**, int rows, int columns) {
  return allocateRowsOrThrow<int16_t>(rows, columns);
}

int32_t** AllocationManager::allocateInt32Rows(int32_t**, int rows, int columns) {
  return allocateRowsOrThrow<int32_t>(rows, columns);
}

float** AllocationManager::allocateFloatRowsWithProgress(float**, int rows, int columns) {
  float** table = allocateRowsOrThrow<float>(rows, columns);
  Feedback& shown = feedback();
  shown.startProgress(rows);
  // The caller has not received the table yet, so a throw from the progress calls would lose the
  // block; the bar is hidden and the array freed before the exception goes on.
  try {
    for (int r = 0; r < rows; ++r) {
      shown.stepProgress();
      shown.pump();
    }
  } catch (...) {
    shown.setProgressShown(false);
    freeRows(table, rows);
    throw;
  }
  shown.setProgressShown(false);
  return table;
}

// A caller detects failure by comparing the result with previous, not by testing for null. On
// success previous is neither freed nor copied, so the caller still has to release it.
double** AllocationManager::allocateDoubleRows(double** previous, int rows, int columns) {
  if (double** table = allocateRows<double>(rows, columns)) return table;
  ShowMessage("Processing error.  Memory resources may have been exceeded.");
  return previous;
}

int64_t AllocationManager::liveRowArrays() { return liveArrays.load(std::memory_order_relaxed); }

void AllocationManager::freeByteRows(unsigned char** array, int rows) { freeRows(array, rows); }
void AllocationManager::freeUInt16Rows(uint16_t** array, int rows) { freeRows(array, rows); }
void AllocationManager::freeInt16Rows(int16_t** array, int rows) { freeRows(array, rows); }
void AllocationManager::freeInt32Rows(int32_t** array, int rows) { freeRows(array, rows); }
void AllocationManager::freeFloatRows(float** array, int rows) { freeRows(array, rows); }
void AllocationManager::freeDoubleRows(double** array, int rows) { freeRows(array, rows); }

float* AllocationManager::allocateFloatBuffer(float*, int count) {
  return allocateFlat<float>(count, 1, 0);
}

int32_t* AllocationManager::allocateIntMatrixBuffer(int32_t*, int rows, int columns) {
  return allocateFlat<int32_t>(rows, columns, 0);
}

// If the allocation throws, the assignment is not reached and the kept pointer keeps its earlier
// value.
void AllocationManager::allocateWordBufferA(int rows, int columns, int extra, int64_t entries) {
  wordBufferA_ = allocateSystemTable<int32_t>(rows, columns, extra, entries);
}

void AllocationManager::allocateWordBufferB(int rows, int columns, int extra, int64_t entries) {
  wordBufferB_ = allocateSystemTable<int8_t>(rows, columns, extra, entries);
}

int8_t* AllocationManager::allocateByteBuffer(int rows, int columns, int extra) {
  byteBuffer_ = allocateFlat<int8_t>(rows, columns, extra);
  return byteBuffer_;
}

namespace {

template <class T>
void releaseThrough(T**& rows, int count, AllocationManager*& holder,
                    void (AllocationManager::*release)(T**, int)) {
  holder = new AllocationManager;
  (holder->*release)(rows, count);
  // The class has no destructor of its own, so deleting the manager frees no buffers.
  delete holder;
  holder = nullptr;
  rows = nullptr;
}

}  // namespace

void releaseRows(unsigned char**& rows, int count, AllocationManager*& holder) {
  releaseThrough(rows, count, holder, &AllocationManager::freeByteRows);
}

void releaseRows(uint16_t**& rows, int count, AllocationManager*& holder) {
  releaseThrough(rows, count, holder, &AllocationManager::freeUInt16Rows);
}

void releaseRows(float**& rows, int count, AllocationManager*& holder) {
  releaseThrough(rows, count, holder, &AllocationManager::freeFloatRows);
}
