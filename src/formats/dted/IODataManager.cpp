/*
 * Reads the posts of a DTED cell from an opened binary stream into a 32-bit array. The caller
 * opens the file, may read the header, then asks for the elevations, which seek to their own
 * positions. That last step also sets the two counts the getters return, so they mean something
 * only after it.
 */
#include "formats/dted/IODataManager.h"

#include <vector>

#include "session/AllocationManager.h"
#include "session/Feedback.h"

bool IODataManager::openInputFile(std::ifstream& input, const std::string& fileName) {
  input.open(fileName, std::ios::binary);
  return bool(input);
}

unsigned char* IODataManager::readDtedHeader(std::ifstream& input, unsigned char* buffer) {
  input.read(reinterpret_cast<char*>(buffer), headerBytes);
  // A short file sets the fail bits, which would block the later seeks on this stream.
  input.clear();
  return buffer;
}

uint16_t IODataManager::combineBytes(unsigned char low, unsigned char high) const {
  return uint16_t(high * 256 + low);
}

int IODataManager::signedMagnitude(uint16_t pattern) {
  // 0x8005 gives -5, where a two's complement reading would give -32763.
  return (pattern & 0x8000) ? -int(pattern & 0x7FFF) : int(pattern);
}

int32_t** IODataManager::readDtedElevations(std::ifstream& input, int32_t** previous) {
  Feedback& out = feedback();
  profileCount = postCount = 0;
  input.clear();
  input.seekg(47);
  // Past the end get returns -1, which ends in the unrecognized branch.
  const int count = input.get();
  if (count == '1' || count == '3') {
    const int n = count == '1' ? 1201 : 3601;
    out.log("longitudeProfiles is:  " + std::to_string(n));
    // Every profile's posts, and the 12 bytes between two profiles.
    input.seekg(0, std::ios::end);
    // The last profile needs no trailing 12 bytes. For 1201 profiles: 3436 + 1201 x 2414 - 12 =
    // 2,902,638 bytes.
    const int64_t needed = headerBytes + int64_t(n) * (2 * n + 12) - 12;
    if (int64_t(input.tellg()) < needed) {
      out.log("Failed to open DTED1 file.");
      return nullptr;
    }
    profileCount = postCount = n;
  } else {
    out.log("Unrecognized number of longitude profiles.");
    out.log("Unrecognized number of DTED1 longitude profiles.");
    return nullptr;
  }
  auto* manager = new AllocationManager;
  int32_t** profiles = manager->allocateInt32Rows(previous, profileCount, postCount);
  delete manager;
  input.seekg(headerBytes);
  out.startProgress(profileCount);
  out.log(" ");
  out.log("Reading Dted File");
  std::vector<unsigned char> record(2 * int64_t(postCount) + 12);
  for (int i = 0; i < profileCount; ++i) {
    // The last read may come up 12 bytes short; the posts lie at the front of the record, so they
    // are still complete.
    input.read(reinterpret_cast<char*>(record.data()), std::streamsize(record.size()));
    // South to north in the file, north first in the row.
    for (int k = 0; k < postCount; ++k)
      profiles[i][postCount - 1 - k] =
          signedMagnitude(combineBytes(record[2 * k + 1], record[2 * k]));
    out.stepProgress();
  }
  out.endProgress();
  out.log(" ");
  return profiles;
}

void IODataManager::processMessages() { feedback().pump(); }
