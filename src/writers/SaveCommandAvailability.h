#pragma once
// Which save items have something to write once a save has closed or
// emptied image windows.
class TForm;
class TMainWindow;

// The window whose picture the grayscale jpg and png saves write: the pan
// window for an 8-bit result shown there, else the band window.
TForm* grayPictureWindow(const TMainWindow& w);

// Whether File | Save Grayscale Image | GeoTiff writes the pictures of band
// windows as things stand, rather than band arrays, a float band or planes.
bool grayGeoTiffWritesPictures(const TMainWindow& w);

// After a save closed or emptied band windows: the grayscale and subset
// saves whose pictures are gone have nothing left to write and are disabled.
void withdrawSavesOfEmptyPictures(TMainWindow& w);
