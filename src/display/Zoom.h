#pragma once
// Zoom Out, Zoom In and the copy-back of the saves: a window's picture reduced
// in place by keeping every factor-th row and column, with the full-size
// picture kept in the second band window while a reduction is shown.
// Every pass follows the picture's own format: 8-bit gray or 24-bit.
class AllocationManager;
class TBitmap;
class TForm;

class Zoom {
 public:
  AllocationManager* allocationManager = nullptr;
  int imageHeight = 0;
  int imageWidth = 0;
  unsigned char** workRows = nullptr;

  // Reduces the picture by factor into a new one of its size, after handing
  // the full-size pixels to the second band window when keepOriginal, and
  // sizes the window. False, with a message and nothing changed, when a
  // 24-bit picture of 1e8 pixels or more is asked for, or the reduced picture
  // cannot be allocated.
  bool reduceBitmap(TBitmap* bitmap, TForm* window, int factor, bool keepOriginal);
  // The source's pixels into the second band window's picture, which is not
  // shown; the source is left holding that picture's old pixels.
  bool keepGray8Copy(TBitmap* source, int height, int width);
  bool keepRgb24Copy(TBitmap* source, int height, int width);

  // Magnifies by two, into the zoom window (the second band window), the
  // region around (x, y) of W x H: of the RGB window (colour) or of the band
  // window chosen by zoomBand (1 ImageForm, 5 ImageForm5) on the first zoom,
  // of the zoom window itself after. Each source pixel becomes a 2 x 2 block.
  void spectralZoomColor(int x, int y, int originY, int originX, int sourceY, int sourceX,
                         int factor, bool first, int width, int height);
  void spectralZoomBand(int x, int y, int zoomBand, int originY, int originX, int sourceY,
                        int sourceX, int factor, bool first, int width, int height);
};

// The zoom of the running command, null otherwise.
extern Zoom* zoomImage;

// The picture copied row by row, in its own format, with the progress bar
// and the log lines; the window (may be null) is sized to it. False, with a
// message and the target emptied, when the target cannot be allocated.
bool copyPictureWithProgress(const TBitmap& from, TBitmap& to, TForm* window);

// The counter shown in the main window, and Zoom Out, Zoom In and Spectral
// Zoom offered as it allows.
void showZoomCounter();

// What a click on an image window does to Spectral Zoom: enables it, unless
// a Zoom Out is shown, whose kept full-size picture it would draw over.
void offerSpectralZoom();
