#pragma once
#include <cstdint>

// Band arrays: a table of `rows` row pointers, row r holding `columns`
// samples, contents not initialised. Each array is one block (the table, then
// its rows one after another), so it is freed whole by the freer of its type,
// never row by row; the row count is passed to the freers all the same.
//
// Sizes are checked before anything is allocated: rows and columns must not
// be negative, and rows x columns must fit an int (the pixel index type of
// the whole program). A refused size fails as a failed allocation does.
class AllocationManager {
 public:
  // The first argument of the row allocators is the caller's previous table;
  // only allocateDoubleRows uses it.

  // A failure shows a message and ends the process.
  unsigned char** allocateByteRows(unsigned char** previous, int rows, int columns);
  // These throw std::bad_alloc on failure.
  uint16_t** allocateUInt16Rows(uint16_t** previous, int rows, int columns);
  int16_t** allocateInt16Rows(int16_t** previous, int rows, int columns);
  int32_t** allocateInt32Rows(int32_t** previous, int rows, int columns);
  // Shows the main window's progress bar from 0 to rows, one step and one
  // message pump per row, and hides it again.
  float** allocateFloatRowsWithProgress(float** previous, int rows, int columns);
  // A failure shows a message and returns previous.
  double** allocateDoubleRows(double** previous, int rows, int columns);

  // Band arrays of every type allocated above and not yet freed: what a
  // command leaves behind shows here.
  static int64_t liveRowArrays();

  void freeByteRows(unsigned char** array, int rows);
  void freeUInt16Rows(uint16_t** array, int rows);
  void freeInt16Rows(int16_t** array, int rows);
  void freeInt32Rows(int32_t** array, int rows);
  void freeFloatRows(float** array, int rows);
  void freeDoubleRows(double** array, int rows);

  // Flat blocks, freed with freeBuffer; they throw std::bad_alloc on failure.
  float* allocateFloatBuffer(float* previous, int count);
  int32_t* allocateIntMatrixBuffer(int32_t* previous, int rows, int columns);

  // The sparse solver's equation tables of rows x columns + extra equations
  // holding `entries` entries in all: word buffer A holds the index rows,
  // word buffer B the coefficient rows, the byte buffer the entry counts.
  // Each word buffer is one block, the row table and then the entries: row 0
  // points at the first entry and the other rows are null until the solver
  // points them further into the block. A new allocation replaces the kept
  // pointer without freeing the old block: the solver frees each with
  // freeSystemRows or freeBuffer.
  void allocateWordBufferA(int rows, int columns, int extra, int64_t entries);
  void allocateWordBufferB(int rows, int columns, int extra, int64_t entries);
  int8_t* allocateByteBuffer(int rows, int columns, int extra);
  int32_t** getWordBufferA() const { return wordBufferA_; }
  int8_t** getWordBufferB() const { return wordBufferB_; }
  int8_t* getByteBuffer() const { return byteBuffer_; }

  // A word buffer, entries and all.
  template <class T>
  void freeSystemRows(T** table) {
    ::operator delete(table);
  }
  template <class T>
  void freeBuffer(T* buffer) {
    delete[] buffer;
  }

 private:
  int32_t** wordBufferA_ = nullptr;
  int8_t** wordBufferB_ = nullptr;
  int8_t* byteBuffer_ = nullptr;
};

// The manager of the call in progress: created just before one allocate or
// free call and deleted right after.
extern AllocationManager* allocationManager;

// Frees a band array through a manager made for this one call, kept in
// `holder` while it works, and clears the caller's pointer so that nothing
// frees it twice.
void releaseRows(unsigned char**& rows, int count, AllocationManager*& holder = allocationManager);
void releaseRows(uint16_t**& rows, int count, AllocationManager*& holder = allocationManager);
void releaseRows(float**& rows, int count, AllocationManager*& holder = allocationManager);
