#pragma once
// Multi-band TIFF bundles written by libtiff (planar or chunky, stripped or
// tiled, either byte order), and what gdalinfo says of a file.
#include <functional>
#include <string>
#include <vector>

struct BundleLayout {
  int width = 37, height = 23;
  int samples = 4;
  int bits = 8;
  bool planar = false;
  bool rgb = true;         // photometric RGB, else min-is-black
  int tile = 0;            // tile width and length; 0: strips
  int rowsPerStrip = 5;
  bool bigEndian = false;
  int maxSampleValue = -1;  // -1: no tag
};

// The sample the fixtures hold at (row, column) of band k (0-based).
unsigned bundleSample(const BundleLayout& layout, int row, int column, int k);

// Writes the bundle with the georeference of an image at (300000,
// 5000000.7), 30 m pixels, EPSG 32633.
void writeBundle(const std::string& path, const BundleLayout& layout);

// A gray band of rows x columns (8 or 16 bits, strips of 9 rows) with the
// same georeference; returns the path.
std::string writeGrayBand(const std::string& path, int rows, int columns, int bits,
                          const std::function<unsigned(int row, int column)>& value);

// What `gdalinfo -json` says of a file, and the text of one item of it
// ("size", "geoTransform", "coordinateSystem", the first band's "type"),
// "" when absent.
std::string gdalJson(const std::string& path);
std::string jsonItem(const std::string& json, const std::string& item);

// The six numbers of gdalinfo's geotransform of a file; empty when it has none.
std::vector<double> geoTransformOf(const std::string& path);
