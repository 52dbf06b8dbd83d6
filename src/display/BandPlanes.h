#pragma once
// The three band windows (ImageForm, ImageForm2, ImageForm3) as the blue,
// green and red planes of a colour picture.
#include <cstdint>

class TBitmap;

// Gives each band window an 8-bit gray-palette picture of width x height,
// sizes the window for it and brings it to the front. False, after refusing
// with `failure` (the command ends there), when a picture cannot be allocated.
bool prepareBandPlanes(int width, int height, const char* failure, TBitmap* (&planes)[3]);

// A row of 24-bit picture bytes (blue, green, red) into row y of the planes.
void splitIntoPlanes(const uint8_t* bgr, TBitmap* const (&planes)[3], int y, int width);
