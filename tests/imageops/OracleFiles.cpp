/*
 * Writes a band as a georeferenced TIFF and has GDAL's gdalinfo measure it, which gives the tests
 * figures that do not come from the program's own code. The writer returns its path, so a call to
 * it can be passed straight to either reader. The readers parse gdalinfo's output and throw when
 * the expected figures are not found.
 */
#include "imageops/OracleFiles.h"

#include <cstdint>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "support/FilesAndCommands.h"
#include "support/LibTiffWrite.h"

template <class Sample>
std::string writeOracleFile(const std::string& path, const BandArray<Sample>& band) {
  LibtiffLayout layout;
  layout.width = band.columns;
  layout.height = band.rows;
  layout.bits = int(sizeof(Sample) * 8);
  layout.rowsPerStrip = 16;
  writeLibtiffFile(path, layout, LibtiffGeoreference{500000, 4000000, 30, 32612},
                   [&](int r, int c, int) { return unsigned(band.at(r, c)); });
  return path;
}

// The template body is defined here, so another sample type needs its own instantiation before
// other sources can link to it.
template std::string writeOracleFile(const std::string&, const BandArray<unsigned char>&);
template std::string writeOracleFile(const std::string&, const BandArray<uint16_t>&);

namespace {

double jsonNumber(const std::string& json, const std::string& key) {
  std::smatch match;
  const std::regex pattern("\"" + key + "\":\\s*([-0-9.eE+]+)");
  if (!std::regex_search(json, match, pattern)) throw std::runtime_error("gdalinfo gave no " + key);
  return std::stod(match[1]);
}

}  // namespace

OracleStatistics gdalStatistics(const std::string& path) {
  const std::string json = runCommand("gdalinfo -stats -json '" + path + "' 2>/dev/null");
  return {jsonNumber(json, "mean"), jsonNumber(json, "stdDev")};
}

std::vector<long long> gdalHistogram(const std::string& path) {
  const std::string text = runCommand("gdalinfo -hist '" + path + "' 2>/dev/null");
  // The counts are read by position, so these exact bounds matter: bucket i is then centred on
  // level i.
  const size_t at = text.find("256 buckets from -0.5 to 255.5:");
  if (at == std::string::npos) throw std::runtime_error("gdalinfo gave no histogram");
  // The counts begin on the line after the heading.
  std::istringstream counts(text.substr(text.find('\n', at)));
  std::vector<long long> buckets(256);
  for (long long& bucket : buckets) counts >> bucket;
  return buckets;
}
