#include "writers/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/FileNames.h"
#include "platform/OutputTemporaries.h"
#include "writers/SaveFeedback.h"

namespace {

// Large enough that row-by-row writers reach the disk in big blocks.
constexpr size_t streamBufferSize = size_t(1) << 20;
constexpr size_t writebackStep = size_t(8) << 20;

// The scratch folder the output opened last is written in, "" when its
// bytes go beside its name: a failed write then names that folder's disk.
std::string& scratchFolderWritten() {
  static std::string folder;
  return folder;
}

std::function<std::vector<std::string>()>& inputFiles() {
  static std::function<std::vector<std::string>()> files;
  return files;
}

// Writing to a link writes the file it points to, as a plain create would:
// the link stays. A dangling link is replaced.
std::string linkTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// What a plain create would refuse stays refused: a folder of that name, a
// file the person may not write.
bool replaceable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return true;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return access(path.c_str(), W_OK) == 0;
}

}  // namespace

void setSessionInputFiles(std::function<std::vector<std::string>()> files) {
  inputFiles() = std::move(files);
}

bool isSessionInputFile(const std::string& path) {
  return inputFiles() && sameFileAsAny(path, inputFiles()());
}

std::string outputWrittenInScratchFolder() { return scratchFolderWritten(); }

std::string outputIsInputMessage(const std::string& path) {
  return "The output file " + path + " is one of the input files.  Choose another output name.";
}

bool refusedAsSessionInput(const std::vector<std::string>& names) {
  if (!inputFiles()) return false;
  const std::vector<std::string> inputs = inputFiles()();
  for (const std::string& name : names) {
    if (!sameFileAsAny(name, inputs)) continue;
    reportRefusal("output would overwrite an input file", outputIsInputMessage(name));
    return true;
  }
  return false;
}

OutputFile::~OutputFile() {
  if (file_) discard();
}

bool OutputFile::open(const std::string& path) {
  if (file_) discard();
  path_ = path;
  failed_ = true;
  sinceWriteback_ = 0;
  keptElsewhere_ = givenUp_ = false;
  refused_ = refusedAsSessionInput({path});
  if (refused_) return false;
  target_ = linkTarget(path);
  if (!replaceable(target_)) return false;
  const int fd = createOutputTemporary(target_, temporary_);
  if (fd < 0) return false;
  scratchFolderWritten() = temporary_.inScratch ? temporary_.path.substr(0, temporary_.path.rfind('/')) : "";
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    removeOutputTemporary(temporary_.path);
    return false;
  }
  failed_ = false;
  // The C library sizes a buffer it allocates itself by the disk's block.
  if (!buffer_) buffer_ = std::make_unique<char[]>(streamBufferSize);
  std::setvbuf(file_, buffer_.get(), _IOFBF, streamBufferSize);
  return true;
}

bool OutputFile::write(const void* data, size_t size) {
  if (!file_ || failed_) return false;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
  // A replacement renamed over its file waits for the disk at its finish:
  // the disk starts on it meanwhile. One copied into its file mostly never
  // reaches the disk itself (CopyIntoFile.h), and would only hold up the
  // flushes of that copy.
  if (temporary_.replaces && !temporary_.copiedIn && (sinceWriteback_ += size) >= writebackStep) {
    startWriteback(fileno(file_));
    sinceWriteback_ = 0;
  }
  return !failed_;
}

bool OutputFile::writeUInt16(uint16_t value) {
  const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
  return write(bytes, 2);
}

bool OutputFile::writeUInt32(uint32_t value) {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                            uint8_t(value >> 24)};
  return write(bytes, 4);
}

bool OutputFile::seekEnd() {
  if (!file_ || failed_) return false;
  if (std::fseek(file_, 0, SEEK_END) != 0) failed_ = true;
  return !failed_;
}

int64_t OutputFile::position() {
  if (!file_) return -1;
  return int64_t(ftello(file_));
}

bool OutputFile::finish() {
  if (!file_) return false;
  // A replacement is on the disk before it takes the old file's place: a
  // crash then leaves the old file or the whole new one.
  if (std::ferror(file_) || std::fflush(file_) != 0 || !syncOutputTemporary(fileno(file_), temporary_))
    failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) {
    removeOutputTemporary(temporary_.path);
    return false;
  }
  bool fileUnchanged = true;
  std::string kept;
  switch (putOutputTemporaryInPlace(temporary_, target_, fileUnchanged, &kept)) {
    case OutputPlacing::placed:
      return true;
    case OutputPlacing::keptWhole:
      keptElsewhere_ = true;
      reportKeptElsewhere(target_, kept, fileUnchanged);
      break;
    case OutputPlacing::givenUp:
      // The person's answer in the waiting form, which ended the command.
      givenUp_ = true;
      saveLog("gave up the save of " + target_ + " while another copy of the program was saving it; " + target_ +
              " is as it was");
      break;
    case OutputPlacing::failed:
      break;
  }
  failed_ = true;
  return false;
}

void OutputFile::discard() {
  failed_ = true;
  // Only a file this object created is removed, never one it failed to open.
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  removeOutputTemporary(temporary_.path);
}
