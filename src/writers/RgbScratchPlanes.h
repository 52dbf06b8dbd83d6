#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The red, green and blue result planes a colour command leaves in the
// scratch folder for the save commands: headerless files of `rows` records of
// `columns` bytes, top row first.
class RgbScratchPlanes {
 public:
  static const char* const redFileName;    // "rArrayScratchFile.bin"
  static const char* const greenFileName;  // "gArrayScratchFile.bin"
  static const char* const blueFileName;   // "bArrayScratchFile.bin"

  RgbScratchPlanes() = default;
  ~RgbScratchPlanes() { close(); }
  RgbScratchPlanes(const RgbScratchPlanes&) = delete;
  RgbScratchPlanes& operator=(const RgbScratchPlanes&) = delete;

  // Opens the three planes for reading; false when one is missing or holds
  // fewer than rows x columns bytes. missingPlane() then names it: 'r', 'g' or 'b'.
  bool open(int rows, int columns);
  char missingPlane() const { return missing_; }
  // Reads plane row `row` of each plane; false on a read failure.
  bool readRow(int row, uint8_t* red, uint8_t* green, uint8_t* blue);
  void close();

  // Deletes the three planes and removes the scratch folder.
  static void remove();
  // The same once a save has written the planes out: the colour saves that
  // read them have nothing left to write and are disabled.
  static void removeSaved();

 private:
  std::FILE* planes_[3] = {};
  int columns_ = 0;
  char missing_ = 0;
};
