// The bundle splitters of GEOTIFF_FILE_CONTROLLER: a multi-band TIFF file
// (planar, chunky or tiled) into one single-band GeoTIFF file per band,
// read band by band into one band array through the strip and tile readers.
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "raster/tiff/ControllerProgress.h"
#include "raster/tiff/SampleConversion.h"
#include "session/AllocationManager.h"
#include "writers/GeoTiffWriter.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SplitFileNames.h"
#include "vcl/Application.h"

using Controller = GEOTIFF_FILE_CONTROLLER;
using Reader = GET_GEOTIF_I8_DATA;

// What one split logs, reads and writes. The members below fill it by position, as in {opening,
// bandLines, fileNumbers, 16, false}, so the order of the fields must not change.
struct GEOTIFF_FILE_CONTROLLER::SplitPlan {
  std::vector<const char*> openingLines;
  // May be shorter than fileNumbers or empty: a band without a line is read without one, as in the
  // tiled plans.
  std::vector<const char*> bandLines;  // one a band, logged before it is read
  // Its length sets how many bands are split. The band read is the position in the list, not the
  // number in it: with {1, 2, 3, 4, 5, 7} the sixth band of the bundle goes to the file "-7".
  std::vector<int> fileNumbers;        // the "-k" of each band's file
  // Must agree with the sample type of the split: 8 with unsigned char arrays, 16 with uint16_t,
  // since it becomes the depth given to the writer.
  int outputBits = 8;
  // Its 16-bit samples may be shifted right instead of scaled.
  bool bitShiftOffered = true;
};

namespace {

const char* const blue = "Reading blue band.";
const char* const green = "Reading green band.";
const char* const red = "Reading red band.";
const char* const nir = "Reading NIR band.";
const char* const i16Strips = "Reading i16 strip data and decoding.";
const char* const i16Tiles = "Reading i16 tile data and decoding.";

std::vector<int> numbered(int bands) {
  std::vector<int> numbers(static_cast<size_t>(bands));
  for (int k = 0; k < bands; ++k) numbers[size_t(k)] = k + 1;
  return numbers;
}

std::vector<const char*> repeated(const char* line, int bands) {
  return std::vector<const char*>(size_t(bands), line);
}

std::vector<const char*> planarOpening(const char* decoding) {
  return {" ", decoding, "  ", "Writing image data to the bitmap display object"};
}

// Specialised for the two sample types, so that splitEachBand can choose the allocation from its
// template argument alone. The freeRows overloads below are the counterpart and need the same row
// count.
template <class Sample>
Sample** allocateRows(int rows, int columns);
template <>
unsigned char** allocateRows<unsigned char>(int rows, int columns) {
  AllocationManager allocator;
  return allocator.allocateByteRows(nullptr, rows, columns);
}
template <>
uint16_t** allocateRows<uint16_t>(int rows, int columns) {
  AllocationManager allocator;
  return allocator.allocateUInt16Rows(nullptr, rows, columns);
}
void freeRows(unsigned char** band, int rows) { AllocationManager().freeByteRows(band, rows); }
void freeRows(uint16_t** band, int rows) { AllocationManager().freeUInt16Rows(band, rows); }

}  // namespace

// ---- Names and the band output step ---------------------------------------------------

std::string Controller::splitBandFileName(const std::string& baseName, int k) {
  return insertBeforeLastFour(baseName, "-" + std::to_string(k));
}

namespace {

// The shared body of both writeBandGeoTiff overloads. The fields are set first, then the file is
// opened, laid out, given its directory and tag data, and last its rows; a step that fails ends
// the function before the later ones run.
template <class Sample>
void writeBand(Controller& c, const std::string& fileName, Sample** band, int rowCount,
               int columnCount, double scaleX, double scaleY, double leftX, double topY,
               const unsigned char* geoKeys, int geoKeyByteCount, int bits) {
  GeoTiffWriter writer;
  writer.setBitsPerSample(bits);
  writer.setRows(rowCount);
  writer.setColumns(columnCount);
  writer.setPixelCount(rowCount * columnCount);
  writer.setPixelScaleX(scaleX);
  writer.setPixelScaleY(scaleY);
  writer.setPixelScaleZ(0);
  // Raster point (0, 0, 0) is tied to (leftX, topY, 0), so the coordinates passed in are those of
  // the image's upper-left corner.
  writer.setTiepointI(0);
  writer.setTiepointJ(0);
  writer.setTiepointK(0);
  writer.setTiepointX(leftX);
  writer.setTiepointY(topY);
  writer.setTiepointZ(0);
  // The writer overwrites values of the array it is given: a copy keeps
  // the bundle's tie points for the next band.
  std::vector<double> tiepoints(c.tiepoints != nullptr ? size_t(std::max(c.tiepointCount, 0)) : 0);
  // With no tie points, or a count below 0, the vector is empty and nothing is copied; the writer
  // then gets a null array and a count of 0.
  std::copy(c.tiepoints, c.tiepoints + tiepoints.size(), tiepoints.begin());
  writer.setTiepointArray(tiepoints.empty() ? nullptr : tiepoints.data());
  writer.setTiepointCount(int(tiepoints.size()));
  writer.setGeoKeyBuffer(geoKeys);
  writer.setGeoKeyByteCount(geoKeyByteCount);
  if (!writer.openOutputFile(fileName)) return;
  if (!writer.computeLayout(1) || !writer.buildDirectory(fileName, 1) ||
      !writer.writeDirectory(fileName) || !writer.writeTagData())
    return;
  // The choice is made at compile time because each writer call takes its own pointer type; an
  // ordinary if would have to compile both calls for either type.
  if constexpr (sizeof(Sample) == 2) {
    writer.writeRowArray16(fileName, band, rowCount, columnCount);
  } else {
    writer.writeRowArray8(fileName, band, rowCount, columnCount);
  }
}

// No band file from an empty base name, none over the bundle or another
// input however named (the replace question refuses those), and none over
// an existing file unless the person agrees. The band files are the split's
// result: without them the command ends there.
bool bandFilesAllowed(const Controller& c, const std::vector<int>& numbers) {
  if (c.outputBaseName.empty()) {
    Refuse("No output file name was given: nothing was written.");
    return false;
  }
  // The names come from the same function and base name that writeBundleBandOf uses, so the
  // question is asked about exactly the files the split would write.
  std::vector<std::string> names;
  for (int k : numbers) names.push_back(Controller::splitBandFileName(c.outputBaseName, k));
  if (replacingConfirmed(names)) return true;
  EndCommandEarly();
  return false;
}

// Writes imageLength by imageWidth from the header, not the size of the array. The tiled splits
// pass a larger, padded array, and this keeps the padding out of the file. The depth is the
// controller's bitsPerSample, so the caller must have set it to the output depth first.
template <class Sample>
void writeBundleBandOf(Controller& c, int k, Sample** band) {
  const std::string name = Controller::splitBandFileName(c.outputBaseName, k);
  const TIFF_HEADER& h = *c.tiffHeader;
  c.writeBandGeoTiff(name, band, h.imageLength, h.imageWidth, c.pixelScaleX, c.pixelScaleY,
                     c.upperLeftX, c.upperLeftY, session().getGeoKeyBuffer(),
                     session().geoKeyBufferSize, c.bitsPerSample);
  tiffLog("Saving " + name);
  tiffLog(" ");
}

}  // namespace

void Controller::writeBandGeoTiff(const std::string& fileName, unsigned char** band,
                                  int rowCount, int columnCount, double scaleX, double scaleY,
                                  double leftX, double topY, const unsigned char* geoKeys,
                                  int geoKeyByteCount, int bits) {
  writeBand(*this, fileName, band, rowCount, columnCount, scaleX, scaleY, leftX, topY, geoKeys,
            geoKeyByteCount, bits);
}

void Controller::writeBandGeoTiff(const std::string& fileName, uint16_t** band, int rowCount,
                                  int columnCount, double scaleX, double scaleY, double leftX,
                                  double topY, const unsigned char* geoKeys, int geoKeyByteCount,
                                  int bits) {
  writeBand(*this, fileName, band, rowCount, columnCount, scaleX, scaleY, leftX, topY, geoKeys,
            geoKeyByteCount, bits);
}

void Controller::writeBundleBand(int k, unsigned char** band) { writeBundleBandOf(*this, k, band); }
void Controller::writeBundleBand(int k, uint16_t** band) { writeBundleBandOf(*this, k, band); }

// ---- The band-by-band driver ---------------------------------------------------------

template <class Sample, class Fill>
void Controller::splitEachBand(const char* path, const SplitPlan& plan, int arrayRows,
                               int arrayColumns, Fill fill) {
  // The question comes before any state is changed or memory allocated, so a refusal leaves the
  // controller as it was. After it, the bands go one by one through the same array: fill reads
  // band b into it, and writeBundleBand saves it before the next band overwrites it.
  if (!bandFilesAllowed(*this, plan.fileNumbers)) return;
  // From here on bitsPerSample is the depth of the files written, no longer that of the bundle; a
  // caller that needs the bundle's depth has to read it before the split.
  bitsPerSample = plan.outputBits;
  // A value below 0 means no shift, as the test in findTiledMaximum also takes it. Setting it in
  // both cases stops a shift from an earlier split staying in the reader.
  if (stripReader) stripReader->setBitShift(plan.bitShiftOffered ? session().splitBitShift : -1);
  for (const char* line : plan.openingLines) tiffLog(line);
  Sample** band = allocateRows<Sample>(arrayRows, arrayColumns);
  bool reported = false;
  for (size_t i = 0; i < plan.fileNumbers.size(); ++i) {
    // Bands count from 1 by their position in the plan; the number in the file's name is taken
    // separately from fileNumbers.
    const int b = int(i) + 1;
    if (i < plan.bandLines.size()) {
      tiffLog(" ");
      tiffLog(plan.bandLines[i]);
    }
    // The readers keep the bundle open once they have opened it: a bundle
    // that cannot be opened now would leave the array unfilled.
    ReadOnlyFile probe;
    if (!probe.open(path)) {
      // The message is shown once, though the remaining bands are still tried. Skipping to the
      // next band also skips the write, so no file is made from what the array held before.
      if (!reported) ShowMessage("Could not open data file");
      reported = true;
      continue;
    }
    probe.close();
    fill(b, band);
    // Closes the progress that fill may have started for this band, before the file is written.
    feedback().endProgress();
    writeBundleBand(plan.fileNumbers[i], band);
  }
  freeRows(band, arrayRows);
}

// Serves both strip layouts. In a planar bundle each band has its own run of strips, and bands is
// their number; in a chunky one every strip holds samples of all bands, so callers pass 0 and the
// whole file is walked again for each band.
template <class Sample, class ReadStrip>
void Controller::splitStrips(const char* path, const SplitPlan& plan, int bands,
                             ReadStrip read) {
  const TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  splitEachBand<Sample>(path, plan, h.imageLength, h.imageWidth, [&](int b, Sample** band) {
    // With 40 strips and 4 bands, band 3 starts at 2 * 10 = 20 and ends before 3 * 10 = 30. With
    // bands at 0 the range is 0 to 40 for every band.
    const int first = bands > 0 ? (b - 1) * (n / bands) : 0;
    const int end = bands > 0 ? b * (n / bands) : n;
    feedback().startProgress(end - first);
    // The flag for the last strip is passed on because the last strip can hold fewer rows than
    // rowsPerStrip and has a reader of its own.
    walkStrips(first, end, [&](int i, bool last) { read(i, last, b, band); });
  });
}

// Every tile is walked once per band, as the tiled members here read chunky data with the bands
// mixed in each tile.
template <class Sample, class ReadTile>
void Controller::splitTiles(const char* path, const SplitPlan& plan, ReadTile read) {
  int paddedRows = 0, paddedColumns = 0;
  // TIFF tiles at the right and bottom edges are stored at full size, so the array has the padded
  // size rather than the image's; only the image part is written out later.
  paddedTileSize(paddedRows, paddedColumns);
  splitEachBand<Sample>(path, plan, paddedRows, paddedColumns, [&](int b, Sample** band) {
    walkTiles(0, [&](int index, int tileRow, int tileColumn) {
      read(index, tileRow, tileColumn, b, band);
    });
  });
}

// Returns the larger of running and the samples found, so a maximum can be carried through several
// calls; a file that cannot be opened gives running back unchanged.
uint16_t Controller::largestTileSample(const char* path, uint16_t running) {
  const TIFF_HEADER& h = *tiffHeader;
  ReadOnlyFile file;
  if (!file.open(path)) return running;
  std::vector<unsigned char> tile;
  for (int t = 0; t < h.tileOffsetsCount; ++t) {
    // Clears the lowest bit of the byte count, so that the buffer holds whole 16-bit samples: 1001
    // bytes become 1000.
    tile.resize(h.tileByteCounts[t] & ~1u);
    const int64_t got = file.readAt(h.tileOffsets[t], tile.data(), int64_t(tile.size()));
    // Counts samples from the bytes really read, so a tile cut short by the end of the file is
    // searched only as far as it goes.
    running = tiff_samples::largestSample16(tile.data(), got / 2, bigEndian != 0, running, 0);
    // Steps once per row of tiles, which matches the count findTiledMaximum starts the progress
    // with. An image 1000 wide with tiles of 256 has (1000 + 255) / 256 = 4 tiles across, so the
    // step falls after tiles 3, 7, 11 and so on. The sum is made in 64 bits so that it cannot
    // overflow.
    if ((t + 1) % std::max(1, int((int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth)) == 0) {
      feedback().stepProgress();
      processMessages();
    }
  }
  return running;
}

namespace {

// One reader of a full/last pair on the controller's strip reader.
template <class R, class... Args>
void readStrip(Reader* reader, bool last, R full, R lastStrip, Args... args) {
  (reader->*(last ? lastStrip : full))(args...);
}

// A planar member through its reader pair: the readers take the same
// leading arguments, then what tail(band array) gives.
template <class Sample, class R, class Tail>
void splitPlanarBands(Controller& c, const char* path, const Controller::SplitPlan& plan,
                      int bands, R full, R last, Tail tail) {
  // The readers differ only in their closing arguments. The tail function returns those as a
  // tuple, which std::apply unpacks behind the common ones, so one driver serves the byte, scaled
  // and 16-bit readers. The tail is called again for every strip.
  const TIFF_HEADER& h = *c.tiffHeader;
  c.splitStrips<Sample>(path, plan, bands, [&](int i, bool isLast, int b, Sample** band) {
    std::apply(
        [&](auto... rest) {
          // The strip index is that of the whole file, not of the band; the reader also gets b and
          // the total strip count. The closing arguments must match the signature of both readers
          // in the pair.
          readStrip(c.stripReader, isLast, full, last, i, h.stripOffsets, h.stripByteCounts,
                    h.imageLength, h.imageWidth, h.rowsPerStrip, path,
                    static_cast<TRGBForm*>(nullptr), b, h.stripOffsetsCount, rest...);
        },
        tail(band));
  });
}

// The 8-bit members copy each band's bytes.
template <class R>
void splitPlanarBytes(Controller& c, const char* path, const Controller::SplitPlan& plan,
                      int bands, R full, R last) {
  splitPlanarBands<unsigned char>(c, path, plan, bands, full, last,
                                  [](unsigned char** band) { return std::tuple(band); });
}

// The 16-bit members scaled to 8 bits by the bundle's maximum.
template <class R>
void splitPlanarScaled(Controller& c, const char* path, const Controller::SplitPlan& plan,
                       int bands, R full, R last) {
  // maxSampleValue is read from the controller as each strip is read, so it must hold the bundle's
  // maximum before the split starts.
  splitPlanarBands<unsigned char>(c, path, plan, bands, full, last, [&](unsigned char** band) {
    return std::tuple(c.bigEndian, band, c.maxSampleValue);
  });
}

// Log text only, one line per band in reading order. The lists are as long as the fileNumbers they
// are used with, so no band goes unannounced.
const std::vector<const char*> fourBandLines{blue, green, red, nir};
const std::vector<const char*> eightBandLines{blue, green, red, nir, nir, nir, nir, nir};
const std::vector<const char*> eight16BandLines{blue,
                                                green,
                                                red,
                                                nir,
                                                "Reading band 5.",
                                                "Reading band 6.",
                                                "Reading band 7.",
                                                "Reading band 8."};

}  // namespace

// ---- Planar bundles ------------------------------------------------------------------------

void Controller::splitPlanar4Band8(unsigned char**, const char* path) {
  // The unnamed array parameter is not used here, nor in the other splitters below: splitEachBand
  // allocates and frees its own band array, and the caller's stays as it is.
  splitPlanarBytes(*this, path,
                   {planarOpening("Reading strip data and decoding."), fourBandLines, numbered(4)},
                   4, &Reader::readPlanar4Band8Strip, &Reader::readPlanar4Band8LastStrip);
}

void Controller::splitPlanar6Band8(unsigned char**, const char* path) {
  // The sixth plane is saved as "-7", so the file numbers are listed by hand; numbered(6) would
  // name it "-6".
  splitPlanarBytes(*this, path,
                   {planarOpening("Reading strip data and decoding."),
                    {blue, green, red, nir, nir, nir}, {1, 2, 3, 4, 5, 7}},
                   6, &Reader::readPlanar6Band8Strip, &Reader::readPlanar6Band8LastStrip);
}

void Controller::splitPlanar8Band8(unsigned char**, const char* path) {
  splitPlanarBytes(*this, path,
                   {planarOpening("Reading strip data and decoding."), eightBandLines, numbered(8)},
                   8, &Reader::readPlanar8Band8Strip, &Reader::readPlanar8Band8LastStrip);
}

void Controller::splitPlanar8Band16(unsigned char**, const char* path) {
  // Takes 16-bit samples but writes 8-bit files: the plan keeps its default of 8 output bits, and
  // the array has byte samples.
  splitPlanarScaled(*this, path,
                    {planarOpening("Reading strip data and decoding."), eight16BandLines,
                     numbered(8)},
                    8, &Reader::readPlanar8Band16To8Strip, &Reader::readPlanar8Band16To8LastStrip);
}

void Controller::splitPlanar4Band16(unsigned char**, const char* path) {
  splitPlanarScaled(*this, path, {planarOpening(i16Strips), fourBandLines, numbered(4)}, 4,
                    &Reader::readPlanar4Band16To8Strip, &Reader::readPlanar4Band16To8LastStrip);
}

void Controller::splitPlanar8Band16Keep16(unsigned char**, const char* path) {
  // The 16 in the plan and the uint16_t of the template go together. The tail carries no maximum,
  // because the samples keep their depth and are not scaled.
  splitPlanarBands<uint16_t>(*this, path,
                             {planarOpening(i16Strips), eight16BandLines, numbered(8), 16}, 8,
                             &Reader::readPlanar8Band16Strip, &Reader::readPlanar8Band16LastStrip,
                             [&](uint16_t** band) { return std::tuple(bigEndian, band); });
}

// ---- Chunky bundles ------------------------------------------------------------------------

void Controller::splitStripsMM4Band16(unsigned char**, const char* path) {
  const TIFF_HEADER& h = *tiffHeader;
  // The row counter is state that the reader keeps between calls, so it is reset before the first
  // strip of the split.
  stripReader->resetRowCounter();
  // The 0 marks the bundle as chunky: all strips are read four times, and b tells the reader which
  // sample of each pixel to keep.
  splitStrips<unsigned char>(
      path, {{}, repeated(i16Strips, 4), numbered(4)}, 0,
      [&](int i, bool last, int b, unsigned char** band) {
        readStrip(stripReader, last, &Reader::readChunky4Band16To8Strip,
                  &Reader::readChunky4Band16To8LastStrip, i, band, h.stripOffsets,
                  h.stripByteCounts, h.imageLength, h.imageWidth, h.rowsPerStrip, path, bigEndian,
                  maxSampleValue, b);
      });
}

void Controller::splitChunky8Band16(unsigned char**, const char* path, int samples) {
  const TIFF_HEADER& h = *tiffHeader;
  stripReader->resetRowCounter();
  // Eight files are planned whatever samples says; that value only goes on to the reader, after
  // the band number.
  splitStrips<unsigned char>(
      path, {{}, repeated(i16Strips, 8), numbered(8)}, 0,
      [&](int i, bool last, int b, unsigned char** band) {
        readStrip(stripReader, last, &Reader::readChunkyBand16To8Strip,
                  &Reader::readChunkyBand16To8LastStrip, i, band, h.stripOffsets,
                  h.stripByteCounts, h.imageLength, h.imageWidth, h.rowsPerStrip, path, bigEndian,
                  maxSampleValue, b, samples);
      });
}

// Does its own reading instead of using the strip reader, so no row counter is reset and no
// last-strip variant is needed. The rows of a strip follow from its index.
void Controller::splitChunky5Band8(unsigned char**, const char* path, int samples) {
  const TIFF_HEADER& h = *tiffHeader;
  ReadOnlyFile file;
  std::vector<unsigned char> strip;
  // A negative width becomes 0, which gives empty rows instead of a negative row size.
  const int64_t width = std::max(h.imageWidth, 0);
  const int64_t rowBytes = width * samples;
  splitStrips<unsigned char>(
      path, {{}, repeated(i16Strips, 5), numbered(5)}, 0,
      [&](int i, bool, int b, unsigned char** band) {
        // The file is opened at the first strip and stays open for the other strips and bands,
        // since the lambda holds it by reference.
        if (!file.isOpen() && !file.open(path)) return;
        strip.resize(h.stripByteCounts[i]);
        const int64_t held = file.readAt(h.stripOffsets[i], strip.data(), int64_t(strip.size()));
        const int64_t first = int64_t(i) * h.rowsPerStrip;
        // The last strip is cut at the image's length: with 100 rows per strip and 250 rows, strip
        // 2 fills rows 200 to 249.
        const int64_t end = std::min<int64_t>(first + h.rowsPerStrip, h.imageLength);
        // Bytes past what the strip holds read as 0.
        for (int64_t r = first; r < end; ++r) {
          // Rows are counted from the start of the strip, and b - 1 selects the sample in a pixel.
          // For 100 columns of 5 samples, band 2 in the strip's third row starts at 2 * 500 + 1 =
          // 1001, and its column 3 is at 1001 + 15 = 1016.
          const int64_t start = (r - first) * rowBytes + (b - 1);
          unsigned char* row = band[r];
          for (int64_t c = 0; c < width; ++c) {
            const int64_t at = start + c * samples;
            row[c] = at < held ? strip[size_t(at)] : 0;
          }
        }
      });
}

void Controller::splitChunky5Band16Keep16(unsigned char**, const char* path, int samples) {
  const TIFF_HEADER& h = *tiffHeader;
  stripReader->resetRowCounter();
  // Keeps the 16-bit samples: the array type and the plan's 16 output bits must stay in step, as
  // in splitPlanar8Band16Keep16.
  splitStrips<uint16_t>(path, {{}, repeated(i16Strips, 5), numbered(5), 16}, 0,
                        [&](int i, bool last, int b, uint16_t** band) {
                          readStrip(stripReader, last, &Reader::readChunky5Band16Strip,
                                    &Reader::readChunky5Band16LastStrip, i, band, h.stripOffsets,
                                    h.stripByteCounts, h.imageLength, h.imageWidth,
                                    h.rowsPerStrip, path, bigEndian, maxSampleValue, b, samples);
                        });
}

void Controller::splitChunky5Band16To8(unsigned char**, const char* path, int samples) {
  const TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  stripReader->resetRowCounter();
  std::vector<const char*> lines = repeated(i16Strips, 5);
  lines[0] = "Reading i8 strip data and decoding.";
  int bandMaximum = 0;
  // The final false in the plan turns the bit shift off, whatever the session asks for, because
  // this split scales each band by its own maximum.
  splitStrips<unsigned char>(
      path, {{}, lines, numbered(5), 8, false}, 0,
      [&](int i, bool last, int b, unsigned char** band) {
        // Strip 0 comes first for every band, because splitStrips is given 0 and walks the full
        // range each time. That makes it the place to search the band's maximum before any of its
        // samples are scaled; the search reads all strips once more per band.
        if (i == 0) {
          // Each band is scaled by its own largest sample, the last strip's included.
          tiffLog(" ");
          tiffLog("Finding max sample value for scaling.");
          // The variable outlives a single band. Without this reset, a band with a maximum of 900
          // that follows one with 4000 would be scaled by 4000 and come out too dark.
          bandMaximum = 0;
          for (int s = 0; s < n; ++s) {
            bandMaximum = std::max<int>(
                bandMaximum, stripReader->findChunky5Band16StripMax(
                                 s, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                 h.imageWidth, h.rowsPerStrip, path, bigEndian, b, samples));
            // The search takes no progress steps, so pending messages are handled after each strip
            // to keep the window responding.
            processMessages();
          }
          tiffLog("Max value is:  " + std::to_string(bandMaximum));
        }
        readStrip(stripReader, last, &Reader::readChunky5Band16To8Strip,
                  &Reader::readChunky5Band16To8LastStrip, i, band, h.stripOffsets,
                  h.stripByteCounts, h.imageLength, h.imageWidth, h.rowsPerStrip, path, bigEndian,
                  bandMaximum, b, samples);
      });
}

void Controller::splitChunky5Band16ForSave(unsigned char**, const char* path) {
  const TIFF_HEADER& h = *tiffHeader;
  stripReader->resetRowCounter();
  // Every band of the bundle is written, not only the first five.
  splitStrips<uint16_t>(path, {{}, repeated(i16Strips, 8), numbered(8), 16}, 0,
                        [&](int i, bool last, int b, uint16_t** band) {
                          // This reader pair takes the band array as its last argument, unlike the
                          // other chunky readers, which take it right after the strip index.
                          readStrip(stripReader, last, &Reader::readChunky8Band16Strip,
                                    &Reader::readChunky8Band16LastStrip, i, h.stripOffsets,
                                    h.stripByteCounts, h.imageLength, h.imageWidth,
                                    h.rowsPerStrip, path, bigEndian, maxSampleValue, b, band);
                        });
}

void Controller::writeFourBands(unsigned char** first, unsigned char** second,
                                unsigned char** third, unsigned char** fourth) {
  // Takes over the four arrays: they are freed at the end, so the caller must not use them
  // afterwards. They must be four different arrays, each with imageLength rows.
  const std::array<unsigned char**, 4> bands{first, second, third, fourth};
  // The arrays are freed here: no member may keep pointing at them.
  for (unsigned char*** member : {&band1Array, &band2Array, &band3Array, &band5Array})
    if (std::find(bands.begin(), bands.end(), *member) != bands.end()) *member = nullptr;
  if (bandFilesAllowed(*this, numbered(4))) {
    // writeBundleBand takes the depth from this field, and the arrays hold bytes, so it is set
    // before the first write.
    bitsPerSample = 8;
    for (int k = 1; k <= 4; ++k) writeBundleBand(k, bands[size_t(k - 1)]);
  }
  // Runs after a refusal too, since the arrays belong to this method either way.
  for (unsigned char** band : bands) freeRows(band, tiffHeader->imageLength);
}

// ---- The eight-band "Save as 16-Bit" entry --------------------------------------------

void Controller::saveBundleAs16Bit(const char* path) {
  // Stays false until a little-endian header is seen and returns to false when the layout does not
  // fit; the closing message depends on it.
  bool handled = false;
  readWithNewHeader(path, false, [&](bool mm) {
    // Only little-endian bundles are read here; a big-endian one is refused below.
    if (mm) return;
    handled = true;
    // The split needs a strip reader, so it is made before the directory is read. Each path from
    // here on reaches deleteStripReader at the end of the lambda.
    newStripReader();
    stripReader->setUse8BitDisplayBitmaps(use8BitDisplayBitmaps);
    TIFF_HEADER& h = *tiffHeader;
    readDirectory(h, path, false);
    if (h.refused()) {
      refuseFile(h.refusal());
    } else {
      maxSampleValue = 0;
      takeLayout(path, false);
      // Cleared again after takeLayout, so that no maximum left by it reaches the readers, which
      // are to keep the samples as they are.
      maxSampleValue = 0;
      // In TIFF terms: compression 1 is none, photometric 2 is RGB, and planar configuration 1 is
      // chunky, 2 separate planes. Tile sizes of 0 mean that the image is in strips. The test has
      // to come before the split, which overwrites bitsPerSample.
      const bool layout = compression == 1 && photometric == 2 && bitsPerSample == 16 &&
                          tileWidth == 0 && tileLength == 0 &&
                          (planarConfiguration == 1 || planarConfiguration == 2);
      if (!layout) {
        // Hands the case to the message at the end. A directory that was refused, or strips that
        // fail their checks, leaves handled true, so that message is not added.
        handled = false;
      } else if (imageFitsFile() && readStripTables(path)) {
        if (planarConfiguration == 2) {
          splitPlanar8Band16Keep16(band1Array, path);
        } else {
          splitChunky5Band16ForSave(band1Array, path);
        }
      }
    }
    deleteStripReader();
  });
  if (!handled && byteOrder != 0 && (byteOrder == 73 || byteOrder == 77))
    Refuse("Only an uncompressed, stripped, little-endian 16-bit RGB bundle can be saved "
           "as 16-bit band files: nothing was written.");
}

// ---- Tiled bundles -------------------------------------------------------------------------

namespace {

// The maximum search of the 16-bit tiled members, when the bundle has no
// maximum and no bit shift is asked for.
void findTiledMaximum(Controller& c, const char* path) {
  // A maximum already known is kept, and with a bit shift the samples need no divisor; in both
  // cases the pass over all tiles is saved.
  if (c.maxSampleValue != 0 || session().splitBitShift >= 0) return;
  const TIFF_HEADER& h = *c.tiffHeader;
  const int across = int((int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth);
  const int down = int((int64_t(h.imageLength) + h.tileLength - 1) / h.tileLength);
  tiffLog(" Tiles across is: " + std::to_string(across));
  tiffLog(" Tiles down is: " + std::to_string(down));
  // One step per row of tiles; largestTileSample makes the steps.
  feedback().startProgress(down);
  c.maxSampleValue = c.largestTileSample(path, 0);
  feedback().endProgress();
  tiffLog("Max Value is:  " + std::to_string(c.maxSampleValue));
}

}  // namespace

void Controller::splitTiledMM4Band16(unsigned char**, const char* path) {
  const TIFF_HEADER& h = *tiffHeader;
  tiffLog(" ");
  tiffLog(i16Tiles);
  // Must come before the divisor is worked out from maxSampleValue. A maximum of 1500 is then used
  // as it is, while 4000 becomes 2047.
  findTiledMaximum(*this, path);
  // A maximum of 2048 or more scales by 2047 (0 by 255, in the reader).
  const uint16_t tiledDivisor = maxSampleValue >= 2048 ? 2047 : maxSampleValue;
  splitTiles<unsigned char>(path, {{}, {}, numbered(4)}, [&](int t, int i, int j, int b,
                                                             unsigned char** band) {
    // The lambda's t, i and j are the tile's index, tile row and tile column, in the order
    // splitTiles passes them.
    stripReader->readTiledChunky4Band16To8(t, i, j, band, h.tileOffsets, h.tileByteCounts,
                                           h.imageLength, h.imageWidth, h.tileLength, h.tileWidth,
                                           path, tiledDivisor, b, bigEndian);
  });
}

void Controller::splitTiled8Band16(unsigned char**, const char* path) {
  const TIFF_HEADER& h = *tiffHeader;
  tiffLog(" ");
  tiffLog(i16Tiles);
  findTiledMaximum(*this, path);
  // The depth is read once: it must not change during the split.
  if (session().decomposeAs8Bit) {
    // The eight-band 8-bit files scale by 2047, whatever the maximum found.
    const uint16_t eightBandDivisor = 2047;
    // Both branches read the same tiles and write eight files; they differ in the array's sample
    // type, the reader and the plan's output bits, which have to be changed together.
    splitTiles<unsigned char>(path, {{}, {}, numbered(8)}, [&](int t, int i, int j, int b,
                                                               unsigned char** band) {
      stripReader->readTiledChunky8Band16To8(t, i, j, band, h.tileOffsets, h.tileByteCounts,
                                             h.imageLength, h.imageWidth, h.tileLength,
                                             h.tileWidth, path, eightBandDivisor, b, bigEndian);
    });
  } else {
    splitTiles<uint16_t>(path, {{}, {}, numbered(8), 16}, [&](int t, int i, int j, int b,
                                                              uint16_t** band) {
      stripReader->readTiledChunky8Band16(t, i, j, band, h.tileOffsets, h.tileByteCounts,
                                          h.imageLength, h.imageWidth, h.tileLength, h.tileWidth,
                                          path, bigEndian, b, 0);
    });
  }
}

void Controller::splitTiled3Band8(unsigned char**, const char* path) {
  const TIFF_HEADER& h = *tiffHeader;
  tiffLog(" ");
  tiffLog(i16Tiles);
  // The samples are bytes already, so neither a maximum search nor a divisor is needed.
  splitTiles<unsigned char>(path, {{}, {}, numbered(3)}, [&](int t, int i, int j, int b,
                                                             unsigned char** band) {
    stripReader->readTiledChunky3Band8(t, i, j, band, h.tileOffsets, h.tileByteCounts,
                                       h.imageLength, h.imageWidth, h.tileLength, h.tileWidth,
                                       path, b);
  });
}
