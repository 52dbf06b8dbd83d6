#pragma once
// One 8-byte GeoKey directory entry: four little-endian words KeyID,
// TIFFTagLocation, Count and Value_Offset.
class GEOTIFF_TAGS {
 public:
  unsigned char bytes[8];
};
