#pragma once
// Where the save commands find what is shown: the pictures of the image
// windows, by window or by the source numbers of the band saves, and the
// switches of other windows that decide where a result lives.
#include <initializer_list>

class TBitmap;
class TForm;

// The bitmap of a window's picture (found by the picture's name), or null
// when the window has no such picture.
TBitmap* pictureBitmap(TForm* form, const char* imageName = "Image1");

// Source numbers of the band saves: 1 to 6 the band windows ImageForm to
// ImageForm6, 7, 8 and 9 the blue, green and red bytes of RGBForm, 10
// ImageForm10, 88 Band8Form. Null for any other number.
TBitmap* bandSourceBitmap(int source);
// The colour component a source takes: 0 blue, 1 green, 2 red.
int bandSourceComponent(int source);

// "Display Pansharpend Image" of the pan-sharpen options form: a result is
// drawn into RGBForm when checked, and lives only in the RGB scratch planes
// when not.
bool panImageDisplayed();

// The colour window's picture (composites, pan-sharpened and classified images).
TBitmap* rgbWindowBitmap();

// The image the spectral analyzer window shows.
TBitmap* analyzerShownBitmap();

// Whether a GeoTIFF save writes its RGB pixels from a picture (the analyzer's
// for source 44, else the colour window's) rather than the RGB scratch planes.
bool rgbSaveFromPicture(int source);
// The picture a GeoTIFF save of photometric 1 (gray) or 2 (RGB) writes for
// source; null where it writes the scratch planes or the source has none.
const TBitmap* savedPicture(int photometric, int source);

// Closes an image window and empties its picture, releasing its memory.
void closeAndEmptyWindow(TForm* form);

// Closes the windows and empties their pictures, releasing their memory.
void closeAndEmptyWindows(std::initializer_list<TForm*> windows);
