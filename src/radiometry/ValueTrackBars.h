#pragma once
// A captioned track bar with a value label beside it that follows every
// change, as the DEM dialogs lay them out.
#include <functional>
#include <string>

#include "vcl/Vcl.h"

struct ValueTrackBarSpec {
  const char* name;
  const char* caption;
  const char* labelName;
  int min, max, position;
  // The value label's text for a position.
  std::function<std::string(int)> text;
};

// The bar at `top` inside parent, its value label showing the position.
TTrackBar* addValueTrackBar(TWinControl* parent, const ValueTrackBarSpec& spec, int top);
