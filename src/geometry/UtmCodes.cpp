/*
 * Turns a typed datum and zone into a projected coordinate system code and packs such a code into
 * a GeoKey directory. Both the code and the refusal text rest on one datum table, and the refusal
 * reruns the conversion itself, so the two agree on which texts are valid. The functions keep no
 * state between calls.
 */
#include "geometry/UtmCodes.h"

#include <cstdint>

namespace geometry {

namespace {

struct Datum {
  const char* name;
  int base;  // code of zone 0 in the north
  int lastZone;
};

constexpr Datum kDatums[] = {
    {"NAD27", 26700, 22}, {"NAD83", 26900, 23}, {"WGS72", 32200, 60}, {"WGS84", 32600, 60}};

const Datum* findDatum(const std::string& name) {
  for (const Datum& d : kDatums)
    if (name == d.name) return &d;
  return nullptr;
}

// Digits only, 1 to 2 of them.
std::optional<int> zoneNumber(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int zone = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    zone = zone * 10 + (ch - '0');
  }
  // Leading zeros pass, so "07" gives 7; "00" gives 0, which the caller's range check refuses.
  return zone;
}

}  // namespace

std::optional<int> utmProjectedCsCode(const std::string& datum, const std::string& zone) {
  const Datum* d = findDatum(datum);
  const std::optional<int> z = zoneNumber(zone);
  if (!d || !z || *z < 1 || *z > d->lastZone) return std::nullopt;
  // WGS84 zone 33 gives 32600 + 33 = 32633.
  return d->base + *z;
}

std::string utmRefusal(const std::string& datum, const std::string& zone) {
  const Datum* d = findDatum(datum);
  // The datum is settled first because the zone message reads its lastZone.
  if (!d) return "Unknown datum \"" + datum + "\".  Choose NAD27, NAD83, WGS72 or WGS84.";
  if (!utmProjectedCsCode(datum, zone))
    return "UTM zone \"" + zone + "\" is not a zone of " + datum +
           ".  Enter a whole number from 1 to " + std::to_string(d->lastZone) + ".";
  return std::string();
}

std::array<unsigned char, 24> projectedGeoKeyDirectory(int code) {
  const uint16_t values[12] = {1, 1, 0, 2, 1024, 0, 1, 1, 3072, 0, 1, uint16_t(code)};
  std::array<unsigned char, 24> bytes{};
  for (int k = 0; k < 12; ++k) {
    // For code 32633 (0x7F79) the last two bytes are 0x79, 0x7F.
    bytes[size_t(2 * k)] = uint8_t(values[k] & 0xff);
    bytes[size_t(2 * k + 1)] = uint8_t(values[k] >> 8);
  }
  return bytes;
}

}  // namespace geometry
