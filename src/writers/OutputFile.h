#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/OutputTemporaries.h"

// A file being written. Every open, write, seek and close is checked and the
// first failure is kept, so a writer tests once at the end. The bytes go to
// a temporary (platform/OutputTemporaries.h) put in place only once it is
// complete: a file it replaces stays as it was until then, and a write that
// fails or never ends leaves no partial file. A replaced file keeps its
// mode, owner, group and every name. A name that reaches one of the
// session's input files is refused.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an unfinished file is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file for binary writing; false when it cannot, or when the
  // name is a session input (the refusal then shown: refusedAsInput).
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  bool refusedAsInput() const { return refused_; }
  const std::string& path() const { return path_; }

  bool write(const void* data, size_t size);
  bool writeByte(uint8_t value) { return write(&value, 1); }
  bool writeUInt16(uint16_t value);  // least significant byte first
  bool writeUInt32(uint32_t value);  // least significant byte first
  bool seekEnd();
  int64_t position();

  // The stdio stream, for the libraries that write through one; its errors
  // are picked up by finish().
  std::FILE* stream() const { return file_; }
  void markFailed() { failed_ = true; }
  bool failed() const { return failed_; }

  // Closes and puts the file in place. True only when every step
  // succeeded; otherwise nothing of it is left, but for a new file that
  // could not be copied into the file it replaces: that one is kept whole
  // in sight and the failure shown, saying where (failureShown).
  bool finish();
  // Whether the failure of open or finish was shown already, or needs no
  // word: the person gave up waiting for another copy writing the file.
  bool failureShown() const { return refused_ || keptElsewhere_ || givenUp_; }
  // Closes and removes the unfinished file (a file that never opened is left alone).
  void discard();

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's, outliving it
  std::string path_;
  std::string target_;     // path_, or the file a link of that name points to
  OutputTemporary temporary_;  // where the bytes go until finish
  size_t sinceWriteback_ = 0;  // bytes written since the disk was last set writing
  bool failed_ = false;
  bool refused_ = false;
  bool keptElsewhere_ = false;
  bool givenUp_ = false;
};

// The files the session reads: its band slots and the files it reads
// beside them. The program gives the list once at start.
void setSessionInputFiles(std::function<std::vector<std::string>()> files);
// Whether path is, by identity, one of them (links, "..", hard links resolved).
bool isSessionInputFile(const std::string& path);
// When one of names is a session input: the refusal shown and logged, and
// true. No output is written onto an input, whatever name reaches it.
bool refusedAsSessionInput(const std::vector<std::string>& names);
// The scratch folder the output opened last is written in before it goes
// into its file (its own folder takes no new file); "" when it is written
// beside its name.
std::string outputWrittenInScratchFolder();
// The refusal's message for an output name.
std::string outputIsInputMessage(const std::string& path);
