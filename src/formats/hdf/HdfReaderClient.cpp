/*
 * Fetches one data set by running a separate reader program and checking the reply it streams
 * back. readModisSet works out limits from the file's size, starts the reader through a
 * replaceable transport, and hands each piece of output to a ReplyReader, which fills the caller's
 * reply record by record. A record that breaks the expected order or doesn't fit the request stops
 * the exchange. How the child ended and what the reply said are then combined into one failure
 * text, and samples are kept only when both are good. The limits override and the transport are
 * process-wide state, held in function-local statics.
 */
#include "formats/hdf/HdfReaderClient.h"

#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "formats/hdf/reader/HdfReaderReply.h"
#include "session/Feedback.h"

namespace {

constexpr double baseCpuSeconds = 10;
constexpr int64_t bytesPerCpuSecond = int64_t(10) << 20;

// Empty means that limits are computed from the file size; a value replaces them for every
// request.
std::optional<HdfReaderLimits>& limitOverride() {
  static std::optional<HdfReaderLimits> limits;
  return limits;
}

// Rounds up to whole units of 2^20 bytes: 1048576 bytes give 1, and 1048577 give 2.
int64_t megabytes(int64_t bytes) { return (bytes + (int64_t(1) << 20) - 1) >> 20; }

std::string seconds(double value) { return std::to_string(int64_t(std::ceil(value))) + " s"; }

// The sanitizer's allocator stands in for the address-space limit: a larger
// allocation, or any once the resident size is past the limit, fails as it
// would under the limit. Signals end the reader as they would unsanitized.
std::vector<std::string> readerEnvironment(const HdfReaderLimits& limits) {
#ifdef TESSAVIR_ADDRESS_SANITIZED
  const char* inherited = std::getenv("ASAN_OPTIONS");
  const std::string mb = std::to_string(megabytes(limits.memoryBytes));
  // The inherited options come first because the sanitizer lets a later setting of the same option
  // win, so these limits hold whatever the user has set.
  return {"ASAN_OPTIONS=" + std::string(inherited ? inherited : "") +
          ":detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=" + mb +
          ":soft_rss_limit_mb=" + mb +
          ":quarantine_size_mb=16:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"
          ":handle_abort=0"};
#else
  (void)limits;
  return {};
#endif
}

// The arguments go by position: file, set index, expected side, memory bytes, whole CPU seconds
// rounded up, and the set name last. The child's output goes to take.
ChildEnding runReaderProgram(const ModisSetRequest& request, const HdfReaderLimits& limits,
                             const std::function<bool(const char*, size_t)>& take) {
  const std::string program = helperProgramPath("tessavir-hdf-reader");
  if (program.empty()) return {};
  return runChildProgram(
      program,
      {request.fileName, std::to_string(request.setIndex), std::to_string(request.expectedSize),
       std::to_string(limits.memoryBytes), std::to_string(int64_t(std::ceil(limits.cpuSeconds))),
       request.setName},
      readerEnvironment(limits), limits.wallSeconds, take, [] { feedback().pump(); });
}

HdfReaderTransport& transport() {
  static HdfReaderTransport current = runReaderProgram;
  return current;
}

// Takes the reply as it comes and checks each record against the request.
class ReplyReader {
 public:
  ReplyReader(const ModisSetRequest& request, ModisSetReply& reply)
      : request_(request), reply_(reply) {}

  // False when the reply is not one the reader gives (problem() says how).
  bool take(const char* bytes, size_t count) {
    // Pieces may split records anywhere, so header bytes collect in pending_ until the kind's full
    // length is there, while sample bytes are copied straight to their place in the reply.
    while (count > 0) {
      if (samplesLeft_ > 0) {
        const size_t n = size_t(std::min<int64_t>(samplesLeft_, int64_t(count)));
        std::memcpy(reinterpret_cast<char*>(reply_.samples.data()) + samplesFilled_, bytes, n);
        samplesFilled_ += int64_t(n);
        samplesLeft_ -= int64_t(n);
        bytes += n;
        count -= n;
        continue;
      }
      // Tested only when bytes remain, so a piece that stops exactly at the end record is
      // accepted.
      if (ended_) return refuse("bytes after its last record");
      pending_.push_back(*bytes++);
      --count;
      // The first byte gives the kind and thereby the length, so an unknown kind is refused at
      // once, before more bytes are gathered.
      const size_t need = recordBytes(uint8_t(pending_[0]));
      if (need == 0) return refuse("an unknown record");
      if (pending_.size() == need && !record()) return false;
    }
    return true;
  }
  bool ended() const { return ended_; }
  hdfreply::Ending ending() const { return ending_; }
  const std::string& problem() const { return problem_; }

 private:
  const ModisSetRequest& request_;
  ModisSetReply& reply_;
  std::vector<char> pending_;
  int64_t samplesLeft_ = 0, samplesFilled_ = 0;
  bool ended_ = false;
  hdfreply::Ending ending_ = hdfreply::failed;
  std::string problem_;

  // Lengths include the kind byte: dimensions are 1 + 4 * 4 = 17, samples 1 + 4 + 8 = 13 for the
  // reference and the count. The sample values follow outside the record.
  static size_t recordBytes(uint8_t kind) {
    switch (kind) {
      case hdfreply::named: return 1;
      case hdfreply::passed: return 5;
      case hdfreply::dimensions: return 17;
      case hdfreply::samples: return 13;
      case hdfreply::end: return 2;
      default: return 0;
    }
  }
  bool refuse(const std::string& what) {
    problem_ = what;
    return false;
  }
  // Field k starts at byte 1 + 4 * k, so field 2 is at byte 9. The copy avoids an unaligned read
  // and takes the bytes in this machine's order.
  int32_t field(int k) const {
    int32_t value;
    std::memcpy(&value, pending_.data() + 1 + 4 * k, 4);
    return value;
  }
  bool record() {
    const uint8_t kind = uint8_t(pending_[0]);
    const bool read = kind == hdfreply::named        ? named()
                      : kind == hdfreply::passed     ? passedSet()
                      : kind == hdfreply::dimensions ? dimensions()
                      : kind == hdfreply::samples    ? samples()
                                                     : end();
    pending_.clear();
    return read;
  }
  // Valid only as the first record and only when a name was requested. It lifts the need to pass
  // over setIndex sets before the dimensions.
  bool named() {
    if (request_.setName.empty() || reply_.foundByName || reply_.hasDimensions || !reply_.passedReferences.empty())
      return refuse("a data set found by a name not asked for");
    reply_.foundByName = true;
    return true;
  }
  // At most setIndex sets may be passed over, which also bounds the list's growth. For index 2, a
  // third such record is refused.
  bool passedSet() {
    if (reply_.foundByName || reply_.hasDimensions || int(reply_.passedReferences.size()) >= request_.setIndex)
      return refuse("more data sets passed over than asked");
    reply_.passedReferences.push_back(field(0));
    feedback().stepProgress();
    return true;
  }
  bool dimensions() {
    if (reply_.hasDimensions ||
        (!reply_.foundByName && int(reply_.passedReferences.size()) != request_.setIndex))
      return refuse("dimensions out of order");
    reply_.hasDimensions = true;
    reply_.rank = field(0);
    reply_.rows = field(1);
    reply_.columns = field(2);
    reply_.numberType = field(3);
    feedback().stepProgress();
    return true;
  }
  // The count is compared with the request before any memory is taken, so the reader's number
  // can't set the allocation's size. A side of 2400 gives 5,760,000 samples, and take then expects
  // 11,520,000 bytes.
  bool samples() {
    int64_t count;
    std::memcpy(&count, pending_.data() + 5, 8);
    const int64_t size = request_.expectedSize;
    if (!reply_.hasDimensions || !reply_.samples.empty() || reply_.rank != 2 ||
        reply_.rows != size || reply_.columns != size ||
        reply_.numberType != hdfreply::int16NumberType)
      return refuse("samples of a data set not asked for");
    if (count != size * size)
      return refuse(std::to_string(count) + " samples for a data set of " + std::to_string(size) +
                    " x " + std::to_string(size));
    try {
      reply_.samples.resize(size_t(count));
    } catch (const std::bad_alloc&) {
      return refuse("no memory for its samples");
    }
    reply_.bandReference = field(0);
    samplesLeft_ = count * int64_t(sizeof(int16_t));
    return true;
  }
  // Done requires samples and the other two endings require none. This record can't be seen before
  // the last sample byte, because until then take treats every byte as sample data.
  bool end() {
    const uint8_t ending = uint8_t(pending_[1]);
    const bool hasSamples = !reply_.samples.empty();
    if ((ending == hdfreply::done) != hasSamples ||
        (ending != hdfreply::done && ending != hdfreply::failed &&
         ending != hdfreply::outOfMemory))
      return refuse("an ending that does not match its records");
    ending_ = hdfreply::Ending(ending);
    ended_ = true;
    return true;
  }
};

// Returns empty text when the reader finished its reply, even one ending in failed; readModisSet
// tells that case apart by the ending.
std::string failureOf(const ChildEnding& child, const ReplyReader& reader,
                      const HdfReaderLimits& limits) {
  switch (child.kind) {
    case ChildEnding::notStarted:
      return "The HDF reader (tessavir-hdf-reader) could not be started.";
    case ChildEnding::timedOut:
      return "The HDF reader was stopped at its time limit (" + seconds(limits.wallSeconds) + ").";
    case ChildEnding::stopped:
      return "The HDF reader's reply was refused: " + reader.problem() + ".";
    case ChildEnding::signalled:
      // A SIGKILL counts as the CPU limit only if the child had used that much time; otherwise it
      // is reported as an ordinary signal.
      if (child.code == SIGXCPU || (child.code == SIGKILL && child.cpuSeconds >= limits.cpuSeconds))
        return "The HDF reader was stopped at its CPU time limit (" + seconds(limits.cpuSeconds) +
               ").";
      return "The HDF reader died by signal " + std::to_string(child.code) + " (" +
             strsignal(child.code) + ").";
    case ChildEnding::exited:
      break;
  }
  if (child.code != 0)
    return "The HDF reader ended with exit code " + std::to_string(child.code) + ".";
  if (!reader.ended()) return "The HDF reader's reply ended early.";
  if (reader.ending() == hdfreply::outOfMemory)
    return "The HDF reader was stopped at its memory limit (" +
           std::to_string(megabytes(limits.memoryBytes)) + " MB).";
  return "";
}

}  // namespace

HdfReaderLimits hdfReaderLimits(int64_t fileBytes) {
  if (limitOverride()) return *limitOverride();
  HdfReaderLimits limits;
  limits.memoryBytes = hdfreply::readerMemoryBytes;
  // Whole seconds, rounded up: a 25 MiB file gets 10 + 3 = 13 s of CPU and 39 s of wall time, an
  // empty one 10 s and 30 s.
  limits.cpuSeconds =
      baseCpuSeconds + double((std::max<int64_t>(fileBytes, 0) + bytesPerCpuSecond - 1) /
                              bytesPerCpuSecond);
  // Room for a loaded machine: the CPU limit is the one that stops a busy
  // reader, the wall one a stalled one.
  limits.wallSeconds = 3 * limits.cpuSeconds;
  return limits;
}

// The limits are copied; null brings back those computed from the file size.
void overrideHdfReaderLimits(const HdfReaderLimits* limits) {
  limitOverride() = limits ? std::optional<HdfReaderLimits>(*limits) : std::nullopt;
}

// An empty function restores the real reader program.
void setHdfReaderTransport(HdfReaderTransport replacement) {
  transport() = replacement ? std::move(replacement) : runReaderProgram;
}

ModisSetReply readModisSet(const ModisSetRequest& request) {
  ModisSetReply reply;
  std::error_code error;
  const auto fileBytes = std::filesystem::file_size(request.fileName, error);
  // A file whose size can't be read gets the limits of an empty one, and the request still goes to
  // the reader.
  const HdfReaderLimits limits = hdfReaderLimits(error ? 0 : int64_t(fileBytes));
  ReplyReader reader(request, reply);
  // One step for each set passed over and one for the dimensions; a set found by name reaches the
  // dimensions without the earlier steps.
  feedback().startProgress(request.setIndex + 1);
  const ChildEnding child = transport()(
      request, limits, [&](const char* bytes, size_t count) { return reader.take(bytes, count); });
  feedback().endProgress();
  reply.failure = failureOf(child, reader, limits);
  reply.read = reply.failure.empty() && reader.ending() == hdfreply::done;
  // Partly filled samples are dropped, but references and dimensions stay for the caller to log.
  if (!reply.read) reply.samples = {};
  return reply;
}
