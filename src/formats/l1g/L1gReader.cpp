/*
 * Moves headerless 8-bit band files into rows the caller has allocated, or into a scratch file,
 * and compares file sizes. Rows are filled in one of two ways: readWholeFile loads fileBuffer and
 * a later copyBufferToRows spreads it over the rows and frees it, while readRows and readCharRows
 * go straight from disk through readAllRows. Both ways put 0 where a file runs short. A file that
 * cannot be opened is reported as a line in the log.
 */
#include "formats/l1g/L1gReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include "platform/ReadOnlyFile.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"

L1G_READER* l1gReader = nullptr;

namespace {

const char* const kUnableToOpen = "Unable to open file";
const char* const kScratchName = "band80ScratchFile.bin";

void startRowProgress(int rowCount) {
  Feedback& f = feedback();
  f.setProgressRange(rowCount);
  f.setProgressShown(true);
  f.log("  ");
  f.setProgressPosition(0);
  f.log("Reading L1G file data.");
}

void stepRow() {
  feedback().stepProgress();
  feedback().pump();
}

// Row r of the file into row; what the file does not hold is 0.
template <class Byte>
void readRow(ReadOnlyFile& file, int64_t row, int columns, Byte* into) {
  // The row number is 64-bit so that the product does not wrap: row 50000 of 50000 columns starts
  // at byte 2500000000, past the 32-bit range. The padding relies on readAt giving a count from 0
  // to columns.
  const int64_t got = file.readAt(row * columns, into, columns);
  std::memset(into + got, 0, size_t(columns - got));
}

// One body for unsigned char and char rows, each of which must already hold at least columns
// bytes. opened is set before a row is touched, so it tells untouched rows from filled ones.
template <class Byte>
Byte** readAllRows(Byte** rows, const std::string& path, int rowCount, int columns,
                   bool progress, bool& opened) {
  ReadOnlyFile file;
  opened = file.open(path);
  if (!opened) {
    feedback().log(kUnableToOpen);
    return rows;
  }
  if (progress) startRowProgress(rowCount);
  for (int r = 0; r < rowCount; ++r) {
    if (columns > 0) readRow(file, r, columns, rows[r]);
    if (progress)
      stepRow();
    else
      feedback().pump();
  }
  if (progress) feedback().endProgress();
  return rows;
}

}  // namespace

void L1G_READER::processMessages() { feedback().pump(); }

void L1G_READER::readWholeFile(const std::string& path) {
  ReadOnlyFile file;
  if (!file.open(path)) {
    feedback().log(kUnableToOpen);
    return;
  }
  lastFileSize = file.size();
  // An empty file still gets one byte, so fileBuffer is not null and copyBufferToRows fills the
  // rows with 0 instead of returning early. With nothrow, a failed allocation gives null, handled
  // below.
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size_t(
      std::max<int64_t>(lastFileSize, 1))]);
  if (!buffer) {
    feedback().log(kUnableToOpen);
    return;
  }
  // The count really read, not the file's size, is the limit copyBufferToRows checks.
  fileBufferSize_ = file.readAt(0, buffer.get(), lastFileSize);
  fileBuffer = std::move(buffer);
}

unsigned char** L1G_READER::copyBufferToRows(unsigned char** rows, int rowCount, int columns,
                                             int fileColumns) {
  // Without a buffer (the file could not be read) there is nothing to copy.
  if (!fileBuffer) return rows;
  // Distance between row starts in the buffer. With columns 100 and fileColumns 98, row 2 starts
  // at byte 196, and columns 98 and 99 both take byte 293, that row's last sample.
  const int stride = fileColumns > 0 && fileColumns < columns ? fileColumns : columns;
  startRowProgress(rowCount);
  for (int r = 0; r < rowCount; ++r) {
    const int64_t rowStart = int64_t(r) * stride;
    for (int c = 0; c < columns; ++c) {
      const int64_t index = rowStart + std::min(c, stride - 1);
      rows[r][c] = index < fileBufferSize_ ? fileBuffer[size_t(index)] : 0;
    }
    stepRow();
  }
  feedback().endProgress();
  // The buffer serves one copy: a second call without another readWholeFile returns its rows
  // untouched.
  fileBuffer.reset();
  fileBufferSize_ = 0;
  return rows;
}

unsigned char** L1G_READER::readRows(unsigned char** rows, const std::string& path, int rowCount,
                                     int columns) {
  return readAllRows(rows, path, rowCount, columns, true, opened);
}

char** L1G_READER::readCharRows(char** rows, int rowCount, int columns, const std::string& path) {
  return readAllRows(rows, path, rowCount, columns, false, opened);
}

void L1G_READER::copyBandToScratchFile(const std::string& path, int rowCount, int columns) {
  ReadOnlyFile file;
  if (!file.open(path)) {
    feedback().log(kUnableToOpen);
    return;
  }
  // An output stream does not create directories, so the folder must exist before the scratch file
  // is opened.
  createScratchFolder();
  // Made afresh: whatever an earlier run left there must not be drawn.
  std::ofstream scratch(scratchPath(kScratchName), std::ios::binary | std::ios::trunc);
  if (!scratch) feedback().log("could not open Big Scratch output file");
  std::vector<unsigned char> row(size_t(std::max(columns, 0)));
  startRowProgress(rowCount);
  for (int r = 0; r < rowCount; ++r) {
    if (columns > 0) {
      readRow(file, r, columns, row.data());
      if (scratch) scratch.write(reinterpret_cast<const char*>(row.data()), columns);
    }
    stepRow();
  }
  feedback().endProgress();
}

bool L1G_READER::hasBandSize(const std::string& path, int rowCount, int columns) {
  ReadOnlyFile file;
  if (!file.open(path)) {
    feedback().log(kUnableToOpen);
    return false;
  }
  lastFileSize = file.size();
  // Both counts are tested first because a product of 0 would accept a file of any size. The cast
  // keeps 46341 x 46341 from overflowing an int.
  return rowCount > 0 && columns > 0 && lastFileSize >= int64_t(rowCount) * columns;
}

// Opens the files in order and stops at the first failure, so sizes are compared only when all of
// them opened. band advances with the paths, so openFailureBands needs an entry for each path.
bool L1G_READER::checkBandFileSizes(const std::vector<std::string>& paths,
                                    std::initializer_list<int> openFailureBands) {
  std::vector<int64_t> sizes;
  const int* band = openFailureBands.begin();
  for (const std::string& path : paths) {
    ReadOnlyFile file;
    if (!file.open(path)) {
      feedback().log("Unable to open band" + std::to_string(*band) + "  file");
      return false;
    }
    sizes.push_back(file.size());
    ++band;
  }
  if (std::all_of(sizes.begin(), sizes.end(), [&](int64_t s) { return s == sizes.front(); }))
    return true;
  // The label is the position in the list followed by a 0, so the first file is logged as band 10.
  for (size_t i = 0; i < sizes.size(); ++i)
    feedback().log("Band " + std::to_string(i + 1) + "0 file size is:  " +
                   std::to_string(sizes[i]));
  return false;
}

bool L1G_READER::checkBandFileSizes2(const std::string& f1, const std::string& f2) {
  return checkBandFileSizes({f1, f2}, {1, 2});
}

bool L1G_READER::checkBandFileSizes3(const std::string& f1, const std::string& f2,
                                     const std::string& f3) {
  return checkBandFileSizes({f1, f2, f3}, {1, 2, 3});
}

bool L1G_READER::checkBandFileSizes4(const std::string& f1, const std::string& f2,
                                     const std::string& f3, const std::string& f5) {
  return checkBandFileSizes({f1, f2, f3, f5}, {1, 2, 3, 5});
}

bool L1G_READER::checkBandFileSizes4b(const std::string& f1, const std::string& f2,
                                      const std::string& f3, const std::string& f4) {
  return checkBandFileSizes({f1, f2, f3, f4}, {1, 2, 3, 4});
}

bool L1G_READER::checkBandFileSizes5(const std::string& f1, const std::string& f2,
                                     const std::string& f3, const std::string& f4,
                                     const std::string& f5) {
  return checkBandFileSizes({f1, f2, f3, f4, f5}, {1, 2, 3, 4, 5});
}

bool L1G_READER::checkBandFileSizes6(const std::string& f1, const std::string& f2,
                                     const std::string& f3, const std::string& f4,
                                     const std::string& f5, const std::string& f6) {
  return checkBandFileSizes({f1, f2, f3, f4, f5, f6}, {1, 2, 3, 4, 5, 6});
}
