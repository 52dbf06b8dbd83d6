#pragma once
#include <cstdint>

#include "vcl/Form.h"

// "Image Registration Form". The registration of a 16-bit pair leaves both
// bands here, cut to their common grid, for the grayscale GeoTIFF save.
class TForm31 : public TForm {
 public:
  explicit TForm31(TComponent* owner);

  // The form takes the arrays over (no copy).
  void setFirstBand16(uint16_t** band) { firstBand16 = band; }
  void setSecondBand16(uint16_t** band) { secondBand16 = band; }
  uint16_t** getFirstBand16() const { return firstBand16; }
  uint16_t** getSecondBand16() const { return secondBand16; }
  int getCommonRows() const { return rows; }
  int getCommonColumns() const { return columns; }

  uint16_t** firstBand16 = nullptr;   // the base image
  uint16_t** secondBand16 = nullptr;  // the registered image
  int rows = 0, columns = 0;          // the common grid
};

extern TForm31* Form31;
