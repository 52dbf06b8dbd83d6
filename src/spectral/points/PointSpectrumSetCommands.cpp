#include "spectral/points/PointSpectrumSetCommands.h"

#include "app/MainWindow.h"

namespace points {

namespace {

using W = TMainWindow;
const char* const wideMismatch = "Row or column count mis match.  Check that your input files are all the same size.";

const std::vector<BandSet>& bandSets() {
  using L = Loading;
  static const std::vector<BandSet> sets = {
      {1, 1, 6, 8, Numbering::landsat, L::geoTiff8, &W::disableSixBandMenus, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {},
       "0", true},
      {21, 21, 7, 8, Numbering::landsat, L::geoTiff8, &W::disableSevenBandMenus, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7},
       {}, "0", true},
      {2, 2, 6, 8, Numbering::aster6, L::geoTiff8, &W::disableSixBandMenus, {4, 5, 6, 7, 8, 9}, {4, 5, 6, 7, 8, 9}, {}, nullptr,
       true},
      {22, 22, 9, 8, Numbering::aster9, L::geoTiff8, &W::disableNineBandMenus, {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, "0", false},
      {3, 3, 6, 16, Numbering::landsat, L::geoTiff16, &W::disableSixBandMenus, {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 5, 7}, {}, "0",
       true},
      {20, 20, 7, 16, Numbering::landsat, L::geoTiff16, &W::disableSevenBandMenus, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 7}, {},
       "0", true},
      {300, 300, 8, 16, Numbering::landsat, L::geoTiff16, &W::disableEightBandMenus, {1, 2, 3, 4, 5, 6, 7, 8},
       {1, 2, 3, 4, 5, 6, 7, 8}, {}, "0", true},
      {301, 301, 4, 16, Numbering::landsat, L::geoTiff16, &W::disableFourBandMenus, {1, 2, 3, 4}, {1, 2, 3, 4}, {5, 6, 7, 8},
       "0", true},
      {2301, 2301, 5, 16, Numbering::landsat, L::geoTiff16, &W::disableSevenBandMenus, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5},
       {6, 7, 8}, "0", true},
      {224, 224, 5, 16, Numbering::plain, L::rapidEye, &W::disableOneBandMenus, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5},
       {}, nullptr, true},
      {222, 2, 6, 8, Numbering::aster6, L::asterHdf, &W::disableSixBandMenus, {4, 5, 6, 7, 8, 9},
       {4, 5, 6, 7, 8, 9}, {}, nullptr, false},
      {1000, 1000, 7, 16, Numbering::plain, L::modis, &W::disableOneBandMenus, {1, 2, 3, 4, 5, 6, 7},
       {1, 2, 3, 4, 5, 6, 7}, {}, nullptr, false},
      {4, 4, 4, 8, Numbering::plain, L::geoTiff8, &W::disableFourBandMenus, {}, {}, {}, nullptr, false, true},
      {44, 44, 4, 8, Numbering::plain, L::geoTiff8, &W::disableFourBandMenus, {}, {}, {}, nullptr, false, true},
      {5, 5, 9, 16, Numbering::ali, L::geoTiff16, &W::disableNineBandMenus, {2, 3, 4, 5, 6, 7, 8, 9, 10},
       {2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, "", true, false, wideMismatch},
      {6, 6, 8, 16, Numbering::plain, L::geoTiff16, &W::disableEightBandMenus, {1, 2, 3, 4, 5, 6, 7, 8},
       {1, 2, 3, 4, 5, 6, 7, 8}, {}, "", true, false, wideMismatch},
      {61, 61, 8, 8, Numbering::plain, L::geoTiff8, &W::disableEightBandMenus, {1, 2, 3, 4, 5, 6, 7, 8},
       {1, 2, 3, 4, 5, 6, 7, 8}, {}, "", true, false, wideMismatch},
  };
  return sets;
}

// Landsat numbering: the sixth file is band 7, the seventh the thermal band 6.
int landsatFile(int number) {
  if (number >= 1 && number <= 5) return number;
  if (number == 7) return 6;
  if (number == 6) return 7;
  return 0;
}

}  // namespace

const BandSet& l1gBandSet() {
  static const BandSet set = {1, 1, 6, 8, Numbering::landsat, Loading::l1g, &W::disableSixBandMenus,
                              {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 5, 7}, {}, nullptr, true};
  return set;
}

const BandSet* bandSet(int mode) {
  for (const BandSet& set : bandSets())
    if (set.mode == mode) return &set;
  return nullptr;
}

int slotOfBand(const BandSet& set, int file) {
  switch (set.loading) {
    case Loading::rapidEye:
    case Loading::modis: return file;
    case Loading::asterHdf: return file + 3;
    default: return file <= 3 ? file : file + 1;
  }
}

ShownBand singleBandFile(const BandSet& set, int number) {
  ShownBand shown;
  switch (set.numbering) {
    case Numbering::landsat:
      if (number >= 1 && number <= 5) shown = {number, number};
      else if (number == 7) shown = {6, 7};
      // The seventh file is the thermal band in the 8-bit sets.
      else if (number == 8) shown = {7, set.bits == 8 ? 6 : 7};
      break;
    case Numbering::aster6:
      if (number >= 4 && number <= 9) shown = {number - 3, number};
      break;
    case Numbering::aster9:
    case Numbering::plain:
      if (number >= 1 && number <= 9) shown = {number, number};
      break;
    case Numbering::ali:
      if (number >= 2 && number <= 10) shown = {number - 1, number};
      break;
  }
  return shown.file <= set.files ? shown : ShownBand{};
}

int compositeBandFile(const BandSet& set, int number) {
  int file = 0;
  switch (set.numbering) {
    case Numbering::landsat: file = landsatFile(number); break;
    case Numbering::aster6: file = number >= 4 && number <= 9 ? number - 3 : 0; break;
    case Numbering::aster9:
    case Numbering::plain: file = number >= 1 && number <= 9 ? number : 0; break;
    case Numbering::ali: file = number >= 2 && number <= 10 ? number - 1 : 0; break;
  }
  return file <= set.files ? file : 0;
}

}  // namespace points
