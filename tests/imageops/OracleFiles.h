#pragma once
// Bands written as GeoTIFF by libtiff and the figures gdalinfo reads from
// them: numbers no code of ours computed.
#include <string>
#include <vector>

#include "support/BandArray.h"

// Writes the band as a gray GeoTIFF (8 or 16 bits) and returns the path.
template <class Sample>
std::string writeOracleFile(const std::string& path, const BandArray<Sample>& band);

// "mean" and "stdDev" of band 1 from gdalinfo -stats -json.
struct OracleStatistics {
  double mean = 0, stdDev = 0;
};
OracleStatistics gdalStatistics(const std::string& path);

// The 256 bucket counts of band 1 from gdalinfo -hist (8-bit files).
std::vector<long long> gdalHistogram(const std::string& path);
