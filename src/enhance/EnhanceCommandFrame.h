#pragma once
// What the enhancement commands share: the input kind chosen from the slot
// extensions, the TIFF layout tests, bands loaded through the session's slot
// loaders and released again, a colour picture read into three planes, and
// the opening and closing steps around a command.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMainWindow;

namespace enhance {

enum class Path { none, tiff, bitmap, l1g, png };

// One accepted input kind and its extensions (compared exactly).
struct PathRule {
  Path path;
  std::vector<std::string> extensions;
};
extern const std::vector<PathRule> grayPaths;  // ".tif"/".TIF", ".bmp"/".jpg", ".L1G"
extern const std::vector<PathRule>
    colorPaths;                               // ".tif"/".TIF"/".tiff", ".png"/".PNG", ".bmp"/".jpg"
extern const std::vector<PathRule> tiffOnly;  // ".tif"/".TIF"

// The first rule whose extensions hold every listed slot (1-based).
Path choosePath(const TMainWindow& w, const std::vector<int>& slots,
                const std::vector<PathRule>& rules);

extern const char* const unrecognizedType;
extern const char* const incorrectTiff;
extern const char* const unexpectedSizes;

// The last probed TIFF: one uncompressed gray band of 8 or 16 bits.
bool isGrayTiff(const TMainWindow& w);
// The slots' own files (1-based), each read for its layout alone (nothing
// logged, no session value changed): every one an uncompressed gray band of
// 8 or 16 bits. A save since the files were opened (an RGB GeoTIFF, which
// leaves the session's photometric value at 2) does not change what this finds.
bool grayTiffFiles(TMainWindow& w, const std::vector<int>& slots);
// The last probed TIFF: uncompressed RGB of 3, 4 or 8 samples.
bool isRgbTiff(const TMainWindow& w);

// The bands of the slots loaded, in the order asked for, as their loaders
// left them; owned by the command until releaseBands.
struct Bands {
  static constexpr int most = 6;
  Path path = Path::none;
  int count = 0;
  unsigned char** bytes[most] = {};
  uint16_t** words[most] = {};
  int rows[most] = {}, columns[most] = {};
  // L1G sets sized by slot 1's band digit (a thermal band at the thermal
  // size), as the band-combination, regression and tasseled cap commands read them.
  bool l1gBandDigitRule = false;
  // Whether the first n bands are there at the depth asked for, and of one size.
  bool filled(int n, bool sixteenBit) const;
  bool sameSize(int n) const;
};

// An L1G set for the length of a command: the reader made, the scene's
// metadata read, the L1G band size taken as slot 1's and, with
// bandDigitRule, slot 1's band digit applied (applyL1gBandDigit). loadSlots
// inside one leaves the file sizes to the command.
class L1gSet {
 public:
  L1gSet(TMainWindow& w, bool bandDigitRule);
  ~L1gSet();
  L1gSet(const L1gSet&) = delete;
  L1gSet& operator=(const L1gSet&) = delete;
};

// The byte sizes of the slots' L1G files, measured by the running
// l1gReader, when the scene's metadata was read and each file holds the
// metadata's size (slot 4 the pan size); empty otherwise.
std::vector<int64_t> l1gFileSizes(TMainWindow& w, const std::vector<int>& slots);

// Loads slots 1 to count (slot 4 at the pan size) through the path's loaders,
// logging each slot's path after its load when logPaths. The TIFF loaders use
// the running geotiffFileController, the bitmap loaders inputBmpImage (made
// here when missing and deleted after). False when a loader refused a file.
bool loadBands(TMainWindow& w, Path path, int count, Bands& bands, bool logPaths = true);
// The same for the listed slots (1 to 7; 4 at the pan size).
bool loadSlots(TMainWindow& w, Path path, const std::vector<int>& slots, Bands& bands,
               bool logPaths = true);
void releaseBands(Bands& bands);
void freeBytes(unsigned char**& band, int rows);
void freeWords(uint16_t**& band, int rows);
void freeFloats(float**& band, int rows);
// A 16-bit result kept as slot 1's band for the save commands and Close.
void keepSlot1Words(TMainWindow& w, uint16_t** band);

// Slot 1's colour picture as blue, green and red planes of one size.
struct ColorPlanes {
  unsigned char** plane[3] = {};
  int rows = 0, columns = 0;
};
// Reads slot's file by path (TIFF through openTiffFile, PNG through
// PngRowReader, BMP and JPEG through the RGB window's picture) and records its
// size as slot 1's. False, after the message or log line, when the planes
// were not filled: the command then ends early.
bool readColorPlanes(TMainWindow& w, Path path, ColorPlanes& planes, int slot = 1);
void releaseColorPlanes(ColorPlanes& planes);

// Opening of the one-file commands: "Remove Highlights" unticked and the
// options dialog reset to its colour defaults when a reset is pending.
void openCommand(TMainWindow& w);
// Closing of the one-file commands: file counter 0, default cursor, the
// options dialog's defaults unless kept, File | Open disabled.
void closeCommand(TMainWindow& w);
// The multi-file commands' clean-up after their work; closeWindows also
// closes the three band windows and the RGB window.
void closeTwoFileCommand(TMainWindow& w, bool closeWindows = true);
// The options dialog's interpolation back to nearest neighbour, 10 iterations.
void restoreInterpolationChoice();

// Runs body; an exception ends the command early with the program's
// problem box (a conversion error with its own message), and then the
// cursor returns and cleanup runs all the same.
void guarded(const std::function<void()>& body, const std::function<void()>& cleanup);

// Draws a gray band into the band window and shows it; false, the command
// ended early, when the picture could not be made.
bool showGrayResult(TMainWindow& w, unsigned char** band, int rows, int columns);
// Draws three planes (blue, green, red) into the RGB window and shows it;
// false as showGrayResult.
bool showColorResult(TMainWindow& w, unsigned char** blue, unsigned char** green,
                     unsigned char** red, int rows, int columns);

// What a shown gray result enables: the grayscale saves and Close; the
// readouts (with coordinates for a GeoTIFF).
void finishGrayResult(TMainWindow& w, Path path);
// What a shown colour result enables: the RGB saves, Color Adjust and Close.
void finishColorResult(TMainWindow& w);
// Slot 1's colour picture by its extension; Path::none after the refusal.
Path readSlot1Picture(TMainWindow& w, ColorPlanes& planes);

void hourglass();
void defaultCursor();
void log(TMainWindow& w, const std::string& line);

}  // namespace enhance
