#pragma once
// What the composite engine's variants and haze passes share.
class TMainWindow;

// The three 8-bit bands one run of the engine works on, and their size.
struct CompositeBands {
  unsigned char*** planes[3];  // where each band's array is held
  int rows = 0, columns = 0;
  unsigned char** band(int k) const { return *planes[k]; }
};

// The copy of the RGB window's picture in the comparison window, when the
// main window asks for one.
void keepRgbComparison(TMainWindow& window, int rows, int columns);
