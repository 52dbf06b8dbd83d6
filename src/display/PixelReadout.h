#pragma once
// The cursor readout every image window gives in the main window: column
// and row, the pixel's red, green and blue bytes, and the map position
// between the image's corners. One routine; each window is a row of
// settings that says what it adds or leaves out.
#include <string>

class TImage;
class TImageForm;
class TImageForm2;
struct ProbedMapReadout;

struct ReadoutRow {
  bool showsMapLabels;   // makes the map labels visible
  bool zoomFactor;       // multiplies by the main window's zoom factor
  bool utmFalseNorthing; // southern images add 10,000,000 under "UTM"
  bool fillsSubsetMapFields = false;  // the subset form's empty map fields become "1"
  // Real texts whatever the model type, and only between positive X corners.
  bool positiveCornersAlways = false;
};

// The band window's row: its red value is divided by its valueScale and its
// extents are kept in single precision.
extern const ReadoutRow bandWindowReadout;

// The second band window's row (its zoomed view has an overload below) and
// the NIR window's.
extern const ReadoutRow zoomWindowReadout;
extern const ReadoutRow imageForm5Readout;

// The RGB window's and the comparison window's rows.
extern const ReadoutRow rgbFormReadout;
extern const ReadoutRow rgbComparisonReadout;

// What a window keeps of the cursor: the pixel and the map position.
struct PixelReadout {
  unsigned redValue = 0, greenValue = 0, blueValue = 0;
  std::string pixelText;
  int pixelColor = 0;
  int imageRows = 0, imageColumns = 0;
  double mapWidth = 0, mapHeight = 0;
  double cursorMapX = 0, cursorMapY = 0;
  int zoomFactor = 0;  // the main window's, read at the last move (0 read as 1)
  void clearMapCoordinates() { cursorMapX = cursorMapY = 0; }
};

// Reads the pixel of image at (x, y) and writes the main window's readout labels.
void reportCursor(const ReadoutRow& row, PixelReadout& readout, const ProbedMapReadout& corners,
                  TImage* image, int x, int y);
void reportCursor(const ReadoutRow& row, TImageForm& window, int x, int y);
// In zoomed view the position labels show source pixels (x / factor + origin)
// and the map position needs only the zoomed picture's size.
void reportCursor(const ReadoutRow& row, TImageForm2& window, int x, int y);

// The pixel a click at (x, y) on image names, as the position labels name
// it: on a flipped or rotated picture the pixel of the bands under the
// cursor, not the place it was drawn at. Picks and control points keep it.
struct ClickedPixel {
  int x = 0, y = 0;
};
ClickedPixel clickedPixel(const ReadoutRow& row, TImage* image, int x, int y);
