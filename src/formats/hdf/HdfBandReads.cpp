// The four raw band reads of the walker: whole rows of big-endian samples.
#include <vector>

#include "formats/hdf/HdfIoUtilities.h"
#include "formats/hdf/HdfLog.h"

// The loop shared by the four reads: bytes is the size of one sample in the file, Sample the type
// stored, and convert gets a pointer to the sample's first byte. The caller supplies band with
// rows x columns already allocated.
template <class Sample, int bytes, class Convert>
bool HDF_IO_UTILITIES::readBand(int rows, int columns, int64_t dataOffset, Sample** band,
                                const std::string& fileName, Convert convert) {
  const int64_t rowBytes = int64_t(columns) * bytes;
  // Negative counts are refused first, since two of them would multiply to a positive size. The
  // range check comes last because it needs the opened file.
  if (rows < 0 || columns < 0 || !open(fileName) || !within(dataOffset, rows * rowBytes)) {
    inputStream.close();
    hdfLog("Failed to open HDF file.");
    return false;
  }
  inputStream.seekg(dataOffset);
  feedback().startProgress(rows);
  std::vector<unsigned char> row(rowBytes);
  bool read = true;
  for (int r = 0; r < rows && read; ++r) {
    // A short read ends the loop with this row unconverted. Earlier rows are already in band, so
    // the caller has to discard it when false is returned.
    read = bool(inputStream.read(reinterpret_cast<char*>(row.data()), rowBytes));
    for (int c = 0; c < columns && read; ++c) band[r][c] = convert(&row[int64_t(c) * bytes]);
    feedback().stepProgress();
  }
  inputStream.close();
  feedback().endProgress();
  return read;
}

bool HDF_IO_UTILITIES::readBand8(int rows, int columns, int64_t dataOffset, unsigned char** band,
                                 const std::string& fileName) {
  return readBand<unsigned char, 1>(rows, columns, dataOffset, band, fileName,
                                    [](const unsigned char* s) { return s[0]; });
}

bool HDF_IO_UTILITIES::readBand8To16(int rows, int columns, int64_t dataOffset, uint16_t** band,
                                     const std::string& fileName) {
  return readBand<uint16_t, 1>(rows, columns, dataOffset, band, fileName,
                               [](const unsigned char* s) { return uint16_t(s[0]); });
}

// The first byte is the high one: 0x12, 0x34 gives 0x1234, or 4660.
bool HDF_IO_UTILITIES::readBand16(int rows, int columns, int64_t dataOffset, uint16_t** band,
                                  const std::string& fileName) {
  return readBand<uint16_t, 2>(rows, columns, dataOffset, band, fileName,
                               [](const unsigned char* s) { return uint16_t(s[0] << 8 | s[1]); });
}

bool HDF_IO_UTILITIES::readBand32To16(int rows, int columns, int64_t dataOffset, uint16_t** band,
                                      const std::string& fileName) {
  return readBand<uint16_t, 4>(rows, columns, dataOffset, band, fileName,
                               [this](const unsigned char* s) {
                                 // Each of the shifted bytes is widened to unsigned first; a byte
                                 // of 0x80 or more shifted by 24 as an int would run into the sign
                                 // bit.
                                 const uint32_t pattern =
                                     uint32_t(s[0]) << 24 | uint32_t(s[1]) << 16 |
                                     uint32_t(s[2]) << 8 | s[3];
                                 // The fraction is cut off toward zero and a negative value keeps
                                 // its 16-bit pattern: -3.7 becomes -3, stored as 65533.
                                 return uint16_t(int16_t(decodeFloat32(int32_t(pattern))));
                               });
}
