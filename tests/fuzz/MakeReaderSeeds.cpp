// Writes the seed corpora of the HDF, DTED and spectral-library fuzzers into
// the folders given: small files of the layouts their tests use.
#include <cstdio>
#include <fstream>
#include <string>

#include "formats/hdf/HdfFixtures.h"
#include "support/FilesAndCommands.h"

namespace {

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s hdf-folder dted-folder library-folder\n", argv[0]);
    return 2;
  }
  const std::string hdf = argv[1], dted = argv[2], library = argv[3];
  // SD-interface files: a SPOT-like band and a MODIS 500 m product whose
  // band 1 (data set 1) compresses to a few kilobytes.
  writeSdFile(hdf + "/spot.hdf", {{SdDataSet::uint16, 6, 5, [](int r, int c) { return r * 5 + c; }}});
  std::vector<SdDataSet> modis;
  for (int k = 0; k < 2; ++k)
    modis.push_back({SdDataSet::int16, k ? 2400 : 4, k ? 2400 : 4, [k](int r, int) { return r ? k : -28672; }});
  writeSdFile(hdf + "/MOD09A1.hdf", modis, 9);
  // The same chunked and deflated, and small sets chunked as they are or
  // run-length coded, with attributes: the special elements, chunk tables,
  // linked blocks and vdatas the HDF4 library reads on the way to a band.
  SdStorage chunked{SdStorage::deflate, 9, 2400};
  writeSdFile(hdf + "/MOD09A1-chunked.hdf", modis, chunked);
  std::vector<SdDataSet> small;
  for (int k = 0; k < 2; ++k)
    small.push_back({SdDataSet::int16, 16, 12, [k](int r, int c) { return r == c ? -28672 : k * r; }});
  writeSdFile(hdf + "/MOD09Q1-chunked.hdf", small, {SdStorage::plain, 0, 8, true});
  writeSdFile(hdf + "/MOD09GQ-rle.hdf", small, {SdStorage::runLength, 0, 0, true});
  writeSdFile(hdf + "/MOD09GA-chunked-rle.hdf", small, {SdStorage::runLength, 0, 8});
  // Chunked sets with fill values (in the chunk headers the library divides
  // by), sets stored in linked blocks, and sets with dimension scales.
  writeSdFile(hdf + "/MOD09Q1-chunked-fill.hdf", small, {SdStorage::plain, 0, 8, false, true});
  writeSdFile(hdf + "/MOD09GQ-chunked-deflate-fill.hdf", small,
              {SdStorage::deflate, 6, 4, false, true});
  writeSdFile(hdf + "/MOD09GQ-linked.hdf", small, {SdStorage::plain, 0, 0, false, false, false, true});
  writeSdFile(hdf + "/MOD09A1-scales.hdf", small, {SdStorage::plain, 0, 0, true, false, true});
  writeSdFile(hdf + "/MOD09GA-scales-fill.hdf", small, {SdStorage::runLength, 0, 0, false, true, true});
  // An ASTER-like group whose 16-bit data set lies past the input's end:
  // the fuzzer's length byte makes the file long enough.
  std::vector<uint8_t> aster = buildHdf({{702, 3, {}, 4096, 2 * 1000 * 600},
                                         {106, 5, numberTypeRecord(16)},
                                         {701, 5, dimensionRecord({1000, 600}, 5)},
                                         {720, 2, groupRecord({{702, 3}, {106, 5}, {701, 5}})}});
  aster.push_back(100);
  aster.push_back(0x80);
  writeBytes(hdf + "/aster.hdf", aster);

  std::string cell(3436, ' ');
  cell.replace(44, 4, "1201");
  writeText(dted + "/cell1201", cell + std::string(64, '\x01') + '\x01');
  cell[47] = '3';
  writeText(dted + "/cell3601", cell + "\x02");

  std::string usgs;
  for (int i = 0; i < 13; ++i) usgs += "header\n";
  usgs += "       0.480000       0.1234\n       0.560000       0.5\n       2.300000       0.7\n";
  writeText(library + "/usgs.txt", usgs + '\x00');
  writeText(library + "/aster.txt", "Name: x\n0.4000\t12.34\n0.5000  50\n2.4000 7\n\x07");
  std::printf("seeds written\n");
  return 0;
}
