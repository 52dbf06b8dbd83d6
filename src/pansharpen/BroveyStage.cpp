// The Brovey transform: each band's share of the pixel's total scales the
// pan value, then the dialog's colour adjustments.
#include <algorithm>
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
    std::vector<unsigned char> buffer;
    inRowBlocks(R, C, [&](int y, int count, unsigned char* out) {
      // The bands are read in row order on this thread, the block's pixels
      // worked out on all cores.
      std::vector<const unsigned char*> bands(3 * size_t(count));
      buffer.resize(3 * size_t(count) * C);
      for (int j = 0; j < count; ++j)
        for (int k = 0; k < 3; ++k) {
          const size_t at = 3 * size_t(j) + size_t(k);
          bands[at] = planeRow(this->*inputs[k].held, this->*inputs[k].stream, y + j, C,
                               buffer.data() + at * C, inputs[k].failureLine);
          if (!bands[at]) return false;
        }
      pansharpen::forEachRowOnAllCores(count, C, [&](int j) {
        const unsigned char* const* band = bands.data() + 3 * size_t(j);
        unsigned char* row = out + 3 * size_t(j) * C;
        // The shares first, in plain loops; then the adjustments, if any.
        std::vector<float> total(static_cast<size_t>(C));
        for (int x = 0; x < C; ++x)
          total[size_t(x)] = float(band[0][x] + band[1][x] + band[2][x] + 1);
        for (int k = 0; k < 3; ++k) {
          unsigned char* o = row + size_t(k) * C;
          const unsigned char* in = band[k];
          const unsigned char* P = pan[y + j];
          for (int x = 0; x < C; ++x)
            o[x] = static_cast<unsigned char>(
                static_cast<int>(float(P[x]) * (float(in[x]) / total[size_t(x)])));
        }
        if (anyAdjustment)
          for (int x = 0; x < C; ++x) {
            const int r = band[0][x], g = band[1][x], b = band[2][x];
            int v[3] = {row[size_t(x)], row[size_t(C + x)], row[size_t(2 * C + x)]};
            // Blue first, then green, then red, each clamped after its addition.
            auto add = [&](const int(&offset)[3]) {
              for (int k = 2; k >= 0; --k) v[k] = std::clamp(v[k] + offset[k], 0, 255);
            };
            if (set.channelOn) add(channel);
            if (set.darkOn && b < set.darkCutoff) add(dark);
            if (set.brightOn && r > set.brightCutoff && g > set.brightCutoff &&
                b > set.brightCutoff)
              add(channel);
            for (int k = 0; k < 3; ++k) row[size_t(k) * C + x] = static_cast<unsigned char>(v[k]);
          }
      });
      return true;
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
