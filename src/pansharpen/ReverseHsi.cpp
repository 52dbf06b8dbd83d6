// The HSI family's last stages: hue, saturation and the pan band back to red,
// green and blue, and the fast method that substitutes the pan band for the
// intensity of the bands brought to the pan grid.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "pansharpen/ReverseHsiBytes.h"
#include "pansharpen/RowBlocks.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"

using namespace pansharpen;
using imageops::Pump;

namespace {
// The adjustments in the form the per-pixel code needs: switches, and byte values divided by 255
// so that they compare with colours from 0 to 1; a cutoff of 51 becomes 0.2. When any is false no
// pixel needs adjusting, and whole rows are converted at once.
struct HsiSettings {
  bool dark = false, bright = false, channel = false, any = false;
  double darkCutoff = 0, brightCutoff = 0;
  double darkOffset[3] = {}, channelOffset[3] = {};  // red, green, blue
};

HsiSettings hsiSettings(const ColourAdjustments& a) {
  HsiSettings s;
  s.dark = a.darkOn;
  s.bright = a.brightOn;
  s.channel = a.channelOn;
  s.any = s.dark || s.bright || s.channel;
  s.darkCutoff = a.darkCutoff / 255.0;
  s.brightCutoff = a.brightCutoff / 255.0;
  const int dark[3] = {a.darkRed, a.darkGreen, a.darkBlue};
  const int channel[3] = {a.channelRed, a.channelGreen, a.channelBlue};
  for (int k = 0; k < 3; ++k) {
    s.darkOffset[k] = dark[k] / 255.0;
    s.channelOffset[k] = channel[k] / 255.0;
  }
  return s;
}

// One pixel of the reverse HSI transform with the colour adjustments.
void adjustedPixel(const ReverseHsiBytes& colours, int hue, int saturation, int intensity,
                   const HsiSettings& set, unsigned char* red_, unsigned char* green_,
                   unsigned char* blue_) {
  // Red, green and blue as fractions; the bytes made from them are cut off, not rounded, so 0.5
  // gives 127.
  double v[3];
  // A combination without a colour turns white, and no adjustment is applied to it.
  if (!colours.values(hue, saturation, intensity, v)) {
    *red_ = *green_ = *blue_ = 255;
    return;
  }
  auto add = [&](const double(&offset)[3]) {
    // Each addition is limited on its own, so the order counts: 0.9 with +0.2 and then -0.2 ends
    // at 0.8, not 0.9.
    for (int c = 0; c < 3; ++c) v[c] = clamp01(v[c] + offset[c]);
  };
  if (set.dark && v[2] < set.darkCutoff) add(set.darkOffset);
  if (set.bright && v[2] > set.brightCutoff) add(set.channelOffset);
  if (set.channel) add(set.channelOffset);
  *red_ = static_cast<unsigned char>(static_cast<int>(255.0 * v[0]));
  *green_ = static_cast<unsigned char>(static_cast<int>(255.0 * v[1]));
  *blue_ = static_cast<unsigned char>(static_cast<int>(255.0 * v[2]));
}
}  // namespace

// Turns hue, saturation and pan into the colour planes block by block. The stage takes only images
// above limit pixels: with a limit of 1000000, 1000 by 1000 is refused and 1000 by 1001 runs. The
// pan band and the expanded planes are released on every path, so they cannot be used afterwards.
void PAN_SHARPEN::reverseHsiTransform(int limit) {
  const int R = panRows, C = panColumns;
  // A stage skipped after an earlier failure, or refused, leaves the files.
  const bool runs = !failed && (long long)R * C > limit;
  if (!failed && !runs) fail("Cutoff factor error");
  if (runs) {
    feedback().logLines({" ", "Windows address space exceeded, creating disk scratch files.", " "});
    openPlanes();
    const std::string satLine = "could not open saturationoutput file",
                      hueLine = "could not open hue output file";
    if (!expandedSaturationArray)
      openExisting(satArrayScratchFile, scratchPath("satArrayScratchFile.bin"), satLine);
    if (!expandedHueArray)
      openExisting(hueArrayScratchFile, scratchPath("hueArrayScratchFile.bin"), hueLine);
    const HsiSettings set = hsiSettings(adjustments);
    const ReverseHsiBytes colours(hueScale);
    // A block's rows of the hue and saturation planes, in memory or read:
    // the hue's rows, then the saturation's.
    struct Inputs {
      // Each slot has its own buffer and row list, so loading one slot leaves the rows being
      // converted from the other untouched.
      BlockBytes bytes;
      std::vector<const unsigned char*> rows;
    } inputs[2];
    // Hue comes first in both arrays, and the index readPlaneRows gives for an unread plane
    // follows that order; a negative one means both were read.
    unsigned char** const held[2] = {expandedHueArray, expandedSaturationArray};
    std::fstream* const streams[2] = {&hueArrayScratchFile, &satArrayScratchFile};
    inRowBlocks(
        R, C,
        [&](int y, int count, int slot) -> const char* {
          Inputs& in = inputs[slot];
          in.rows.resize(2 * size_t(count));
          const int unread = readPlaneRows(2, held, streams, y, count, C,
                                           in.bytes.of(2 * size_t(count) * C), in.rows.data());
          return unread < 0 ? nullptr : unread == 0 ? hueLine.c_str() : satLine.c_str();
        },
        [&](int y, int count, int slot, unsigned char* out) {
          const Inputs& in = inputs[slot];
          forEachRowOnAllCores(count, C, [&](int j) {
            // With 64 rows in the block, row 3 has its hue at index 3 and its saturation at 67.
            // The pan band is whole in memory, so it takes the image row y + j.
            const unsigned char *h = in.rows[size_t(j)], *s = in.rows[size_t(count + j)],
                                *p = panArray[y + j];
            // The block's output is three planes one after another: with 64 rows of 1000 pixels,
            // green for row 3 starts at 64000 + 3000 = 67000.
            const size_t plane = size_t(count) * C;
            unsigned char* red = out + size_t(j) * C;
            if (!set.any) {
              colours.row(h, s, p, red, red + plane, red + 2 * plane, C);
              return;
            }
            for (int x = 0; x < C; ++x)
              adjustedPixel(colours, h[x], s[x], p[x], set, red + x, red + plane + x,
                            red + 2 * plane + x);
          });
        });
  }
  releaseMember(panArray, R);
  releaseMember(expandedHueArray, R);
  releaseMember(expandedSaturationArray, R);
  closePlanes();
  satArrayScratchFile.close();
  hueArrayScratchFile.close();
  // A run that started and then failed still deletes its files, since runs was decided beforehand.
  // The streams are closed first, as Windows does not normally delete an open file.
  if (!runs) return;
  deleteScratchFile("satArrayScratchFile.bin");
  deleteScratchFile("hueArrayScratchFile.bin");
}

// ---- the fast methods ------------------------------------------------------

namespace {
// The band files hold 8-bit samples as they are, 16-bit least significant
// byte first; the RGB planes hold 16-bit most significant byte first.
template <class T>
void toLittleEndian(const T* in, unsigned char* out, int n) {
  // 0x1234 is stored as 0x34, 0x12, whatever the machine's own byte order is.
  for (int x = 0; x < n; ++x)
    for (size_t b = 0; b < sizeof(T); ++b) out[sizeof(T) * x + b] = (in[x] >> (8 * b)) & 0xff;
}
template <class T>
T fromLittleEndian(const unsigned char* in, int x) {
  T v = 0;
  for (size_t b = 0; b < sizeof(T); ++b) v = T(v | (T(in[sizeof(T) * x + b]) << (8 * b)));
  return v;
}
template <class T>
void toBigEndian(T v, unsigned char* out, int x) {
  // The opposite order, for the output planes: 0x1234 becomes 0x12, 0x34.
  for (size_t b = 0; b < sizeof(T); ++b)
    out[sizeof(T) * x + b] = (v >> (8 * (sizeof(T) - 1 - b))) & 0xff;
}

// Ties a band to its stream, file name and log lines; the stream is a pointer to member, so one
// table serves any PAN_SHARPEN object.
struct BandFile {
  std::fstream PAN_SHARPEN::*stream;
  const char* file;
  const char* failureLine;
  const char* writingLine;
};
// The order red, green, blue has to match the band arrays that fastReverse gets, since both are
// indexed by the same b.
const BandFile bandFiles[3] = {{&PAN_SHARPEN::redArrayScratchFile, "redArrayScratchFile.bin",
                                "could not open red output file", "Writing redArray to disk"},
                               {&PAN_SHARPEN::greenArrayScratchFile, "greenArrayScratchFile.bin",
                                "could not open green output file", "Writing greenArray to disk"},
                               {&PAN_SHARPEN::blueArrayScratchFile, "blueArrayScratchFile.bin",
                                "could not open blue output file", "Writing blueArray to disk"}};
const char* const bandReadLine = "could not read band scratch file";

}  // namespace

// The rows are read a block at a time on this thread, one positioning per
// file and block, and their means worked out on all cores; the bar steps once
// a row and messages are pumped once a block. A row the file does not hold
// whole counts as zeros.
template <class T>
T** PAN_SHARPEN::intensityFromFiles(T** out, std::fstream& red, std::fstream& green,
                                    std::fstream& blue, int rows_, int columns_) {
  feedback().log("Computing intensity array.");
  std::fstream* const streams[3] = {&red, &green, &blue};
  // Rows in the files are panColumns samples long whatever columns_ says, so columns_ must not be
  // larger.
  const int64_t bytes = int64_t(panColumns) * int64_t(sizeof(T));
  // Up to 1 MiB a band and block, but at least one row: 8192 columns give 128 rows of 8-bit
  // samples or 64 of 16-bit ones.
  const int block = int(std::clamp<int64_t>((int64_t(1) << 20) / std::max<int64_t>(bytes, 1), 1,
                                            std::max(rows_, 1)));
  std::vector<unsigned char> buffer[3];
  for (auto& b : buffer) b.assign(static_cast<size_t>(bytes * block), 0);
  bool complete = true;
  imageops::ProgressRun progress(rows_, Pump::off);
  for (int first = 0; first < rows_; first += block) {
    const int count = std::min(block, rows_ - first);
    for (int b = 0; b < 3; ++b) {
      // clear drops the failure state of an earlier short read, with which seekg would do nothing.
      // The seek is also what a file stream needs between writing and reading, as fastReverse has
      // just written these files.
      streams[b]->clear();
      streams[b]->seekg(std::streamoff(first) * bytes);
      streams[b]->read(reinterpret_cast<char*>(buffer[b].data()), std::streamsize(bytes * count));
      // Only whole rows count: 2500 bytes of 1000-byte rows make 2, and the fill then wipes the
      // half row together with what the previous block left.
      const int64_t whole = std::max<int64_t>(streams[b]->gcount(), 0) / std::max<int64_t>(bytes, 1);
      if (whole < count) {
        complete = false;
        std::fill(buffer[b].begin() + whole * bytes, buffer[b].end(), 0);
      }
    }
    forEachRowOnAllCores(count, columns_, [&](int j) {
      const size_t at = size_t(j) * size_t(bytes);
      T* row = out[first + j];
      if constexpr (sizeof(T) == 1) {
        meansOfThreeRow(buffer[0].data() + at, buffer[1].data() + at, buffer[2].data() + at, row,
                        columns_);
        return;
      }
      // The samples are added as int, so three of 65535 make 196605 without overflow.
      for (int c = 0; c < columns_; ++c)
        row[c] = static_cast<T>(meanOfThree(fromLittleEndian<T>(buffer[0].data() + at, c) +
                                            fromLittleEndian<T>(buffer[1].data() + at, c) +
                                            fromLittleEndian<T>(buffer[2].data() + at, c)));
    });
    for (int j = 0; j < count; ++j) progress.step();
    processMessages();
  }
  // Reported once, after all rows are worked out; out is returned all the same, so a caller learns
  // of the failure from the flag.
  if (!complete) fail(bandReadLine);
  return out;
}

unsigned char** PAN_SHARPEN::computeIntensityFromScratchFiles(unsigned char** out,
                                                              std::fstream& red,
                                                              std::fstream& green,
                                                              std::fstream& blue, int rows_,
                                                              int columns_) {
  return intensityFromFiles(out, red, green, blue, rows_, columns_);
}
unsigned char** PAN_SHARPEN::computeIntensityFromFiles(unsigned char** out, std::fstream& red,
                                                       std::fstream& green, std::fstream& blue,
                                                       int rows_, int columns_) {
  return intensityFromFiles(out, red, green, blue, rows_, columns_);
}
uint16_t** PAN_SHARPEN::computeIntensityFromScratchFiles16(uint16_t** out, std::fstream& red,
                                                           std::fstream& green, std::fstream& blue,
                                                           int rows_, int columns_) {
  return intensityFromFiles(out, red, green, blue, rows_, columns_);
}
uint16_t** PAN_SHARPEN::computeIntensityFromFiles16(uint16_t** out, std::fstream& red,
                                                    std::fstream& green, std::fstream& blue,
                                                    int rows_, int columns_) {
  return intensityFromFiles(out, red, green, blue, rows_, columns_);
}

// Each band to the pan grid and into its file; the intensity of the three
// files; then band + pan - intensity per pixel into the planes.
template <class T>
void PAN_SHARPEN::fastReverse(T** const (&bandsIn)[3], T** pan) {
  constexpr bool wide = sizeof(T) == 2;
  const int R = panRows, C = panColumns, bandRows = rows;
  const int bytes = C * int(sizeof(T));
  T** bands[3] = {bandsIn[0], bandsIn[1], bandsIn[2]};
  T** intensity = nullptr;
  // After an earlier failure nothing is opened or allocated, but the code below still releases the
  // bands.
  if (!failed) {
    openPlanes();
    intensity = newRows<T>(R, C);
  }
  // Up to 4 MiB a write: 8192 16-bit columns are 16384 bytes a row, so 256 rows. The 8-bit path
  // needs no byte reordering and leaves the buffer empty.
  const int rowsPerWrite = wide ? std::clamp((1 << 22) / std::max(bytes, 1), 1, std::max(R, 1)) : 0;
  std::vector<unsigned char> buffer(size_t(rowsPerWrite) * size_t(bytes));
  // The bands go to the pan grid one after another in the intensity's rows,
  // unused until the three band files are written and then written whole:
  // fresh pages cost more than writing every cell again.
  for (int b = 0; b < 3 && !failed; ++b) {
    T** const expanded = expandToPanGrid(bands[b], 2, 0, 0, true, intensity);
    if constexpr (wide)
      replicateArray16(expanded, R, C);
    else
      laplacianFillArray(expanded, R, C, 10);
    std::fstream& stream = this->*bandFiles[b].stream;
    if (openNew(stream, scratchPath(bandFiles[b].file), bandFiles[b].failureLine)) {
      feedback().log(bandFiles[b].writingLine);
      if constexpr (wide) {
        // A block of rows a write, least significant byte first.
        for (int r = 0; r < R && stream; r += rowsPerWrite) {
          const int count = std::min(rowsPerWrite, R - r);
          for (int j = 0; j < count; ++j)
            toLittleEndian(expanded[r + j], buffer.data() + size_t(j) * size_t(bytes), C);
          stream.write(reinterpret_cast<const char*>(buffer.data()), std::streamsize(count) * bytes);
        }
      } else {
        writeRowRuns(stream, expanded, R, C);
      }
      // Flushed so that a full disk shows here, before the rows are read back; the stream stays
      // open for that.
      stream.flush();
      if (!stream) fail(bandFiles[b].failureLine);
    }
    releaseMember(bands[b], bandRows);
  }
  // Catches the bands the loop did not reach after a failure; those already released have to be
  // null by now.
  for (T**& band : bands) releaseMember(band, bandRows);
  // Until here the rows hold the last expanded band, blue; now they take the mean of the three
  // files.
  if (!failed)
    intensityFromFiles(intensity, redArrayScratchFile, greenArrayScratchFile, blueArrayScratchFile,
                       R, C);
  if (!failed) {
    feedback().log(" ");
    // A block: the red file's rows, the green's, the blue's.
    struct Inputs {
      BlockBytes bytes;
      std::vector<const unsigned char*> rows;
      const unsigned char* data = nullptr;
    } inputs[2];
    // All null: no band is held in memory, so each row comes from its file.
    unsigned char** const held[3] = {};
    std::fstream* const streams[3] = {&(this->*bandFiles[0].stream), &(this->*bandFiles[1].stream),
                                      &(this->*bandFiles[2].stream)};
    inRowBlocks(
        R, bytes,
        [&](int y, int count, int slot) -> const char* {
          Inputs& in = inputs[slot];
          in.rows.resize(3 * size_t(count));
          unsigned char* const data = in.bytes.of(3 * size_t(count) * size_t(bytes));
          in.data = data;
          return readPlaneRows(3, held, streams, y, count, bytes, data, in.rows.data()) < 0
                     ? nullptr
                     : bandReadLine;
        },
        [&](int y, int count, int slot, unsigned char* out) {
          const unsigned char* const input = inputs[slot].data;
          forEachRowOnAllCores(count, C, [&](int j) {
            // A band at a time through locals the stores cannot change, so that
            // the loop works many pixels at once.
            const int columns = C;
            const T* __restrict panRow = pan[y + j];
            const T* __restrict intensityRow = intensity[y + j];
            for (int b = 0; b < 3; ++b) {
              // Row j of band b lies b * count + j rows into the block, for input and output
              // alike: green's row 3 of 64 is row 67.
              const unsigned char* __restrict in =
                  input + (size_t(b) * size_t(count) + size_t(j)) * bytes;
              unsigned char* __restrict o = out + (size_t(b) * count + size_t(j)) * bytes;
              if constexpr (wide) {
                // 16-bit sums: every pixel, even where the pan sample is 0.
                for (int x = 0; x < columns; ++x) {
                  // Sums of 16-bit samples stay far below 2^24, up to which float holds whole
                  // numbers exactly.
                  float t = float(fromLittleEndian<T>(in, x)) + float(panRow[x]) -
                            float(intensityRow[x]);
                  // 60000 + 10000 - 3000 = 67000 is held at 65535, and 1000 + 200 - 1500 = -300 at
                  // 0; without this the cast to 16 bits would wrap.
                  t = std::min(std::max(t, 0.0f), 65535.0f);
                  toBigEndian(static_cast<T>(static_cast<int>(t)), o, x);
                }
              } else {
                panForIntensityRow(in, panRow, intensityRow, o, columns);
              }
            }
          });
        });
  }
  // Reached after a failure too, so memory, planes and files are given up on every path.
  releaseMember(intensity, R);
  closePlanes();
  for (const BandFile& f : bandFiles) (this->*f.stream).close();
}

void PAN_SHARPEN::fastReverseHsiTransform() {
  unsigned char** const bands[3] = {redArray, greenArray, blueArray};
  // fastReverse releases the bands through its own copies; with the members null, no later stage
  // meets the freed rows.
  redArray = greenArray = blueArray = nullptr;
  fastReverse(bands, panArray);
  // fastReverse only reads the pan band, so it is released here, also after a failure.
  releaseMember(panArray, panRows);
}

void PAN_SHARPEN::fastReverseHsiTransform16() {
  uint16_t** const bands[3] = {redArray16, greenArray16, blueArray16};
  // The same hand-over as in the 8-bit method, done before the rows are released.
  redArray16 = greenArray16 = blueArray16 = nullptr;
  fastReverse(bands, panArray16);
  releaseMember(panArray16, panRows);
}
