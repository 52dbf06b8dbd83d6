/*
 * Holds a fixed table of sixteen modes, each joining a format flag to a list of band centres and
 * the bars they feed, and turns a reflectance into an integer bar position.
 */
#include "formats/spectral_library/SpectrumModes.h"

#include <climits>
#include <cmath>

namespace {

using Bands = std::vector<SpectrumBand>;

const Bands landsatSix = {{0.4825f, 1}, {0.565f, 2}, {0.66f, 3}, {0.825f, 4}, {1.65f, 5}, {2.215f, 7}};
const Bands landsatSeven = {{0.4825f, 1}, {0.565f, 2}, {0.66f, 3}, {0.825f, 4}, {1.65f, 5}, {2.215f, 8}};
// The one list where wavelength order and bar order differ: 1.37 feeds bar 9, between bars 5 and
// 7.
const Bands landsat8 = {{0.44f, 1}, {0.48f, 2},  {0.56f, 3}, {0.655f, 4},
                        {0.865f, 5}, {1.37f, 9}, {1.61f, 7}, {2.2f, 8}};
const Bands asterSwir = {{1.5f, 1}, {2.165f, 2}, {2.205f, 3}, {2.26f, 4}, {2.33f, 5}, {2.395f, 7}};
const Bands asterNine = {{0.56f, 1},  {0.66f, 2},  {0.82f, 3}, {1.5f, 4},   {2.165f, 5},
                         {2.205f, 7}, {2.26f, 8}, {2.33f, 9}, {2.395f, 10}};
const Bands spotFour = {{0.545f, 1}, {0.645f, 2}, {0.835f, 3}, {1.665f, 4}};
const Bands ali = {{0.443f, 1}, {0.4825f, 2}, {0.565f, 3}, {0.66f, 4},  {0.79f, 5},
                   {0.867f, 7}, {1.25f, 8},   {1.65f, 9},  {2.215f, 10}};
const Bands worldView2 = {{0.427f, 1}, {0.4785f, 2}, {0.546f, 3}, {0.608f, 4},
                          {0.659f, 5}, {0.724f, 7},  {0.833f, 8}, {0.9495f, 9}};

// Each entry copies a list, so the lists must stay defined above it: these objects are built in
// order of definition. Modes 1 to 7 and 8 to 14 use the same lists with the flag switched.
const SpectrumMode modes[16] = {
    {false, landsatSix, false}, {false, landsatSeven, false}, {false, asterSwir, false},
    {false, asterNine, false},  {false, spotFour, false},     {false, ali, false},
    {false, worldView2, false}, {true, landsatSix, false},    {true, landsatSeven, false},
    {true, asterSwir, false},   {true, asterNine, false},     {true, spotFour, false},
    {true, ali, false},         {true, worldView2, false},    {false, landsat8, false},
    {true, landsat8, true},
};

}  // namespace

const SpectrumMode* spectrumMode(unsigned mode) {
  return mode >= 1 && mode <= 16 ? &modes[mode - 1] : nullptr;
}

int trackBarPosition(float reflectance) {
  const double position = std::trunc(double(reflectance) * 10000);
  // NaN and the int limits are settled before the cast, which is undefined for values int can't
  // hold. A reflectance of 0.5 gives 5000.
  if (std::isnan(position)) return 0;
  if (position >= double(INT_MAX)) return INT_MAX;
  if (position <= double(INT_MIN)) return INT_MIN;
  return int(position);
}
