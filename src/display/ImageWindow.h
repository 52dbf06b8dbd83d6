#pragma once
// What every image window shares: its picture `Image1` at full image size,
// and a client area of at most 500 x 500 that scrolls over it.
class TForm;
class TImage;

constexpr int imageWindowClientCap = 500;

// Gives the window its picture and caps its client area.
TImage* addWindowPicture(TForm* window);

// Sizes the window for a picture of rows x columns: the scroll ranges are
// the picture's size, the client area that size up to the cap.
void sizeImageWindow(TForm* window, int rows, int columns);
