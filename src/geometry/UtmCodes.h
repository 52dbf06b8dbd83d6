#pragma once
// The projected coordinate system code (EPSG) of a UTM zone on one of the
// datums the georeferencing form offers, and the GeoKey directory that
// carries it.
#include <array>
#include <optional>
#include <string>

namespace geometry {

// The datum and zone texts as typed: "NAD27", "NAD83", "WGS72" or "WGS84"
// (exactly), and a whole zone number 1-60 (1-22 for NAD27, 1-23 for NAD83).
// Southern images keep negative northings, so every datum takes its
// northern zone's code there too, which places them right; for NAD27 and
// NAD83 no southern code exists. None for anything else.
std::optional<int> utmProjectedCsCode(const std::string& datum, const std::string& zone);

// Why utmProjectedCsCode refuses the texts, for the person typing them.
std::string utmRefusal(const std::string& datum, const std::string& zone);

// GTModelTypeGeoKey projected and ProjectedCSTypeGeoKey code: twelve
// unsigned 16-bit values, low byte first.
std::array<unsigned char, 24> projectedGeoKeyDirectory(int code);

}  // namespace geometry
