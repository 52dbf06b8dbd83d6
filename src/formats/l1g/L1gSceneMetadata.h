#pragma once
// What a scene's metadata file tells the session: sizes, corners, zone,
// datum, cell sizes and projection, and from them the GeoTIFF ProjectedCSType
// code and GeoKey directory that saves of L1G results carry.
#include <string>

class L1G_METAFILE_PARSER;

struct L1gSceneCorners {
  double upperLeftX = 0, upperLeftY = 0, lowerRightX = 0, lowerRightY = 0;
  bool northern = true;
  std::string label;  // "Northern Hemisphere WGS84 UTM  Zone 13"
};

// What a reading asks beyond the common keys: the thermal band's size, and
// the code of a datum and zone.
struct L1gMetadataKeys {
  bool thermalSizes = true;
  int (*projectedCsCode)(const std::string& datum, int zone) = nullptr;  // null: projectedCsTypeCode
};

// Reads every key from the parser's open file in the session's order, logs
// each and stores sizes, cell size, the upper-left corner and the code in the
// session (southern northings less 10000000). Raises EConvertError on a
// value that does not convert; what was stored before stays.
L1gSceneCorners readL1gSceneMetadata(L1G_METAFILE_PARSER& parser, const L1gMetadataKeys& keys = {});

// Datum prefix followed by the zone's absolute value in two digits: "WGS84"
// and 13 give 32613, -5 gives 32705. An unknown datum logs "Not a recognized
// projection" and gives 32767 (user-defined).
int projectedCsTypeCode(const std::string& datum, int zone);

// The session's 24-byte GeoKey directory: version 1.1.0 with two keys,
// GTModelTypeGeoKey projected and ProjectedCSTypeGeoKey the code.
void storeL1gGeoKeyDirectory(int code);
