/*
 * Turns the metadata file of an L1G group into the sizes, map corners and projection code that the
 * form, the windows and the session hold for that group. The metafile name is derived from a band
 * path in the input list, the parser fills the session, and the values are then copied into the
 * form. A file that fails to open or convert leaves the form as it was, and the user types the
 * band size instead.
 */
#include "batch/BatchL1gMetadata.h"

#include <algorithm>

#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetafileParser.h"
#include "formats/l1g/L1gSceneMetadata.h"
#include "geometry/ShowL1gSceneCorners.h"
#include "geometry/SubsetDataEntryForm.h"
#include "batch/BatchForm.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "session/Session.h"

// A negative zone means south. WGS72BE is computed here: zone 33 gives 32433 and zone -33 gives
// 32533. Zone 0 or 61 fails the range test, and a southern NAD27 zone falls through to the same
// log line.
int batchProjectedCsCode(const std::string& datum, int zone) {
  const bool northern = zone > 0;
  const int zoneNumber = absInt(zone);
  if (zoneNumber >= 1 && zoneNumber <= 60) {
    if (datum == "WGS72BE") return (northern ? 32400 : 32500) + zoneNumber;
    // NAD27 and NAD83 have no southern UTM codes.
    if ((datum == "WGS84" || datum == "WGS72") || (northern && (datum == "NAD27" || datum == "NAD83")))
      return projectedCsTypeCode(datum, zone);
  }
  feedback().log("Not a recognized projection");
  return 32767;
}

namespace {

bool readMetafile(TForm11& form, L1G_METAFILE_PARSER& parser, const std::string& name) {
  if (!parser.openMetafile(name)) return false;
  Session& s = session();
  L1gSceneCorners corners;
  try {
    corners = readL1gSceneMetadata(parser, {.thermalSizes = false, .projectedCsCode = batchProjectedCsCode});
  } catch (const EConvertError&) {
    parser.closeMetafile();
    return false;
  }
  form.panLines = s.metaPanLines;
  form.panSamples = s.metaPanSamples;
  form.bandLines = s.metaBandLines;
  form.bandSamples = s.metaBandSamples;
  Form10->setImageWidth(form.bandSamples);
  Form10->setImageHeight(form.bandLines);
  showL1gSceneCorners(corners);
  parser.closeMetafile();
  if (parser.isNotPanBand() && form.l1gRunCount >= 0 &&
      form.l1gRunCount < int(form.runBandSamples.size())) {
    form.runBandSamples[size_t(form.l1gRunCount)] = form.bandSamples;
    form.runBandLines[size_t(form.l1gRunCount)] = form.bandLines;
    ++form.l1gRunCount;
  }
  // Whole metres are not assumed: a 0.6 m cell stays 0.6.
  form.upperLeftX = s.upperLeftX;
  form.upperLeftY = s.upperLeftY;
  form.pixelScaleX = s.pixelScaleX;
  form.pixelScaleY = s.pixelScaleY;
  form.projectedCsCode = s.projectedCsCode;
  form.l1gColumns = form.bandSamples;
  form.l1gRows = form.bandLines;
  form.panColumns = form.panSamples;
  form.panRows = form.panLines;
  storeL1gGeoKeyDirectory(form.projectedCsCode);
  return true;
}

}  // namespace

bool readBatchL1gMetadata(TForm11& form) {
  L1G_METAFILE_PARSER parser;
  const int back = form.panSizeOutput ? 4 : 3;
  // With metadataCursor at 6 and a step back of 3 this is entry 3. An index outside the list
  // yields an empty name instead of an out-of-range read.
  const int at = form.metadataCursor - back;
  const std::string band =
      at >= 0 && at < int(form.inputFileList.size()) ? form.inputFileList[size_t(at)] : std::string();
  const std::string name = parser.makeMetafileName(band);
  feedback().log("meta file is: " + name);
  if (!readMetafile(form, parser, name)) {
    ShowMessage("Problem opening or processing metadata file.  Enter data manually.");
    // Clears corners an earlier group may have left, since the typed sizes bring none.
    for (MapCorners* window : {static_cast<MapCorners*>(ImageForm), static_cast<MapCorners*>(RGBForm)})
      *window = MapCorners{};
    L1GDataEntryForm->ShowModal();
    form.l1gColumns = L1GDataEntryForm->typedSize(L1GDataEntryForm->widthEditBox);
    form.l1gRows = L1GDataEntryForm->typedSize(L1GDataEntryForm->lengthEditBox);
    // Without a code the outputs carry no GeoKeys rather than a made-up one.
    session().sourceGeoreferenced = false;
  }
  // The pan size is not tested here; loadL1g refuses one that is not positive.
  return form.l1gColumns > 0 && form.l1gRows > 0;
}
