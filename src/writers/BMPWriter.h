#pragma once
// Writer of Windows BMP files: 24-bit files from the RGB scratch planes, and
// the pictures of the image windows in their own pixel format (8-bit with
// the 256-entry palette, or 24-bit). Rows are stored bottom-up, each padded
// to a multiple of four bytes.
#include <string>

#include "writers/OutputFile.h"
#include "writers/RgbScratchPlanes.h"

class TBitmap;

class BMPWriter {
 public:
  BMPWriter();
  ~BMPWriter();
  BMPWriter(const BMPWriter&) = delete;
  BMPWriter& operator=(const BMPWriter&) = delete;

  // Creates the file and writes the 54 header bytes of a 24-bit image of
  // rows x columns; the file stays open for writePixels.
  bool writeHeaders(const std::string& fileName, int rows, int columns);
  // Appends the pixel rows from the RGB scratch planes, bottom row first.
  // Once the file is complete it deletes the planes and the scratch folder,
  // disables Save RGB Image | jpg and | bmp and logs "Done.". On any failure
  // the file is removed and the planes are kept.
  bool writePixels(const std::string& fileName);
  // A window's picture as a complete BMP file.
  bool writeBitmap(const std::string& fileName, const TBitmap& bitmap);
  // Padding bytes of a 24-bit row of that many pixels.
  static int rowPadding(int columns);
  // Dispatches every pending window message.
  void processMessages();

  int columns = 0;
  int rows = 0;
  OutputFile outputFile;
  RgbScratchPlanes planes;  // the red, green and blue scratch planes
};

// The writer of the save in progress; null between saves.
extern BMPWriter* bmpWriter;
