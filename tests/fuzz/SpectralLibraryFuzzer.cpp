// Every input is a spectral-library text file, read into the criteria
// track bars by the mode its last byte picks (USGS or ASTER format).
#include "FuzzSession.h"
#include "formats/spectral_library/SpectrumLineReader.h"
#include "spectral/analyzer/SpectrumToCriteria.h"

namespace {

void readLibrary(const uint8_t* data, size_t size) {
  const std::string path = writeFuzzInput("input.txt", data, size);
  const unsigned mode = size > 0 ? 1 + data[size - 1] % 16 : 1;
  SpectrumLineReader reader;
  spectral_library::readSpectrumIntoCriteria(reader, *spectrumMode(mode), path);
}

}  // namespace

TESSAVIR_READER_FUZZER(readLibrary, )
