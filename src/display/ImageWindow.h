#pragma once
// What every image window shares: its picture `Image1` at full image size,
// and a client area of at most 500 x 500 that scrolls over it.
#include "vcl/Image.h"

class TForm;

constexpr int imageWindowClientCap = 500;

// Gives the window its picture and caps its client area.
TImage* addWindowPicture(TForm* window);

// Sizes the window for a picture of rows x columns: the scroll ranges are
// the picture's size, the client area that size up to the cap.
void sizeImageWindow(TForm* window, int rows, int columns);

// Makes room for the text laid over the picture (a legend's levels and
// title): the client area and the scroll ranges grow to hold every shown
// label whole, however small the picture. Sizing the window does it too.
void holdShownLabels(TForm* window);

// Routes the picture's mouse events to the window's handlers of the same
// names; a window without Image1MouseUp takes no release.
template <class Window>
void bindPictureMouse(Window* window) {
  TImage* image = window->Image1;
  image->OnMouseMove = [window](TObject* s, TShiftState sh, int x, int y) {
    window->Image1MouseMove(s, sh, x, y);
  };
  image->OnMouseDown = [window](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    window->Image1MouseDown(s, b, sh, x, y);
  };
  if constexpr (requires(TObject* s, TMouseButton b, TShiftState sh) {
                  window->Image1MouseUp(s, b, sh, 0, 0);
                }) {
    image->OnMouseUp = [window](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      window->Image1MouseUp(s, b, sh, x, y);
    };
  }
  image->OnClick = [window](TObject* s) { window->Image1Click(s); };
}
