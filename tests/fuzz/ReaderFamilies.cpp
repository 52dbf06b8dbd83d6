/*
 * Drives the strip and tile readers of GET_GEOTIF_I8_DATA over one TIFF file, with one choice byte
 * setting their arguments. readWithEveryReaderFamily reads the directory, turns away headers it
 * cannot size arrays for, reads the tables, and then hands over to readTiles or readStrips. Both
 * write into the same Arrays, so a later reader overwrites what an earlier one left; the values
 * are not looked at, only whether the reads run through. The arrays must be sized before any
 * reader runs, as the readers get bare row pointers.
 */
#include "ReaderFamilies.h"

#include <algorithm>
#include <cstdint>

#include "ReaderSteps.h"
#include "RowTables.h"
#include "display/RGBForm.h"

namespace {

// Arrays of the file's size (padded to whole tiles).
struct Arrays {
  RowTable<unsigned char> bytes0, bytes1, bytes2, bytes3;
  // Members are initialised in the order of their declaration, so each table has to stay above the
  // row pointers taken from it.
  unsigned char** bytes[4];
  RowTable<uint16_t> wordTable;
  uint16_t** words;
  RowTable<float> stripTable;  // RowsPerStrip rows of the sensor float readers
  float** strip;
  // stripRows may be 0 when the header's RowsPerStrip is; the strip table then still gets one row.
  Arrays(int rows, int columns, int stripRows)
      : bytes0(rows, columns), bytes1(rows, columns), bytes2(rows, columns), bytes3(rows, columns),
        bytes{bytes0.rows(), bytes1.rows(), bytes2.rows(), bytes3.rows()},
        wordTable(rows, columns), words(wordTable.rows()),
        stripTable(std::max(stripRows, 1), columns), strip(stripTable.rows()) {}
};

// One family a call, picked by family, over every strip of the file.
void readStrips(GET_GEOTIF_I8_DATA& reader, const TIFF_HEADER& h, const char* path, Arrays& a,
                int family, unsigned char flag, int band, int samples, uint16_t maximum) {
  using R = GET_GEOTIF_I8_DATA;
  const int n = h.stripOffsetsCount, rows = h.imageLength, columns = h.imageWidth;
  const int rps = h.rowsPerStrip;
  const uint32_t* o = h.stripOffsets;
  const uint32_t* c = h.stripByteCounts;
  unsigned char** b8 = a.bytes[0];
  for (int i = 0; i < n; ++i) {
    // The last strip may hold fewer rows and has readers of its own: 5 rows at 2 a strip make
    // three strips, the last with 1 row. In a file of one strip only the last-strip readers run.
    const bool last = i == n - 1;
    switch (family) {
      case 0:
        (reader.*(last ? &R::readChunky4Band8LastStrip : &R::readChunky4Band8Strip))(
            i, a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3], o, c, rows, columns, rps, path);
        break;
      case 1:
        // The readers for 4, 6 and 8 planes share one signature, so a list of member pointers
        // serves them all. They get the same band, which may be beyond the planes a reader is made
        // for.
        for (auto read : {last ? &R::readPlanar4Band8LastStrip : &R::readPlanar4Band8Strip,
                          last ? &R::readPlanar6Band8LastStrip : &R::readPlanar6Band8Strip,
                          last ? &R::readPlanar8Band8LastStrip : &R::readPlanar8Band8Strip})
          (reader.*read)(i, o, c, rows, columns, rps, path, RGBForm, band, n, b8);
        break;
      case 2:
        // The first two pairs scale to bytes and take maximum; the pair after the loop keeps 16
        // bits, so it writes to the word table and takes no maximum.
        for (auto read : {last ? &R::readPlanar4Band16To8LastStrip : &R::readPlanar4Band16To8Strip,
                          last ? &R::readPlanar8Band16To8LastStrip : &R::readPlanar8Band16To8Strip})
          (reader.*read)(i, o, c, rows, columns, rps, path, RGBForm, band, n, flag, b8, maximum);
        (reader.*(last ? &R::readPlanar8Band16LastStrip : &R::readPlanar8Band16Strip))(
            i, o, c, rows, columns, rps, path, RGBForm, band, n, flag, a.words);
        break;
      case 3:
        (reader.*(last ? &R::readChunky4Band16To8LastStrip : &R::readChunky4Band16To8Strip))(
            i, b8, o, c, rows, columns, rps, path, flag, maximum, band);
        (reader.*(last ? &R::readChunkyBand16To8LastStrip : &R::readChunkyBand16To8Strip))(
            i, b8, o, c, rows, columns, rps, path, flag, maximum, band, samples);
        (reader.*(last ? &R::readChunky5Band16To8LastStrip : &R::readChunky5Band16To8Strip))(
            i, b8, o, c, rows, columns, rps, path, flag, maximum, band, samples);
        break;
      case 4:
        // This one has no last-strip form, so it runs on the last strip too; its result is not
        // used.
        reader.findChunky5Band16StripMax(i, o, c, rows, columns, rps, path, flag, band, samples);
        (reader.*(last ? &R::readChunky8Band16LastStrip : &R::readChunky8Band16Strip))(
            i, o, c, rows, columns, rps, path, flag, maximum, band, a.words);
        for (auto read : {last ? &R::readChunky5Band16LastStrip : &R::readChunky5Band16Strip,
                          last ? &R::loadChunky5Band16LastStrip : &R::loadChunky5Band16Strip})
          (reader.*read)(i, a.words, o, c, rows, columns, rps, path, flag, maximum, band, samples);
        break;
      // Family 5, the only value left, as the caller takes it modulo 6. Its sensor argument runs
      // from 300 to 309 with the band.
      default:
        (reader.*(last ? &R::readLastStrip16AsFloatBySensor : &R::readStrip16AsFloatBySensor))(
            i, a.strip, o, c, rows, columns, rps, path, flag, 0.5f, 1.0f, 300 + band);
        break;
    }
  }
}

// Unlike readStrips, this runs all its readers on every tile, so no family is passed.
void readTiles(GET_GEOTIF_I8_DATA& reader, const TIFF_HEADER& h, const char* path, Arrays& a,
               unsigned char flag, int band, uint16_t maximum) {
  // Rounded up, so that a partly filled tile counts: 21 columns in tiles of 16 give 36 / 16 = 2.
  // The sum is made in 64 bits because two large ints could overflow.
  const int64_t across = (int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth;
  const int rows = h.imageLength, columns = h.imageWidth;
  const int length = h.tileLength, width = h.tileWidth;
  const uint32_t* o = h.tileOffsets;
  const uint32_t* c = h.tileByteCounts;
  for (int i = 0; i < h.tileOffsetsCount; ++i) {
    // Tiles are numbered row by row: with 2 across, tile 3 is row 1, column 1. The loop follows
    // the table's count, so surplus entries get rows below the image.
    const int tileRow = int(i / across), tileColumn = int(i % across);
    reader.readTiledChunky3Band8(i, tileRow, tileColumn, a.bytes[0], o, c, rows, columns, length,
                                 width, path, band);
    reader.readTiledChunky4Band16To8(i, tileRow, tileColumn, a.bytes[0], o, c, rows, columns,
                                     length, width, path, maximum, band, flag);
    reader.readTiledChunky8Band16To8(i, tileRow, tileColumn, a.bytes[0], o, c, rows, columns,
                                     length, width, path, maximum, band, flag);
    reader.readTiledChunky8Band16(i, tileRow, tileColumn, a.words, o, c, rows, columns, length,
                                  width, path, flag, band, 0);
  }
}

}  // namespace

void readWithEveryReaderFamily(const std::string& path, unsigned char choice) {
  int order = 0;
  auto header = readDirectory(path, &order);
  const TIFF_HEADER& h = *header;
  if ((order != 73 && order != 77) || h.refused()) return;
  const bool tiled = h.isTiled();
  // Tile sizes are divisors below, so zero must not pass; in a strip file they are unused and not
  // tested.
  if (h.imageWidth <= 0 || h.imageLength <= 0 || (tiled && (h.tileWidth <= 0 || h.tileLength <= 0)))
    return;
  // Arrays as large as the readers may write: the image, padded to whole tiles.
  const int64_t rows = tiled ? (int64_t(h.imageLength) + h.tileLength - 1) / h.tileLength * h.tileLength
                             : h.imageLength;
  // Whole tiles: 21 columns in tiles of 16 become 32, so a reader that copies full tiles stays
  // within the row.
  const int64_t columns = tiled ? (int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth * h.tileWidth
                                : h.imageWidth;
  // Multiplied in 64 bits, since 65536 x 65536 would not fit an int, and tested before anything of
  // that size is allocated.
  if (rows * columns > kMostPixels) return;
  GET_GEOTIF_I8_DATA reader;
  readTables(*header, reader, path, order == 77);
  // Bounds only the strip table, so a huge RowsPerStrip costs no more than the image's rows; the
  // readers still get the header's own value.
  const int stripRows = int(std::clamp<int64_t>(h.rowsPerStrip, 0, rows));
  Arrays arrays(int(rows), int(columns), stripRows);
  // Bands and sample counts beyond the readers' ranges as well.
  const int band = choice % 10;
  // The fields share bits of choice. For 90, band is 0, samples 22 % 10 = 2, family 5 and flag 11
  // & 1 = 1.
  const int samples = (choice >> 2) % 10;
  const int family = (choice >> 4) % 6;
  // Keeps the low 16 bits, so a declared maximum of 65536 becomes 0.
  const uint16_t maximum = uint16_t(h.maxSampleValue);
  const unsigned char flag = (choice >> 3) & 1;
  if (tiled) {
    readTiles(reader, h, path.c_str(), arrays, flag, band, maximum);
  } else {
    readStrips(reader, h, path.c_str(), arrays, family, flag, band, samples, maximum);
  }
}
