#pragma once
// "Image Registration Form": three control-point pairs clicked on the base
// image (TImageForm) and on the image to be adjusted (TImageForm2); Enter
// warps the second image onto the base image's frame. A 16-bit registration
// leaves both bands here, at their common size, for the grayscale GeoTIFF
// save; the form owns that pair until the next registration or File | Close.
#include <cstdint>
#include <string>

#include "geometry/RegistrationWarp.h"
#include "vcl/Vcl.h"

class AllocationManager;
class CREATE_BMP_IMAGE;
class GaussianProcessor;

class TForm31 : public TForm {
 public:
  explicit TForm31(TComponent* owner);

  TLabel* Label16;
  TLabel* Label13;
  TLabel* Label14;
  TLabel* Label15;
  TEdit* bigX1;
  TEdit* bigY1;
  TEdit* bigX2;
  TEdit* bigY2;
  TEdit* bigX3;
  TEdit* bigY3;
  TEdit* littleX1;
  TEdit* littleY1;
  TEdit* littleX2;
  TEdit* littleY2;
  TEdit* littleX3;
  TEdit* littleY3;
  TButton* Button1;  // Enter
  TButton* Button3;  // Clear
  TButton* Button2;  // Cancel

  void setMode(int m) { mode = m; }
  void setFirstRows(int r) { firstRows = r; }
  void setFirstColumns(int c) { firstColumns = c; }
  void setSecondRows(int r) { secondRows = r; }
  void setSecondColumns(int c) { secondColumns = c; }
  // A copy of the base band.
  void setFirstBand8(unsigned char** band, int rows, int columns);
  // The form takes the arrays over (no copy).
  void setFirstBand16(uint16_t** band) { firstBand16 = band; }
  void setSecondBand16(uint16_t** band) { secondBand16 = band; }
  uint16_t** getFirstBand16() const { return firstBand16; }
  uint16_t** getSecondBand16() const { return secondBand16; }
  int getCommonRows() const { return rows; }
  int getCommonColumns() const { return columns; }
  // Every character between '-' and '9': "-", ".", "/" and the digits.
  static bool isIntegerText(const std::string& text);
  void processMessages();

  // Frees every band the form holds, the 16-bit pair too, and clears the
  // session's pointers to that pair.
  void releaseBands();

  // A press at (x, y) in the base window (1) or the second window (2) while
  // that window picks control points; a point state other than 0-2 logs
  // "case error" and changes nothing.
  void pickControlPoint(int window, int x, int y);

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);

  void solveEightBitRegistration();
  void solveSixteenBitRegistration();
  void logWarpedCorners();
  bool computeWarpExtents();
  void warpSecondBand8();
  void warpSecondBands();
  void shiftFirstBand8();
  void shiftFirstBand16();
  void cutToCommonSize16();
  void cutToCommonSize8();
  void warpEightBitPair();
  void warpSixteenBitPair();

  GaussianProcessor* gaussianProcessor = nullptr;
  AllocationManager* allocationManager = nullptr;
  CREATE_BMP_IMAGE* bmpImage = nullptr;
  int32_t points[12] = {};  // bigX1, bigY1, littleX1, littleY1, ... littleY3
  geometry::Affine transform;
  unsigned char** firstBand8 = nullptr;
  unsigned char** secondBand8 = nullptr;
  unsigned char** warpedBand8 = nullptr;
  unsigned char** shiftedFirstBand8 = nullptr;
  int32_t secondRows = 0, secondColumns = 0, firstRows = 0, firstColumns = 0;
  geometry::WarpCorners corners{};
  geometry::WarpExtents extents{};
  int32_t rows = 0, columns = 0;  // the warped grid; after a 16-bit registration the common size
  int32_t shiftedFirstRows = 0, shiftedFirstColumns = 0;
  int32_t rowOffset = 0, columnOffset = 0;
  int32_t mode = 0;
  uint16_t** warpedBand16 = nullptr;
  uint16_t** firstBand16 = nullptr;   // the base image
  uint16_t** secondBand16 = nullptr;  // the registered image
  int32_t firstBand16Rows = 0, secondBand16Rows = 0;

 private:
  // Reads the twelve edits and solves the transform; false after a message.
  bool solveTransform();
  // Corners, extents, the zeroed warp bands and the second image's bands
  // ready to push; false after a message when the grid cannot be made.
  bool prepareWarp(bool sixteenBit);
  void applyShiftedGeoreference(int height, int width);
  void finishWarp();
};

extern TForm31* Form31;
