/*
 * Makes DTED cells in two independent ways, so a reader can be checked against more than its own
 * fixture. One packs the bytes here from a height callback; the other has gdal_translate convert
 * an ASCII grid, which must be written and closed before the command runs. The comparison runs
 * gdal_translate again and matches its output with a north-up grid in memory.
 */
#include "formats/dted/DtedFixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/FilesAndCommands.h"

void writeDtedCell(const std::string& path, char countChar, int n,
                   const std::function<int(int, int)>& post) {
  std::vector<char> header(3436, ' ');
  header[47] = countChar;
  std::ofstream out(path, std::ios::binary);
  out.write(header.data(), std::streamsize(header.size()));
  // Two bytes a post, 4 of checksum and the 8-byte head of the next record: 2414 for n = 1201.
  std::vector<char> record(2 * size_t(n) + 12, 0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      const int v = post(i, k);
      // Sign and magnitude, not two's complement: -5 becomes 0x8005, stored as 80 05.
      const unsigned pattern = v < 0 ? 0x8000u | unsigned(-v) : unsigned(v);
      record[2 * k] = char(pattern >> 8);
      record[2 * k + 1] = char(pattern & 0xFF);
    }
    // The last profile ends with its checksum, without a next record's head.
    out.write(record.data(), std::streamsize(record.size() - (i == n - 1 ? 8 : 0)));
  }
}

void writeIndependentDtedCell(const std::string& cell, const std::string& grid, int west,
                              int south, const std::function<int(int, int)>& height) {
  {
    std::ofstream out(grid);
    out.precision(12);
    // Posts are cell centres, so the outer corner lies half a spacing beyond the whole degree.
    out << "ncols 1201\nnrows 1201\nxllcorner " << west - 0.5 / 1200 << "\nyllcorner "
        << south - 0.5 / 1200 << "\ncellsize " << 1.0 / 1200 << "\n";
    for (int r = 0; r < 1201; ++r) {
      for (int c = 0; c < 1201; ++c) out << height(r, c) << ' ';
      out << '\n';
    }
  }
  runCommand("gdal_translate -q -of DTED -ot Int16 -a_srs EPSG:4326 " + grid + " " + cell);
}

int xyzMismatches(const std::string& cell, int origin, int size, int32_t** northUp, int& count) {
  const std::string window = std::to_string(origin) + " " + std::to_string(origin) + " " +
                             std::to_string(size) + " " + std::to_string(size) + " ";
  std::istringstream lines(
      runCommand("gdal_translate -q -of XYZ -srcwin " + window + cell + " /vsistdout/"));
  double x, y;
  int z, mismatches = 0;
  count = 0;
  while (lines >> x >> y >> z) {
    // Values come row by row from the north: with size 40, count 41 is row 1, column 1 of the
    // window.
    mismatches += northUp[origin + count / size][origin + count % size] != z;
    ++count;
  }
  return mismatches;
}
