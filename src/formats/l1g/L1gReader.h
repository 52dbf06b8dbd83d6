#pragma once
// Headerless Landsat L1G band files: one 8-bit sample per pixel, row after
// row, with no size in the file (the size comes from the scene's metadata
// file or the size form). A command makes one reader with new, keeps it in
// l1gReader while it runs and deletes it. Everything it has to say goes to
// the log.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class L1G_READER {
 public:
  // The whole file, held from readWholeFile to the next copyBufferToRows.
  std::unique_ptr<unsigned char[]> fileBuffer;
  // Size of the file last measured by readWholeFile or hasBandSize.
  int64_t lastFileSize = 0;
  const uint32_t memoryLimitKb = 256000;
  // Whether the last row read (readRows, readCharRows) found its file.
  bool opened = false;

  // The whole file into the buffer; "Unable to open file" when it cannot be read.
  void readWholeFile(const std::string& path);
  // The buffer over rows 0..rowCount-1, columns bytes each, then released.
  // Bytes the buffer does not hold (a short file, or no file read) are 0.
  // With fileColumns below columns, the buffer's rows are that long and each
  // row's last sample stands for the columns past them.
  unsigned char** copyBufferToRows(unsigned char** rows, int rowCount, int columns,
                                   int fileColumns = 0);
  // Row r from byte r x columns; bytes past the end of a short file are 0.
  // A file that cannot be opened leaves the rows as they were.
  unsigned char** readRows(unsigned char** rows, const std::string& path, int rowCount,
                           int columns);
  // The same without progress.
  char** readCharRows(char** rows, int rowCount, int columns, const std::string& path);
  // The band into the scratch file "band80ScratchFile.bin", made afresh.
  void copyBandToScratchFile(const std::string& path, int rowCount, int columns);
  // Whether the file holds at least rowCount x columns bytes, both positive.
  bool hasBandSize(const std::string& path, int rowCount, int columns);

  // Whether the files of a set have one size. A file that cannot be opened
  // logs its position's line and ends the check; differing sizes log one
  // line per file.
  bool checkBandFileSizes2(const std::string& file1, const std::string& file2);
  bool checkBandFileSizes3(const std::string& file1, const std::string& file2,
                           const std::string& file3);
  // Slots 1, 2, 3 and 5 (the pan slot 4 is skipped).
  bool checkBandFileSizes4(const std::string& file1, const std::string& file2,
                           const std::string& file3, const std::string& file5);
  // Slots 1 to 4.
  bool checkBandFileSizes4b(const std::string& file1, const std::string& file2,
                            const std::string& file3, const std::string& file4);
  bool checkBandFileSizes5(const std::string& file1, const std::string& file2,
                           const std::string& file3, const std::string& file4,
                           const std::string& file5);
  bool checkBandFileSizes6(const std::string& file1, const std::string& file2,
                           const std::string& file3, const std::string& file4,
                           const std::string& file5, const std::string& file6);

  uint32_t getMemoryLimitKb() const { return memoryLimitKb; }
  void processMessages();

 private:
  int64_t fileBufferSize_ = 0;
  // openFailureBands[k]: the band number named when file k cannot be opened.
  bool checkBandFileSizes(const std::vector<std::string>& paths,
                          std::initializer_list<int> openFailureBands);
};

// The reader of the running command, null otherwise.
extern L1G_READER* l1gReader;
