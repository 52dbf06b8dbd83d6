#pragma once
// Steps the two single-file display commands share.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "display/PngRowReader.h"

class CREATE_BMP_IMAGE;
class GEOTIFF_FILE_CONTROLLER;
class TMainWindow;

// Enables (or disables) the main menu's items with these names.
void enableMenuItems(TMainWindow& window, std::initializer_list<const char*> names,
                     bool enabled = true);
// "Elapsed processing time: " and the seconds since start, in single precision.
void logElapsedTime(TMainWindow& window, int64_t start);
// The options dialog's chain on the band, with the display commands' arguments.
unsigned char** processDisplayedBand(TMainWindow& window, unsigned char** band, int rows,
                                     int columns);

struct FinishOptions {
  bool readouts = true;
  bool thumbnail = true;
  bool northIsUp = true;  // enables Post Process | Georeference | "North Is Up"
};
// What every path of the single-band display that drew the band does last.
void finishBandWindow(TMainWindow& window, FinishOptions options = {});

// Slot 1's L1G size: the scene's metadata (or the size form, the band's own
// size only) read, and the lines and samples its band digit names (pan "8",
// thermal "6", else reflective) made the current, L1G and slot-1 size.
void readL1gSlot1Size(TMainWindow& window);
// The single-band display's path for a headerless L1G band file in slot 1.
void displayL1gBand(TMainWindow& window);

// Shows the cursor position and pixel value readouts.
void showReadoutLabels(TMainWindow& window);
// Whether text equals one of values (the file extensions a command accepts).
bool isOneOf(const std::string& text, std::initializer_list<const char*> values);

using ControllerBand = unsigned char** GEOTIFF_FILE_CONTROLLER::*;
// Shows "Resample Factor" and keeps the factor in the session; each of the
// controller's bands is replaced by its reduction, and the current and slot-1
// sizes are divided by the factor. Returns the factor.
int resampleDisplayedBands(TMainWindow& window, GEOTIFF_FILE_CONTROLLER& controller,
                           std::span<const ControllerBand> bands);

// Runs one piece of drawing with displayBmpImage made for it and deleted
// after; returns what the drawing returned.
bool withDisplayDrawer(const std::function<bool(CREATE_BMP_IMAGE&)>& draw);

// Opens a PNG file and reads its header. False when the picture is not to
// be read, and the command ends there: a file that cannot be opened gets its
// box, the others their memo line.
bool startPngPicture(PngRowReader& png, const std::string& path,
                     PngRowReader::Conversion conversion);
// A "  " memo line, then the progress bar shown from 0 to rows.
void showRowProgress(TMainWindow& window, int rows);
// The row progress of reading a PNG file, with its memo lines.
void showPngReadingProgress(TMainWindow& window, int rows);
