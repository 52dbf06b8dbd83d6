#pragma once
// Steps the two single-file display commands share.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

class GEOTIFF_FILE_CONTROLLER;
class TMainWindow;

// Enables (or disables) the main menu's items with these names.
void enableMenuItems(TMainWindow& window, std::initializer_list<const char*> names,
                     bool enabled = true);
// "Elapsed processing time: " and the seconds since start, in single precision.
void logElapsedTime(TMainWindow& window, int64_t start);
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
