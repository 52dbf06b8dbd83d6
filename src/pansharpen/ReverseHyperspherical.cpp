// The AJISANE method's last stage: a radius from the pan band, matched to the
// statistics of the multispectral radius, and the three angles back to
// blue, green and red.
#include <cmath>
#include <vector>

#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"
#include "session/Session.h"

namespace {
// M(v) = (v - c + d') x (b / d') + a - b, single at every step.
float matched(double v, float a, float b, float c, float d) {
  const float dp = d < 0.1f ? 0.1f : d;
  float m = float(v) - c;
  m = m + dp;
  m = m * (b / dp);
  m = m + a;
  return m - b;
}
float radius(float t) { return t >= 0.0f ? std::sqrt(t) : t; }

struct AngleFile {
  const char* file;
  const char* failureLine;
};
const AngleFile angleFiles[3] = {{"phi1ArrayScratchFile.bin", "could not open phi1 file"},
                                 {"phi2ArrayScratchFile.bin", "could not open phi2 file"},
                                 {"phi3ArrayScratchFile.bin", "could not open phi3 file"}};
}  // namespace

float PAN_SHARPEN::simpleRadius(int row, int column, unsigned char** pan, float a, float b, float c,
                                float d) {
  const double P = pan[row][column];
  return radius(matched(P * P, a, b, c, d));
}

// Scaled by the pixel against the mean of its four neighbours. Border pixels,
// which have no four neighbours, and pixels whose neighbour term is 0 take
// the simple radius.
float PAN_SHARPEN::enhancedRadius(int row, int column, unsigned char** pan, float a, float b,
                                  float c, float d) {
  if (row <= 0 || column <= 0 || row >= panRows - 1 || column >= panColumns - 1)
    return simpleRadius(row, column, pan, a, b, c, d);
  const float q = float(pan[row - 1][column] + pan[row + 1][column] + pan[row][column - 1] +
                        pan[row][column + 1]) *
                  0.25f;
  const float below = matched(double(q) * q, a, b, c, d);
  if (below == 0.0f) return simpleRadius(row, column, pan, a, b, c, d);
  const double P = pan[row][column];
  return radius(float(P * P) * (matched(P * P, a, b, c, d) / below));
}

void PAN_SHARPEN::reverseHypersphericalTransform(float a, float b, float c, float d) {
  const int R = panRows, C = panColumns;
  const bool simple = session().ajisaneSimpleMode;
  std::fstream angles[3];
  const bool runs = !failed;  // a stage skipped after an earlier failure leaves the files
  if (runs) {
    feedback().logLines({" ", "Windows address space exceeded, creating disk scratch files."});
    openPlanes();
    for (int k = 0; k < 3; ++k)
      openExisting(angles[k], scratchPath(angleFiles[k].file), angleFiles[k].failureLine);
  }
  if (!failed) {
    imageops::ProgressRun progress(R, imageops::Pump::afterEachStep);
    feedback().log(" ");
    const ColourAdjustments& set = adjustments;
    const bool darkStep = set.darkOn && simple;
    const int channel[3] = {set.channelBlue, set.channelGreen, set.channelRed};
    const int dark[3] = {set.darkBlue, set.darkGreen, set.darkRed};
    std::vector<unsigned char> in(3 * size_t(C)), out(3 * size_t(C));  // out: red, green, blue
    for (int y = 0; y < R && !failed; ++y) {
      const unsigned char* phiRow[3];
      for (int k = 0; k < 3; ++k)
        phiRow[k] = planeRow(nullptr, angles[k], y, C, in.data() + size_t(k) * C,
                             angleFiles[k].failureLine);
      if (failed) break;
      for (int x = 0; x < C; ++x) {
        float v[3] = {0, 0, 0};  // blue, green, red
        if (phiRow[0][x] || phiRow[1][x] || phiRow[2][x]) {
          const float rho = simple ? simpleRadius(y, x, sphericalPanArray, a, b, c, d)
                                   : enhancedRadius(y, x, sphericalPanArray, a, b, c, d);
          const float phi1 = phiRow[0][x] * 0.01f, phi2 = phiRow[1][x] * 0.01f,
                      phi3 = phiRow[2][x] * 0.01f;
          const double s1 = std::sin(double(phi1)) * rho;
          v[0] = float(std::cos(double(phi1)) * rho);
          v[1] = float(std::cos(double(phi2)) * s1);
          v[2] = float(std::cos(double(phi3)) * (std::sin(double(phi2)) * s1));
          for (int k = 0; k < 3; ++k) {
            v[k] += float(channel[k]);
            if (darkStep && v[k] > 0.0f && v[k] < float(set.darkCutoff)) v[k] += float(dark[k]);
          }
        }
        for (int k = 0; k < 3; ++k) out[size_t(2 - k) * C + x] = pansharpen::clipByte(v[k]);
      }
      writePlaneBlock(out.data(), 1, C);
      progress.step();
    }
  }
  closePlanes();
  for (int k = 0; k < 3; ++k) {
    angles[k].close();
    if (runs) deleteScratchFile(angleFiles[k].file);
  }
}
