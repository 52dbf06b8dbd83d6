/*
 * Supports the decoder tests with objects that own what they allocate or read: a controller opened
 * in one call, a reader set up over a freshly written file, and a pair of band arrays. Arrays go
 * back to an AllocationManager with a row count, so each owner has to know how many rows its
 * arrays have.
 */
#include "DecodedSamples.h"

#include <gtest/gtest.h>

#include "ReaderSteps.h"
#include "session/AllocationManager.h"
#include "vcl/Vcl.h"

Opened::~Opened() {
  AllocationManager m;
  // Tiled byte arrays hold whole tiles, so 21 image rows in tiles of 16 are freed as 32.
  const int arrayRows = c->tileWidth > 0 ? c->tiledRows : c->rows;
  for (unsigned char** a : {c->imageArray, c->band1Array, c->band2Array, c->band3Array, c->band5Array})
    if (a) m.freeByteRows(a, arrayRows);
  for (uint16_t** a : {c->band1Array16, c->band2Array16, c->band3Array16, c->band4Array16, c->band5Array16})
    if (a) m.freeUInt16Rows(a, c->rows);
  if (c->elevationArray) m.freeFloatRows(c->elevationArray, c->rows);
}

std::unique_ptr<Opened> open(const std::string& path, unsigned char flag, bool eightBitWindows) {
  auto o = std::make_unique<Opened>();
  o->c->setUse8BitDisplayBitmaps(eightBitWindows ? 1 : 0);
  o->c->openTiffFile(path.c_str(), flag);
  return o;
}

ReaderOnFile::ReaderOnFile(const std::string& path, const TiffSpec& spec) {
  // The file has to exist first: the samples, the directory and the reader's tables are all read
  // back from it.
  writeWithLibTiff(path, spec);
  lib = readLibTiffSamples(path);
  header = readDirectory(path);
  readTables(*header, reader, path, spec.bigEndian);
}

BandArrays::BandArrays(int bandRows, int columns)
    : rows(bandRows),
      bytes(AllocationManager().allocateByteRows(nullptr, bandRows, columns)),
      words(AllocationManager().allocateUInt16Rows(nullptr, bandRows, columns)) {}

BandArrays::~BandArrays() {
  AllocationManager m;
  m.freeByteRows(bytes, rows);
  m.freeUInt16Rows(words, rows);
}

std::string describe(const TiffSpec& s) {
  return std::string(s.bigEndian ? "MM" : "II") + " bits " + std::to_string(s.bits) + " samples " +
         std::to_string(s.samples) + " planar " + std::to_string(s.planar) + " rps " +
         std::to_string(s.rowsPerStrip) + " tile " + std::to_string(s.tileWidth) + " max " +
         std::to_string(s.maxSampleValue);
}

uint8_t windowPixel(const TBitmap* b, int r, int c) {
  const unsigned char* scan = const_cast<TBitmap*>(b)->ScanLine(r);
  if (b->PixelFormat() == pf8bit) return scan[c];
  // EXPECT only records a mismatch, so the first byte is still returned.
  EXPECT_EQ(scan[3 * c], scan[3 * c + 1]);
  EXPECT_EQ(scan[3 * c], scan[3 * c + 2]);
  return scan[3 * c];
}
