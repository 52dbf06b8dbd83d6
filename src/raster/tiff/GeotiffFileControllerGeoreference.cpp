// The georeference step of GEOTIFF_FILE_CONTROLLER: pixel scale, tie points or
// transformation, GeoKeys, the projection name, and the corners handed to
// the session, the image windows and the batch form.
#include <cmath>
#include <cstdlib>

#include "session/DialogFeedback.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

namespace {

// The extent is cut to whole map units before it is divided; an extent
// below one unit (degrees) keeps its fraction rather than giving 0.
double scaleFromExtent(double extent, int size) {
  const double whole = std::trunc(extent);
  return std::fabs(whole != 0.0 ? whole : extent) / size;
}

// The corners handed to each window given.
template <class... Forms>
void handCornersTo(const GEOTIFF_FILE_CONTROLLER& c, Forms*... forms) {
  ((forms->setUpperLeftX(c.upperLeftX), forms->setUpperLeftY(c.upperLeftY),
    forms->setLowerRightX(c.lowerRightX), forms->setLowerRightY(c.lowerRightY)),
   ...);
}

void logCorners(const GEOTIFF_FILE_CONTROLLER& c) {
  tiffLog(" ULX is: " + FloatToStr(c.upperLeftX));
  tiffLog(" ULY is: " + FloatToStr(c.upperLeftY));
  tiffLog(" LRX is: " + FloatToStr(c.lowerRightX));
  tiffLog(" LRY is: " + FloatToStr(c.lowerRightY));
}

// Zero and non-finite georeference values cannot place an image.
double usable(double value, double replacement) {
  return std::isfinite(value) && value != 0.0 ? value : replacement;
}

// A UTM code names its hemisphere (326zz north, 327zz south, and the other
// datums alike); elsewhere the sign of the latitude or northing tells.
unsigned char northernOf(int epsgCode, double y) {
  switch (epsgCode / 100) {
    case 323:
    case 325:
    case 327: return 0;
    case 266:
    case 267:
    case 269:
    case 322:
    case 324:
    case 326: return 1;
    default: return y > 0.0 ? 1 : 0;
  }
}

}  // namespace

void GEOTIFF_FILE_CONTROLLER::readGeoreference(const char* path, bool preview) {
  TIFF_HEADER& h = *tiffHeader;
  if (h.transformationPresent == 1) {
    transformationPresent = 1;
    tiepointCount = 0;
    transformation = h.readTransformation(path, bigEndian);
    computeCornerCoordinates(tiepoints, transformation, h.pixelScaleCount);
    session().sourceGeoreferenced = cornersKnown;
    h.readGeoKeyDirectory(path, bigEndian);
    h.findGeoKeys();
    projectedCsType = h.getProjectedCsType();
    if (preview) {
      modelType = h.getModelType();
      transformationCount = h.getTransformationCount();
    }
    showProjection(projectedCsType, upperLeftY, 0);
    h.geoKeyDirectoryPresent = 0;
    return;
  }
  transformationPresent = 0;
  // ScaleY sits behind ScaleX: a tag of one value gives no pixel scale.
  const int scaleCount = h.pixelScaleCount >= 2 ? h.pixelScaleCount : 0;
  if (scaleCount > 0) {
    pixelScaleX = h.readPixelScaleX(path, bigEndian);
    pixelScaleY = h.readPixelScaleY(path, bigEndian);
  }
  tiepoints = h.readTiepoints(path, bigEndian);
  tiepointCount = h.tiepointCount;
  computeCornerCoordinates(tiepoints, transformation, scaleCount);
  session().sourceGeoreferenced = cornersKnown;
  h.readGeoKeyDirectory(path, bigEndian);
  h.findGeoKeys();
  projectedCsType = h.getProjectedCsType();
  if (preview) modelType = h.getModelType();
  showProjection(projectedCsType, tiepointCount >= 6 ? tiepoints[4] : upperLeftY, 0);
  h.geoKeyDirectoryPresent = 0;
  if (cornersKnown)
    propagateCornerCoordinates(pixelScaleX, pixelScaleY, tiepointI, tiepointJ, tiepointX,
                               tiepointY, columns, rows, 1, 0);
}

void GEOTIFF_FILE_CONTROLLER::computeCornerCoordinates(const double* tiepointArray,
                                                       const double* transformationArray,
                                                       int pixelScaleCountValue) {
  cornersKnown = false;
  lowerRightFromTiepoints = false;
  const int c = columns, r = rows;
  if (pixelScaleCountValue > 0) {
    // A tie point is six values: I, J, K, X, Y, Z.
    if (tiepointArray == nullptr || tiepointCount < 6) {
      tiffLog("No complete tie point: the corners are not computed.");
      return;
    }
    tiepointI = tiepointArray[0];
    tiepointJ = tiepointArray[1];
    tiepointX = tiepointArray[3];
    tiepointY = tiepointArray[4];
    session().setTiePointI(tiepointI);
    session().setTiePointJ(tiepointJ);
    session().copyTiePoints(tiepointArray, tiepointCount);
    session().setTiePointsHeld(true);
    session().setTiePointCount(tiepointCount);
    cornersKnown = true;
    return;
  }
  if (tiepointCount <= 6) {
    const int matrixValues = tiffHeader != nullptr ? tiffHeader->transformationCount : 16;
    if (transformationArray == nullptr || matrixValues < 16 || c <= 0 || r <= 0) {
      tiffLog("No pixel scale or transformation: the corners are not computed.");
      return;
    }
    const double* m = transformationArray;
    tiffLog("Affine transformation ");
    tiffLog(" ");
    tiepointI = tiepointJ = 0;
    tiepointX = upperLeftX = m[3];
    tiepointY = upperLeftY = m[7];
    lowerRightX = c * m[0] + r * m[1] + m[3];
    lowerRightY = c * m[4] + r * m[5] + m[7];
    pixelScaleX = scaleFromExtent(upperLeftX - lowerRightX, c);
    pixelScaleY = scaleFromExtent(upperLeftY - lowerRightY, r);
    handOverCorners();
    cornersKnown = true;
    return;
  }
  // Several tie points: the first gives the upper left, the third (the
  // second when there are only two) the lower right.
  if (tiepointArray == nullptr || tiepointCount < 12) {
    tiffLog("No complete second tie point: the corners are not computed.");
    return;
  }
  const double* t = tiepointArray;
  tiffLog("Affine transformation ");
  tiffLog(" ");
  pixelScaleX = pixelScaleY = bitsPerSampleCount == 4 ? 8.0 : 2.0;
  tiffLog(" XScale is:  " + FloatToStr(pixelScaleX));
  tiffLog(" YScale is:  " + FloatToStr(pixelScaleY));
  tiffLog(" ");
  tiepointI = tiepointJ = 0;
  tiepointX = upperLeftX = t[3];
  tiepointY = upperLeftY = t[4];
  const int lowerRight = tiepointCount >= 18 ? 12 : 6;
  lowerRightX = t[lowerRight + 3];
  lowerRightY = t[lowerRight + 4];
  handOverCorners();
  cornersKnown = true;
  lowerRightFromTiepoints = true;
}

void GEOTIFF_FILE_CONTROLLER::handOverCorners() {
  session().setPixelScaleY(pixelScaleY);
  session().setPixelScaleX(pixelScaleX);
  handCornersTo(*this, ImageForm, RGBForm);
  session().setUpperLeftX(upperLeftX);
  session().setUpperLeftY(upperLeftY);
  session().setTiePointI(tiepointI);
  session().setTiePointJ(tiepointJ);
  logCorners(*this);
  tiffLog(" xScale is: " + FloatToStr(pixelScaleX));
  tiffLog(" yScale is: " + FloatToStr(pixelScaleY));
  tiffLog(" ");
}

void GEOTIFF_FILE_CONTROLLER::propagateCornerCoordinates(double scaleX, double scaleY, double,
                                                         double, double pointX, double pointY,
                                                         int columnCount, int rowCount, int,
                                                         int) {
  const double x0 = usable(pointX, 1.0), y0 = usable(pointY, 1.0);
  const double sx = usable(scaleX, 10.0), sy = usable(scaleY, 10.0);
  upperLeftX = x0;
  if (!lowerRightFromTiepoints) lowerRightX = x0 + columnCount * sx;
  upperLeftY = y0;
  northernHemisphere = northernOf(projectedCsType, y0);
  if (!lowerRightFromTiepoints) lowerRightY = y0 - rowCount * sy;

  if (ImageForm) {  // the windows exist only in the running program
    ImageForm->setNorthernHemisphere(northernHemisphere);
    ImageForm2->setNorthernHemisphere(northernHemisphere);
    RGBForm->setNorthernHemisphere(northernHemisphere);
    RGBComparisonForm->setNorthernHemisphere(northernHemisphere);
    ImageForm5->setNorthernHemisphere(northernHemisphere);
    handCornersTo(*this, ImageForm2);
    ImageForm2->setPixelScaleX(float(sx));
    ImageForm2->setPixelScaleY(float(sy));
    handCornersTo(*this, ImageForm, RGBForm, RGBComparisonForm, ImageForm5);
    dialogFeedback().georeferenceRead(sx, sy, upperLeftX, upperLeftY);
  }
  session().setUpperLeftX(upperLeftX);
  session().setUpperLeftY(upperLeftY);

  logCorners(*this);
  tiffLog(" ");
}

std::string GEOTIFF_FILE_CONTROLLER::projectionText(int epsgCode, double mapY) {
  const std::string code = std::to_string(epsgCode);
  // The prefix is the code without its fourth and fifth characters, the zone
  // those two characters (a five-digit code: three digits, then the zone).
  std::string prefixText = code;
  if (prefixText.size() > 3) prefixText.erase(3, 2);
  const std::string zone = code.size() > 3 ? code.substr(3, 2) : std::string();
  const long prefix = std::strtol(prefixText.c_str(), nullptr, 10);
  const std::string hemisphere = mapY >= 0 ? "Northern" : "Southern";
  auto utm = [&](const char* datum) {
    return std::string(" ") + datum + " UTM " + hemisphere + " Hemisphere Zone " + zone;
  };
  // NAD27 UTM zones are 267xx (266 kept as well); 320xx and 321xx are
  // State Plane zones, not UTM.
  switch (prefix) {
    case 266:
    case 267: return utm("NAD27");
    case 269: return utm("NAD83");
    case 322: return utm("WGS72");
    case 323: return " WGS72 UTM Southern Hemisphere Zone " + zone;
    case 324: return utm("WGS72BE");
    case 325: return " WGS72BE UTM Southern Hemisphere Zone " + zone;
    case 326: return utm("WGS84");
    case 327: return " WGS84 UTM Southern Hemisphere Zone " + zone;
    default: return std::string();
  }
}

void GEOTIFF_FILE_CONTROLLER::showProjection(int epsgCode, double mapY, int) {
  if (modelType != 1) return;
  const std::string text = projectionText(epsgCode, mapY);
  if (text.empty()) {
    tiffLog("Not a recognized projection");
    tiffLog(" ");
  }
  tiffLog(text);
  feedback().showCoordinateSystem(text);
  tiffLog(" ");
}
