// The layout dispatch of the full read: which decoder or splitter a file
// goes to. Both byte orders run the same steps; the tables say what each
// reads, and the II and MM columns where the two differ on purpose.
#include <algorithm>
#include <span>
#include <string>

#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"
#include "vcl/Application.h"

using Controller = GEOTIFF_FILE_CONTROLLER;

namespace {

// What a layout row does with the file (path, array flag).
using Action = void (*)(Controller&, const char*, unsigned char);

enum ByteOrders { II = 1, MM = 2, both = II | MM };
enum class Tiling { either, stripped, tiled };
constexpr int any = 0;

// The first row that fits the file's byte order and layout applies.
struct LayoutRow {
  ByteOrders orders;
  Tiling tiling;
  int planar, bits, samples;  // any matches every value
  Action action;
  // Gray rows whose splitter leaves the image array unwritten: the array
  // is cleared so that it reads as 0.
  bool clearsImageArray = false;
};

const LayoutRow* firstRow(std::span<const LayoutRow> rows, bool mm, bool tiled, int planar,
                          int bits, int samples) {
  auto fits = [](int wanted, int value) { return wanted == any || wanted == value; };
  for (const LayoutRow& row : rows) {
    if ((row.orders & (mm ? MM : II)) == 0) continue;
    if (row.tiling != Tiling::either && (row.tiling == Tiling::tiled) != tiled) continue;
    if (fits(row.planar, planar) && fits(row.bits, bits) && fits(row.samples, samples)) return &row;
  }
  return nullptr;
}

// ---- Actions, by the arrays and arguments the decoder or splitter takes --------------

template <void (Controller::*decode)(unsigned char**, const char*, unsigned char)>
void intoImage(Controller& c, const char* path, unsigned char arrayFlag) {
  (c.*decode)(c.imageArray, path, arrayFlag);
}

template <void (Controller::*split)(unsigned char**, const char*)>
void splitImage(Controller& c, const char* path, unsigned char) {
  (c.*split)(c.imageArray, path);
}

template <void (Controller::*split)(unsigned char**, const char*)>
void splitBand1(Controller& c, const char* path, unsigned char) {
  (c.*split)(c.band1Array, path);
}

template <void (Controller::*split)(unsigned char**, const char*, int), int bands>
void splitBands(Controller& c, const char* path, unsigned char) {
  (c.*split)(c.band1Array, path, bands);
}

template <void (Controller::*show)(const char*)>
void shown(Controller& c, const char* path, unsigned char) {
  (c.*show)(path);
}

template <void (Controller::*load)(unsigned char**, unsigned char**, unsigned char**, const char*)>
void intoBands(Controller& c, const char* path, unsigned char) {
  (c.*load)(c.band1Array, c.band2Array, c.band3Array, path);
}

// The fourth band goes to slot 5, not slot 4.
void fourBandsIntoSlots(Controller& c, const char* path, unsigned char) {
  c.splitChunky4Band8(c.band1Array, c.band2Array, c.band3Array, c.band5Array, path);
}

void fiveBands16(Controller& c, const char* path, unsigned char) {
  if (c.displayBits == 16) {
    c.splitChunky5Band16Keep16(c.band1Array, path, 5);
  } else if (c.displayBits == 8) {
    c.splitChunky5Band16To8(c.band1Array, path, 5);
  } else {
    Refuse("Illegal bit count");
  }
}

void notAcceptableBox(Controller&, const char*, unsigned char) {
  Refuse("Not an acceptable .tiff file.");
}

void digitalGlobeBox(Controller&, const char*, unsigned char) {
  Refuse("This Digital Globe file format and band combination not currently supported.");
}

// Rows that only say why the file is refused.
bool refuses(const LayoutRow& row) {
  return row.action == notAcceptableBox || row.action == digitalGlobeBox;
}

// ---- The tables -----------------------------------------------------------------------------

// Gray files (Photometric 1; 3 too when little-endian) of 8 or 16 bits. A
// little-endian stripped file of other sample counts fits no row.
const LayoutRow grayLayouts[] = {
    {II, Tiling::tiled, 1, 16, 8, splitImage<&Controller::splitTiled8Band16>},
    {II, Tiling::tiled, 1, 8, 3, splitImage<&Controller::splitTiled3Band8>},
    {both, Tiling::tiled, any, any, any, intoImage<&Controller::decodeGrayTiles>},
    {both, Tiling::stripped, any, any, 1, intoImage<&Controller::decodeGrayStrips>},
    {II, Tiling::stripped, any, 8, 5, splitBands<&Controller::splitChunky5Band8, 5>, true},
    {II, Tiling::stripped, any, 16, 5, fiveBands16, true},
    {MM, Tiling::stripped, any, any, any, intoImage<&Controller::decodeGrayStrips>},
};

// Colour and multi-band files (Photometric 2) shown or split: array flag 0.
const LayoutRow shownColourLayouts[] = {
    {both, Tiling::either, 1, 8, 3, shown<&Controller::showChunkyRgb8>},
    {II, Tiling::either, 1, 16, 8, splitBands<&Controller::splitChunky8Band16, 8>},
    {MM, Tiling::tiled, 1, 16, 4, splitBand1<&Controller::splitTiledMM4Band16>},
    {MM, Tiling::stripped, 1, 16, 4, splitBand1<&Controller::splitStripsMM4Band16>},
    {both, Tiling::either, 2, 8, 3, shown<&Controller::showPlanarRgb8>},
    {both, Tiling::either, 2, 8, 4, splitBand1<&Controller::splitPlanar4Band8>},
    {both, Tiling::either, 2, 8, 6, splitBand1<&Controller::splitPlanar6Band8>},
    {both, Tiling::either, 2, 8, 8, splitBand1<&Controller::splitPlanar8Band8>},
    {both, Tiling::either, 2, 16, 3, shown<&Controller::showPlanarRgb16>},
    {II, Tiling::either, 2, 16, 4, splitBand1<&Controller::splitPlanar4Band16>},
    {both, Tiling::either, 2, 16, 8, splitBand1<&Controller::splitPlanar8Band16>},
    {both, Tiling::either, any, any, any, digitalGlobeBox},
};

// Colour and multi-band files into band arrays: array flag not 0. A file
// no row fits reads nothing.
const LayoutRow colourIntoBandLayouts[] = {
    {both, Tiling::either, 1, 8, 3, intoBands<&Controller::loadChunkyRgb8>},
    {II, Tiling::either, 1, 8, 4, fourBandsIntoSlots},
    {MM, Tiling::either, 1, 8, any, intoBands<&Controller::loadChunkyRgb8>},
    {both, Tiling::either, 2, 8, any, intoBands<&Controller::loadPlanarRgb8>},
    {both, Tiling::either, 2, 16, any, intoBands<&Controller::loadPlanarRgb16>},
    {both, Tiling::either, 2, any, any, notAcceptableBox},
};

}  // namespace

void Controller::dispatchLayout(const char* path, unsigned char arrayFlag) {
  const bool mm = bigEndian != 0;
  const bool tiled = tiffHeader->isTiled();
  // Palette files are read as gray only when little-endian, tiled colour
  // files only when big-endian.
  const bool gray = photometric == 1 || (!mm && photometric == 3);
  if (compression == 1 && gray && (bitsPerSample == 8 || bitsPerSample == 16)) {
    readGrayLayout(path, arrayFlag);
  } else if (compression == 1 && photometric == 2 && (mm || tileWidth == 0)) {
    readColourLayout(path, arrayFlag);
  } else if (compression == 1 && photometric == 1 && bitsPerSample == 32 && !tiled) {
    readElevationBranch(path, arrayFlag);
  } else {
    showNotAcceptable();
  }
}

void Controller::readGrayLayout(const char* path, unsigned char arrayFlag) {
  const int n = bitsPerSampleCount;
  const bool tiled = tiffHeader->isTiled();
  const LayoutRow* row =
      firstRow(grayLayouts, bigEndian != 0, tiled, planarConfiguration, bitsPerSample, n);
  // A stripped file of these sample counts has no tile tables to read; it
  // is refused rather than read as tiles.
  if (row == nullptr) {
    refuseFile("A stripped gray file of " + std::to_string(n) + " samples per pixel cannot be read.");
    return;
  }
  if (!imageFitsFile()) return;
  if (tiled) {
    tiffLog("Executing tile code");
    if (!readTileTables(path)) return;
    int paddedRows = 0, paddedColumns = 0;
    paddedTileSize(paddedRows, paddedColumns);
    if (arrayFlag != 0) imageArray = allocateBand(paddedRows, paddedColumns, false);
  } else {
    if (!readStripTables(path)) return;
    if (arrayFlag != 0) imageArray = allocateBand(rows, columns, row->clearsImageArray);
  }
  row->action(*this, path, arrayFlag);
  if (bigEndian) {
    tiffLog("  ");
    tiffLog("Generating grayscale  image.");
  }
}

void Controller::readColourLayout(const char* path, unsigned char arrayFlag) {
  const int n = bitsPerSampleCount;
  const int bits = bitsPerSample;
  const bool tiled = tiffHeader->isTiled();
  if (!bigEndian) {
    tiffLog("  ");
    tiffLog("Generating RGB image.");
  }
  if (tooFewColourSamples(arrayFlag) || !imageFitsFile()) return;
  const LayoutRow* shownRow =
      firstRow(shownColourLayouts, bigEndian != 0, tiled, planarConfiguration, bits, n);
  const LayoutRow* row =
      arrayFlag == 0 ? shownRow
                     : firstRow(colourIntoBandLayouts, bigEndian != 0, tiled, planarConfiguration,
                                bits, n);
  // A layout no band reader takes is refused as the picture refuses it,
  // before any band is allocated: no empty band reaches a window.
  if (arrayFlag != 0 && (row == nullptr || refuses(*row))) {
    if (shownRow != nullptr && refuses(*shownRow)) {
      shownRow->action(*this, path, arrayFlag);
    } else {
      showNotAcceptable();
    }
    return;
  }
  // A planar tiled file holds the tiles of its planes one plane after another.
  const int planes = planarConfiguration == 2 ? std::clamp(n, 1, 3) : 1;
  if (tiled ? !readTileTables(path, planes) : !readStripTables(path)) return;
  if (arrayFlag != 0 && tiled) {
    int paddedRows = 0, paddedColumns = 0;
    paddedTileSize(paddedRows, paddedColumns);
    // The 8-bit tile readers write every tile whole (zeros where the file
    // holds none); arrays no decoder fills read as 0.
    const bool cleared = bits != 8;
    band1Array = allocateBand(paddedRows, paddedColumns, cleared);
    band2Array = allocateBand(paddedRows, paddedColumns, cleared);
    band3Array = allocateBand(paddedRows, paddedColumns, cleared);
  } else if (arrayFlag != 0) {
    band1Array = allocateBand(rows, columns);
    band2Array = allocateBand(rows, columns);
    band3Array = allocateBand(rows, columns);
    if (!bigEndian && n == 4) band5Array = allocateBand(rows, columns);
  }
  if (row != nullptr) row->action(*this, path, arrayFlag);
}
