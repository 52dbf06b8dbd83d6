#pragma once
// What a command has left on screen and in the session before a save:
// window pictures, a georeference, band arrays.
#include <cstdint>
#include <string>
#include <vector>

class Harness;
class TBitmap;
class TMainWindow;

// The test's sample value of pixel (y, x).
inline int sampleValue(int y, int x) { return (y * 13 + x * 5) % 256; }
// A smooth one, for lossy compression (no wrap below 60 rows and columns).
inline int smoothValue(int y, int x) { return 40 + y + 2 * x; }

// Paints a picture of rows x columns: 24-bit with blue = v, green = v + 1,
// red = v + 2 (v the sample value), or 8-bit with the gray palette holding v.
void paintPicture(TBitmap* bitmap, int rows, int columns, bool eightBit,
                  int (*value)(int, int) = sampleValue);

// Pixel scale 30, upper-left corner (500000, 4000000) and the GeoKeys of
// UTM zone 17N, as the TIFF reader of a georeferenced file leaves them.
void setUtmGeoreference(TMainWindow& w);
// An 8-bit georeferenced band of rows x columns shown as the band window's
// gray picture, as a display command leaves it for a grayscale save.
void showGrayBand(TMainWindow& w, int rows, int columns);

// An 8-bit or 16-bit band array allocated as the session's arrays are,
// filled with the sample values (times `scale`).
unsigned char** sessionBytes(int rows, int columns);
uint16_t** sessionWords(int rows, int columns, int scale);

// Clicks a save item after enabling it, as the command that showed the
// result would, and answers its save dialog with `file`.
bool save(Harness& h, const std::string& item, const std::string& file);
// The log lines from the line `from` on that contain `part`, in order.
std::vector<std::string> loggedNames(const Harness& h, const std::string& from,
                                     const std::string& part);
