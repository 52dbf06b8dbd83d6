// The Brovey transform: each band's share of the pixel's total scales the
// pan value, then the dialog's colour adjustments.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "pansharpen/PanSharpen.h"
#include "pansharpen/RowBlocks.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"

namespace {
struct Input {
  unsigned char** PAN_SHARPEN::*held;
  std::fstream PAN_SHARPEN::*stream;
  const char* file;
  const char* failureLine;
};
const Input inputs[3] = {{&PAN_SHARPEN::expandedRedArray, &PAN_SHARPEN::redArrayScratchFile,
                          "redArrayScratchFile.bin", "could not open expanded red output file"},
                         {&PAN_SHARPEN::expandedGreenArray, &PAN_SHARPEN::greenArrayScratchFile,
                          "greenArrayScratchFile.bin", "could not open expanded green output file"},
                         {&PAN_SHARPEN::expandedBlueArray, &PAN_SHARPEN::blueArrayScratchFile,
                          "blueArrayScratchFile.bin", "could not open expanded blue output file"}};

}  // namespace

void PAN_SHARPEN::computeBroveyTransform(int limit, unsigned char** pan) {
  (void)limit;  // the bands come from memory when they were kept there
  const int R = panRows, C = panColumns;
  const ColourAdjustments& set = adjustments;
  const bool offsetsTaken = set.channelOn || set.brightOn;
  const int channel[3] = {offsetsTaken ? set.channelRed : 0, offsetsTaken ? set.channelGreen : 0,
                          offsetsTaken ? set.channelBlue : 0};
  const int dark[3] = {set.darkRed, set.darkGreen, set.darkBlue};
  const bool runs = !failed;  // a stage skipped after an earlier failure leaves the files
  if (runs) {
    openPlanes();
    for (const Input& in : inputs)
      if (!(this->*in.held)) openExisting(this->*in.stream, scratchPath(in.file), in.failureLine);
  }
  if (!failed) {
    const bool anyAdjustment = set.channelOn || set.darkOn || set.brightOn;
    // A block's rows of the three bands, in memory or read: the red's rows,
    // then the green's, then the blue's.
    struct Rows {
      pansharpen::BlockBytes bytes;
      std::vector<const unsigned char*> bands;
    } blocks[2];
    unsigned char** const held[3] = {this->*inputs[0].held, this->*inputs[1].held,
                                     this->*inputs[2].held};
    std::fstream* const streams[3] = {&(this->*inputs[0].stream), &(this->*inputs[1].stream),
                                      &(this->*inputs[2].stream)};
    inRowBlocks(
        R, C,
        [&](int y, int count, int slot) -> const char* {
          Rows& in = blocks[slot];
          in.bands.resize(3 * size_t(count));
          const int unread = readPlaneRows(3, held, streams, y, count, C,
                                           in.bytes.of(3 * size_t(count) * C), in.bands.data());
          return unread < 0 ? nullptr : inputs[unread].failureLine;
        },
        [&](int y, int count, int slot, unsigned char* out) {
          pansharpen::forEachRowOnAllCores(count, C, [&](int j) {
            const unsigned char* const* rows = blocks[slot].bands.data() + size_t(j);
            const unsigned char* const band[3] = {rows[0], rows[size_t(count)],
                                                  rows[2 * size_t(count)]};
            // The shares first, in plain loops over unaliased rows the compiler
            // can work many pixels at a time; then the adjustments, if any.
            const int columns = C;  // a local: a byte stored may not change it
            std::vector<float> total(static_cast<size_t>(columns));
            float* __restrict sum = total.data();
            const unsigned char* __restrict red = band[0];
            const unsigned char* __restrict green = band[1];
            const unsigned char* __restrict blue = band[2];
            for (int x = 0; x < columns; ++x) sum[x] = float(red[x] + green[x] + blue[x] + 1);
            const unsigned char* __restrict P = pan[y + j];
            for (int k = 0; k < 3; ++k) {
              unsigned char* __restrict o = out + (size_t(k) * count + size_t(j)) * columns;
              const unsigned char* __restrict in = band[k];
              for (int x = 0; x < columns; ++x)
                o[x] = static_cast<unsigned char>(
                    static_cast<int>(float(P[x]) * (float(in[x]) / sum[x])));
            }
            if (anyAdjustment) {
              // Each channel on its own (the additions to one never read
              // another's), without branches, so that many pixels go at a time.
              const ColourAdjustments on = set;  // a copy, as `columns`
              // In 16 bits: a sample and an offset, and their sum, fit.
              const int16_t cutDark = int16_t(on.darkCutoff), cutBright = int16_t(on.brightCutoff);
              const auto clampSum = [](int16_t v, int16_t by) {
                return std::clamp<int16_t>(int16_t(v + by), 0, 255);
              };
              for (int k = 0; k < 3; ++k) {
                unsigned char* __restrict o = out + (size_t(k) * count + size_t(j)) * columns;
                const int16_t lift = int16_t(channel[k]), darken = int16_t(dark[k]);
                for (int x = 0; x < columns; ++x) {
                  const int16_t r = red[x], g = green[x], b = blue[x];
                  int16_t v = o[x];
                  if (on.channelOn) v = clampSum(v, lift);
                  const bool isDark = on.darkOn & (b < cutDark);
                  v = isDark ? clampSum(v, darken) : v;
                  const bool isBright =
                      on.brightOn & (r > cutBright) & (g > cutBright) & (b > cutBright);
                  v = isBright ? clampSum(v, lift) : v;
                  o[x] = static_cast<unsigned char>(v);
                }
              }
            }
          });
        });
  }
  if (pan == panArray) panArray = nullptr;
  releaseMember(pan, R);
  closePlanes();
  for (const Input& in : inputs) {
    releaseMember(this->*in.held, R);
    (this->*in.stream).close();
    if (runs) deleteScratchFile(in.file);
  }
}
