#pragma once
// A window's picture written as a BMP or a JPEG file; false (with the
// refusal reported) when nothing could be written.
#include <string>

#include "vcl/Vcl.h"

bool savePicture(TForm* window, const std::string& fileName);
bool savePictureBitmap(const TBitmap* bitmap, const std::string& fileName);
// quality 0 keeps the JPEG object's default.
bool saveWithJpegImage(const TBitmap* bitmap, const std::string& fileName, int quality);
