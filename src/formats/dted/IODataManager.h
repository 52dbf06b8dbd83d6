#pragma once
// DTED elevation cells: the posts of the longitude profiles read into a
// 32-bit array, and the SRTM DTED ASCII index file written from a north-up grid.
#include <cstdint>
#include <fstream>
#include <string>

class IODataManager {
 public:
  IODataManager() = default;

  static constexpr int headerBytes = 3436;

  bool openInputFile(std::ifstream& input, const std::string& fileName);
  unsigned char* readDtedHeader(std::ifstream& input, unsigned char* buffer);
  // Profiles x posts, row i = profile i from the west, column 0 its
  // northernmost post. Null (counts 0) when the count at byte 47 is unknown
  // or the file is too short for it; previous is handed to the allocator.
  int32_t** readDtedElevations(std::ifstream& input, int32_t** previous);
  int getProfileCount() const { return profileCount; }
  int getPostCount() const { return postCount; }
  // high x 256 + low as a 16-bit pattern.
  uint16_t combineBytes(unsigned char low, unsigned char high) const;
  // The post of a 16-bit pattern: bit 15 the sign, bits 14 to 0 the metres.
  static int signedMagnitude(uint16_t pattern);

  void setProfileCount(int count) { profileCount = count; }
  void setPostCount(int count) { postCount = count; }
  // One line per post of rows [firstRow, endRow) and columns [firstColumn,
  // endColumn) of the north-up grid, limits held within 0..n. False (file
  // removed) when it cannot be written whole.
  bool writeSrtmIndexFile(const std::string& fileName, int32_t** elevations, int firstRow,
                          int endRow, int firstColumn, int endColumn, double southWestLatitude,
                          double southWestLongitude, int latitudeSign, int longitudeSign, int n);
  void processMessages();

  int profileCount = 0;
  int postCount = 0;
};
