#pragma once
// Steps the two single-file display commands share.
#include <cstdint>
#include <initializer_list>
#include <string>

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
