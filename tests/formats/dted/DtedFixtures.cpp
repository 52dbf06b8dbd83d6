#include "formats/dted/DtedFixtures.h"

#include <cstdlib>
#include <fstream>
#include <vector>

void writeDtedCell(const std::string& path, char countChar, int n,
                   const std::function<int(int, int)>& post) {
  std::vector<char> header(3436, ' ');
  header[47] = countChar;
  std::ofstream out(path, std::ios::binary);
  out.write(header.data(), std::streamsize(header.size()));
  std::vector<char> record(2 * size_t(n) + 12, 0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      const int v = post(i, k);
      const unsigned pattern = v < 0 ? 0x8000u | unsigned(-v) : unsigned(v);
      record[2 * k] = char(pattern >> 8);
      record[2 * k + 1] = char(pattern & 0xFF);
    }
    // The last profile ends with its checksum, without a next record's head.
    out.write(record.data(), std::streamsize(record.size() - (i == n - 1 ? 8 : 0)));
  }
}
