#pragma once
// The command groups of the main menu by the number of input files. Opening
// files enables a group when the session reaches its count; the commands and
// Close disable whole groups by these lists.
#include "app/MenuNames.h"

// The fourteen spectral-library comparisons, enabled when a text file is opened.
extern const MenuNames spectralLibraryItems;
// One-file commands that opening a second file disables.
extern const MenuNames oneFileGroup;

// What TMainWindow::disableOneBandMenus .. disableTwelveBandMenus disable.
extern const MenuNames oneBandGroup;
extern const MenuNames twoBandGroup;
extern const MenuNames threeBandGroup;
extern const MenuNames fourBandGroup;
extern const MenuNames fiveBandGroup;
extern const MenuNames sixBandGroup;
extern const MenuNames sevenBandGroup;
extern const MenuNames eightBandGroup;
extern const MenuNames nineBandGroup;
extern const MenuNames twelveBandGroup;
