// The strip distance readers: several 16-bit band files walked strip by
// strip together, each strip of each band to reflectance, and the distance
// or spectral angle of every pixel written into the caller's rows. Memory is
// one strip per band file.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SpectralMeasures.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"
#include "session/AllocationManager.h"
#include "session/DialogFeedback.h"
#include "session/Feedback.h"

namespace {

using imageops::spectral::AngleRounding;

const char* const kNotTiff = "File Read Error.  Not a .tif file.";
const char* const kNotAcceptable = "Not an acceptabe .tiff file.";
// The strip reader's rule that hands over the unsigned samples as they are,
// in both byte orders.
constexpr int kRawSamples = 301;

// Rows of each strip: the tag's value, or the whole image when it is absent
// or larger.
int stripRowsOf(const TIFF_HEADER& h) {
  // With a positive image length the result is at least 1, so it can be divided by: a length of
  // 1000 gives 64 for a tag of 64, and 1000 for a tag of 0 or 5000.
  return h.rowsPerStrip > 0 && h.rowsPerStrip < h.imageLength ? h.rowsPerStrip : h.imageLength;
}

}  // namespace

// One walk's inputs, filled by the computeDistanceArray methods and computeChangeDistanceArray12.
// The paths are borrowed pointers, so the caller's strings must last until the walk returns, and
// at least one path is required.
struct GEOTIFF_FILE_CONTROLLER::StripDistanceRequest {
  std::vector<const char*> paths;
  // One value per compared band. In change mode only the size counts, because every pixel
  // overwrites the values.
  std::vector<float> targets;
  // Must hold a row for each image row and a value for each column; it stays untouched when a band
  // file is refused.
  float** output = nullptr;
  float gain = 1, offset = 0;
  int readMode = 0;     // the strip reader's sample rule
  bool angle = false;   // spectral angle, else Euclidean distance
  bool change = false;  // the first half of the bands against the second
  std::vector<std::string> lines;  // logged before the walk
  // Each band's strip to reflectance; returns the strip, or a new one that
  // replaces it. Null for none.
  std::function<float**(int band, float** strip, int stripRows)> convert;
  // Looked at after each band's conversion in full strips: true stops the walk.
  std::function<bool()> cancelled;
};

// Reads and checks one band file. The strip reader must already exist, since the strip tables are
// loaded through it, and bigEndian is left at this file's order for the caller to pick up.
bool GEOTIFF_FILE_CONTROLLER::openDistanceBand(TIFF_HEADER& h, const char* path,
                                               const TIFF_HEADER* first) {
  const int order = h.readHeader(path);
  if (order != 73 && order != 77) {
    tiffLog(kNotTiff);
    return false;
  }
  // Set before readStripTablesOf below, which picks its table readers by this member.
  bigEndian = order == 77 ? 1 : 0;
  readDirectory(h, path, bigEndian != 0);
  if (h.refused()) {
    tiffLog(h.refusal());
    tiffLog(kNotAcceptable);
    return false;
  }
  // Only uncompressed strips of one sample pass. The positive length is needed before the division
  // below, and the pixel count is formed in 64 bits so that the comparison itself cannot overflow.
  if (h.compression != 1 || h.isTiled() || h.samplesPerPixel > 1 || h.imageWidth <= 0 ||
      h.imageLength <= 0 || h.stripOffsetsCount <= 0 || int64_t(h.imageWidth) * h.imageLength > INT32_MAX) {
    tiffLog(kNotAcceptable);
    return false;
  }
  if (h.bitsPerSample != 16) {
    tiffLog("bitsPerSample error.");
    return false;
  }
  // Rounded up: 1000 rows in strips of 64 need (1000 + 63) / 64 = 16 strips, the last with 40
  // rows.
  const int64_t strips = (int64_t(h.imageLength) + stripRowsOf(h) - 1) / stripRowsOf(h);
  // The count must match exactly, because the walk works out the last strip's rows from it.
  if (h.stripOffsetsCount != strips || !readStripTablesOf(h, path)) {
    tiffLog(kNotAcceptable);
    return false;
  }
  // One strip index and one buffer height serve all the bands, so a file of another layout would
  // pair unrelated pixels.
  if (first && (h.imageWidth != first->imageWidth || h.imageLength != first->imageLength ||
                stripRowsOf(h) != stripRowsOf(*first))) {
    tiffLog(std::string(path) + " differs from the first band file in size or strips.");
    return false;
  }
  return true;
}

// Opens every band before touching the output, then for each strip reads and converts all bands
// and measures each pixel across them. Returns the caller's rows, or null when a file is refused
// or the walk is cancelled; after a cancel the finished strips keep their values and the rest is
// 0.
float** GEOTIFF_FILE_CONTROLLER::computeStripDistances(const StripDistanceRequest& q) {
  const size_t n = q.paths.size();
  std::vector<std::unique_ptr<TIFF_HEADER>> headers;
  // bigEndian is overwritten by each file opened, so every band's order is kept here and files of
  // both orders can be walked together.
  std::vector<unsigned char> orders;
  newStripReader();
  for (const char* path : q.paths) {
    headers.push_back(std::make_unique<TIFF_HEADER>());
    const bool opened = openDistanceBand(*headers.back(), path, headers.size() > 1 ? headers.front().get() : nullptr);
    orders.push_back(bigEndian);
    if (!opened) {
      deleteStripReader();
      return nullptr;
    }
  }
  const TIFF_HEADER& first = *headers.front();
  // The conversions of computeDistanceArray9 read this member when they are called, so it has to
  // be set before the walk.
  columns = first.imageWidth;
  rows = first.imageLength;
  bitsPerSample = 16;
  for (int r = 0; r < rows; ++r) std::fill(q.output[r], q.output[r] + columns, 0.0f);
  const int stripRows = stripRowsOf(first);
  const int strips = first.stripOffsetsCount;

  Feedback& shown = feedback();
  shown.logLines({" ", "Reading strip data and decoding.", "  "});
  for (const std::string& line : q.lines) shown.log(line);
  AllocationManager manager;
  std::vector<float**> buffers(n);
  // The height each buffer was allocated with, which freeing needs. It changes when a conversion
  // replaces the buffer.
  std::vector<int> bufferRows(n, stripRows);
  for (float**& buffer : buffers) buffer = manager.allocateFloatRowsWithProgress(nullptr, stripRows, columns);
  shown.startProgress(strips);
  shown.setProgressPosition(0);
  stripReader->resetRowCounter();

  // In change mode twelve files make six pairs.
  const size_t bands = q.change ? n / 2 : n;
  std::vector<float> x(bands), reference(q.targets);
  bool completed = true;
  for (int s = 0; s < strips && completed; ++s) {
    const bool last = s == strips - 1;
    // With 1000 rows and strips of 64, strip 15 has 1000 - 960 = 40 rows.
    const int rowsHere = last ? rows - s * stripRows : stripRows;
    for (size_t k = 0; k < n && completed; ++k) {
      // Buffers are reused from strip to strip, so a pixel the reader leaves unwritten would
      // otherwise show the previous strip's value.
      for (int r = 0; r < bufferRows[k]; ++r) std::fill(buffers[k][r], buffers[k][r] + columns, 0.0f);
      const TIFF_HEADER& h = *headers[k];
      (stripReader->*(last ? &GET_GEOTIF_I8_DATA::readLastStrip16AsFloatBySensor
                           : &GET_GEOTIF_I8_DATA::readStrip16AsFloatBySensor))(
          s, buffers[k], h.stripOffsets, h.stripByteCounts, rows, columns, stripRows, q.paths[k],
          orders[k], q.gain, q.offset, q.readMode);
      if (q.convert) {
        float** converted = q.convert(int(k), buffers[k], rowsHere);
        // A conversion that worked in place returns the same pointer. Otherwise the old rows are
        // freed with their old height before the new height is stored. Only the last strip can be
        // shorter than stripRows, and nothing is read into its buffer afterwards.
        if (converted != buffers[k]) {
          manager.freeFloatRows(buffers[k], bufferRows[k]);
          buffers[k] = converted;
          bufferRows[k] = rowsHere;
        }
      }
      // Stopping here also skips the strip's remaining bands and its distances, so no pixel is
      // measured from a half-read set.
      if (q.cancelled && q.cancelled()) completed = false;
    }
    for (int r = 0; r < rowsHere && completed; ++r) {
      // Row 5 of strip 2 with 64 rows a strip is image row 133.
      float* out = q.output[s * stripRows + r];
      for (int c = 0; c < columns; ++c) {
        for (size_t k = 0; k < bands; ++k) x[k] = buffers[k][r][c];
        // Band k is held against band k of the second half: with twelve files, file 0 against file
        // 6.
        if (q.change)
          for (size_t k = 0; k < bands; ++k) reference[k] = buffers[bands + k][r][c];
        out[c] = q.angle ? imageops::spectral::spectralAngle(x.data(), reference.data(), int(bands),
                                                             AngleRounding::normProduct)
                         : imageops::spectral::euclideanDistance(x.data(), reference.data(), int(bands));
      }
    }
    shown.stepProgress();
    processMessages();
  }
  // Reached after a cancel as well, so the buffers are released on both ways out.
  for (size_t k = 0; k < n; ++k) manager.freeFloatRows(buffers[k], bufferRows[k]);
  shown.endProgress();
  bitsPerSample = 8;
  deleteStripReader();
  return completed ? q.output : nullptr;
}

namespace {

// A target request of the six- and seven-band readers.
template <size_t N>
GEOTIFF_FILE_CONTROLLER::StripDistanceRequest targetRequest(const std::array<const char*, N>& paths,
                                                            const std::array<float, N>& targets,
                                                            float** output, float gain, float offset,
                                                            int mode, bool angle) {
  GEOTIFF_FILE_CONTROLLER::StripDistanceRequest q;
  q.paths.assign(paths.begin(), paths.end());
  q.targets.assign(targets.begin(), targets.end());
  q.output = output;
  q.gain = gain;
  q.offset = offset;
  q.readMode = mode;
  q.angle = angle;
  q.lines = {"  ", angle ? "Computing Spectral Angle Array" : "Computing Euclidean Distance Array"};
  return q;
}

}  // namespace

// The analysis type serves twice: 700 selects the spectral angle and anything else the distance,
// and the same number goes on as the strip reader's sample rule.
float** GEOTIFF_FILE_CONTROLLER::computeDistanceArray6(const std::array<const char*, 6>& paths,
                                                       const std::array<float, 6>& targets,
                                                       float** output, float gain, float offset,
                                                       int analysisType) {
  return computeStripDistances(
      targetRequest(paths, targets, output, gain, offset, analysisType, analysisType == 700));
}

// As for six bands, except that 1200 is the type that selects the angle.
float** GEOTIFF_FILE_CONTROLLER::computeDistanceArray7(const std::array<const char*, 7>& paths,
                                                       const std::array<float, 7>& targets,
                                                       float** output, float gain, float offset,
                                                       int analysisType) {
  return computeStripDistances(
      targetRequest(paths, targets, output, gain, offset, analysisType, analysisType == 1200));
}

// Files 0 to 5 are compared with files 6 to 11 by Euclidean distance, with samples scaled by gain
// and offset and clamped to 0..1 under rule 201.
float** GEOTIFF_FILE_CONTROLLER::computeChangeDistanceArray12(
    const std::array<const char*, 12>& paths, float** output, float gain, float offset) {
  StripDistanceRequest q;
  q.paths.assign(paths.begin(), paths.end());
  q.output = output;
  q.gain = gain;
  q.offset = offset;
  q.readMode = 201;
  q.change = true;
  // Only gives the reference vector its length of six.
  q.targets.assign(6, 0.0f);
  return computeStripDistances(q);
}

// The type settles the band count, the sample rule and the conversion. Only the first 4, 5, 8 or 9
// paths and targets are used.
float** GEOTIFF_FILE_CONTROLLER::computeDistanceArray9(const std::array<const char*, 9>& paths,
                                                       const std::array<float, 9>& targets,
                                                       float** output, float gain, float offset,
                                                       int analysisType) {
  const int t = analysisType;
  StripDistanceRequest q;
  q.output = output;
  q.gain = gain;
  q.offset = offset;
  q.angle = t == 303 || t == 1303 || t == 2305;
  q.lines = {" ", "Computing TOA Reflectance"};
  graphicsProcessor processor;
  size_t bands = 0;
  if (t == 8) {
    bands = 9;
    q.readMode = 8;
    // The conversions hold the local processor by reference, which works because the walk ends
    // before this method returns. Here k + 2 passes band numbers 2 to 10.
    q.convert = [&](int k, float** strip, int stripRows) {
      return processor.toaReflectanceAliFloat(strip, stripRows, columns, k + 2, 1);
    };
  } else if (t == 10) {
    bands = 8;
    q.readMode = 10;
    q.convert = [&](int k, float** strip, int stripRows) {
      return processor.toaReflectanceWorldView2Float(strip, stripRows, columns, k + 1, 10);
    };
    q.cancelled = [] { return !gapForm->getAccepted(); };
  } else if (t == 301 || t == 303) {
    bands = 8;
    // Samples arrive unscaled, so gain and offset have no effect and the conversion does all the
    // scaling.
    q.readMode = kRawSamples;
    q.convert = [&](int k, float** strip, int stripRows) {
      return processor.rescaleLandsat8Reflectance(strip, stripRows, columns, k + 1, t);
    };
  } else if (t == 1302 || t == 1303 || t == 2303 || t == 2305) {
    const bool redEdge = t == 2303 || t == 2305;
    bands = redEdge ? 5 : 4;
    q.readMode = kRawSamples;
    const std::array<float, 5> camera = dialogFeedback().cameraCoefficients();
    // Five bands take all the coefficients, four bands skip the first, so band 0 then uses
    // camera[1].
    const std::vector<float> coefficients(camera.begin() + (redEdge ? 0 : 1), camera.end());
    q.convert = [&processor, coefficients, this](int k, float** strip, int stripRows) {
      return processor.scaleFloatByFactor(strip, stripRows, columns, k + 1, coefficients[size_t(k)]);
    };
  } else {
    // An unlisted type opens no file and returns the rows as they came, so a non-null result does
    // not prove that distances were computed.
    return output;
  }
  q.paths.assign(paths.begin(), paths.begin() + long(bands));
  q.targets.assign(targets.begin(), targets.begin() + long(bands));
  return computeStripDistances(q);
}
