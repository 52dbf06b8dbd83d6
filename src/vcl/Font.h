#pragma once
#include <string>

#include "vcl/Types.h"

// Font of a control: name, size in points (or height in pixels), colour, bold.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  int Height = 0;  // pixel height; used instead of Size when not 0
  TColor Color = clBlack;
  bool Bold = false;
  bool Italic = false;
};
