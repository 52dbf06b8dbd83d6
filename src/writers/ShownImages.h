#pragma once
// Where the save commands find what is shown: the pictures of the image
// windows, by window or by the source numbers of the band saves, and the
// switches of other windows that decide where a result lives.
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

// Closes an image window and empties its picture, releasing its memory.
void closeAndEmptyWindow(TForm* form);
