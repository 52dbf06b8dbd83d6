#pragma once
// The georeference an image window keeps for its coordinate readouts; the
// georeference and file-open code fill it through the setters.

struct MapCorners {
  double upperLeftX = 0, upperLeftY = 0, lowerRightX = 0, lowerRightY = 0;
  void setUpperLeftX(double x) { upperLeftX = x; }
  void setUpperLeftY(double y) { upperLeftY = y; }
  void setLowerRightX(double x) { lowerRightX = x; }
  void setLowerRightY(double y) { lowerRightY = y; }
};

struct MapReadout : MapCorners {
  unsigned char northernHemisphere = 0;
  unsigned char setNorthernHemisphere(unsigned char flag) { return northernHemisphere = flag; }
};

struct ProbedMapReadout : MapReadout {
  int modelType = 0;  // GTModelTypeGeoKey of the file last probed
  void setModelType(int type) { modelType = type; }
};
