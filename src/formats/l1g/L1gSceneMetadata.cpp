/*
 * Turns a scene's metadata keys into session values, corners and a GeoTIFF coordinate system code.
 * readL1gSceneMetadata walks two tables that pair a parser method with the field it fills, then
 * reads the remaining keys and derives the cell size, hemisphere, label and code from them.
 * projectedCsTypeCode is the default way to that code. storeL1gGeoKeyDirectory is a separate step:
 * the caller passes it the code, and it writes the key directory into the session's buffer.
 */
#include "formats/l1g/L1gSceneMetadata.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "formats/l1g/L1gMetafileParser.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Application.h"

namespace {

// The prefixes are text because the two zone digits are appended before the whole is converted to
// a number.
struct DatumPrefix {
  const char* datum;
  const char* north;
  const char* south;
};

const DatumPrefix kDatumPrefixes[] = {
    {"NAD27", "267", "320"},
    {"NAD83", "269", "321"},
    {"WGS72", "322", "323"},
    {"WGS84", "326", "327"},
};

void logValue(const std::string& label, const std::string& value) {
  feedback().log(label + value);
}


// A row with a null member reads nothing and only logs its label, as a separator.
struct SizeKey {
  int Session::*member;
  int (L1G_METAFILE_PARSER::*read)();
  const char* label;
};

struct CornerKey {
  double L1gSceneCorners::*member;
  double (L1G_METAFILE_PARSER::*read)();
  const char* label;
};

using P = L1G_METAFILE_PARSER;

const SizeKey kSizes[] = {
    {&Session::metaPanLines, &P::readProductLinesPan, "panLines is: "},
    {&Session::metaPanSamples, &P::readProductSamplesPan, "panSamples is: "},
    {&Session::metaBandLines, &P::readProductLinesRef, "bandLines is: "},
    {&Session::metaBandSamples, &P::readProductSamplesRef, "bandSamples is: "},
    {nullptr, nullptr, " "},
    {&Session::metaThermalLines, &P::readProductLinesThm, "THMLines is: "},
    {&Session::metaThermalSamples, &P::readProductSamplesThm, "THMSamples is: "},
};

const CornerKey kCorners[] = {
    {&L1gSceneCorners::upperLeftX, &P::readUlCornerMapX, "PRODUCT_UL_CORNER_MAPX is: "},
    {&L1gSceneCorners::lowerRightX, &P::readLrCornerMapX, "PRODUCT_LR_CORNER_MAPX is: "},
    {&L1gSceneCorners::upperLeftY, &P::readUlCornerMapY, "PRODUCT_UL_CORNER_MAPY is: "},
    {&L1gSceneCorners::lowerRightY, &P::readLrCornerMapY, "PRODUCT_LR_CORNER_MAPY is: "},
};

}  // namespace

L1gSceneCorners readL1gSceneMetadata(L1G_METAFILE_PARSER& parser, const L1gMetadataKeys& keys) {
  Session& s = session();
  for (const SizeKey& key : kSizes) {
    // Leaving the loop here skips both thermal rows, which works only while they stand last in
    // kSizes.
    if (!keys.thermalSizes && key.member == &Session::metaThermalLines) break;
    if (!key.member) {
      feedback().log(key.label);
      continue;
    }
    s.*key.member = (parser.*key.read)();
    logValue(key.label, IntToStr(s.*key.member));
  }
  s.bandSlot4Rows = s.metaPanLines;
  s.bandSlot4Columns = s.metaPanSamples;
  s.bandSlot1Rows = s.metaBandLines;
  s.bandSlot1Columns = s.metaBandSamples;
  // Cleared before the remaining keys are read, so a conversion error further down leaves 0 and
  // not the code of an earlier scene.
  s.projectedCsCode = 0;

  L1gSceneCorners corners;
  for (const CornerKey& key : kCorners) {
    corners.*key.member = (parser.*key.read)();
    logValue(key.label, FloatToStr(corners.*key.member));
  }

  feedback().log(" ");
  const int zone = parser.readZoneNumber();
  logValue("ZONE_NUMBER is:            ", IntToStr(zone));
  const std::string datum = parser.readReferenceDatum();
  logValue("REFERENCE_DATUM is:        ", datum);
  const double cellPan = parser.readGridCellSizePan();
  logValue("GRID_CELL_SIZE_PAN is:     ", FloatToStr(cellPan));
  const double cellRef = parser.readGridCellSizeRef();
  logValue("GRID_CELL_SIZE_REF is:     ", FloatToStr(cellRef));
  const std::string projection = parser.readMapProjection();
  logValue("MAP_PROJECTION is:         ", projection);

  // The width of the band picks the cell size: 15000 samples take the pan cell, 7500 the
  // reflective one, and exactly 10000 still the reflective one.
  s.pixelScaleX = s.pixelScaleY = s.metaBandSamples > 10000 ? cellPan : cellRef;
  corners.northern = zone > 0;
  if (corners.northern) {
    feedback().log(" ");
  } else {
    // Removes the false northing of southern UTM zones: 6200000 becomes -3800000. This has to come
    // before the corner is copied to the session below.
    corners.upperLeftY -= 10000000;
    corners.lowerRightY -= 10000000;
  }
  corners.label = std::string(corners.northern ? "Northern" : "Southern") + " Hemisphere " +
                  datum + " " + projection + "  Zone " + IntToStr(absInt(zone));
  s.upperLeftX = corners.upperLeftX;
  s.upperLeftY = corners.upperLeftY;

  s.projectedCsCode = (keys.projectedCsCode ? keys.projectedCsCode : projectedCsTypeCode)(datum, zone);
  feedback().log("projectedTypeCSGeoKey is: " + IntToStr(s.projectedCsCode));
  return corners;
}

int projectedCsTypeCode(const std::string& datum, int zone) {
  for (const DatumPrefix& entry : kDatumPrefixes) {
    if (datum != entry.datum) continue;
    // The zone needs two digits: 5 with WGS84 north must give 32605, where an unpadded 5 would
    // give 3265.
    std::string zoneText = IntToStr(absInt(zone));
    if (zoneText.size() < 2) zoneText = "0" + zoneText;
    try {
      return StrToInt((zone > 0 ? entry.north : entry.south) + zoneText);
    } catch (const EConvertError&) {
      ShowMessage("Problem processing projectedTypeCSGeoKey ");
      return 0;
    }
  }
  // The bare zone would name another coordinate system; 32767 is "user-defined".
  feedback().log("Not a recognized projection");
  return 32767;
}

void storeL1gGeoKeyDirectory(int code) {
  // Four header values, then four for each key: its id, 0 for a value held in the entry itself, a
  // count of 1, and the value.
  const uint16_t keys[12] = {1, 1, 0, 2, 1024, 0, 1, 1, 3072, 0, 1, uint16_t(code)};
  Session& s = session();
  s.allocateGeoKeyBuffer(int(sizeof keys));
  for (int i = 0; i < 12; ++i) {
    // Low byte first, whatever the machine's own order: code 32613 is 0x7F65 and ends the buffer
    // as 0x65, 0x7F.
    s.geoKeyBuffer[2 * i] = uint8_t(keys[i] & 0xFF);
    s.geoKeyBuffer[2 * i + 1] = uint8_t(keys[i] >> 8);
  }
  s.sourceGeoreferenced = true;  // the scene's metadata placed it
}
