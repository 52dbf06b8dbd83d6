#pragma once
#include <cstdint>
#include <functional>
#include <string>

enum class PngWriteResult { written, openFailed, failed };

// Writes an 8-bit, non-interlaced PNG through libpng: colour type 0 (gray,
// one byte a pixel) or 2 (RGB, rows handed over blue, green, red; libpng
// turns them to red, green, blue). rowAt(r) gives row r, or null when it
// cannot be read. Shows the progress bar (one step a row, and a message pump
// when `pump`) and logs "Writing .png file" and "Done writing .png file.".
// A file that cannot be created is left to the caller to report
// (openFailed); any later failure, and a name refused as a session input,
// is reported here and leaves no file.
PngWriteResult writePngFile(const std::string& path, int width, int height, int colorType,
                            const std::function<const uint8_t*(int row)>& rowAt, bool pump);
