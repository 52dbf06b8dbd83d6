#pragma once
// The radiometric modes: what each of the fifteen correction commands
// computes, and how the shared parameter dialog is laid out for it.
#include <vector>

#include "app/ControlSettings.h"

namespace radiometry {

enum class Kernel {
  toa8,            // toaReflectance8 with the mode
  temperature7,    // surfaceTemperatureLandsat7
  ali16,           // toaReflectanceAli16, kind 1 (mode 9) or 2 (mode 10)
  landsat8,        // toaLandsat8Band16
  temperature8,    // surfaceTemperatureLandsat8Aster
  rapidEye,        // toaReflectanceRapidEye16
  none,            // no GeoTIFF computation (ASTER TIR comes from HDF files)
};

// How the float result becomes the grey image.
enum class GreyRule { overlay, normalised, fresh };

struct RadiometricMode {
  int mode;
  Kernel kernel;
  float scaleDivisor;
  bool reflectance;      // the 16-bit GeoTIFF is scaled (reflectance x 10000)
  bool writesGeoTiff;    // a 16-bit GeoTIFF may be written
  bool temperature;      // the colour image of temperatures may be drawn
  bool sixteenBitInput;  // the kernel reads the 16-bit array
  bool releasesWords;    // the 16-bit array is freed after the run
  GreyRule grey;
  const char* maxLine;  // the max / min log lines, or none
  const char* minLine;
  std::vector<ControlSetting> setUp;  // after the common set-up
  int dataBitDepth;                   // 0: left as it is
  bool keepBoth8And16Bit;
};

// The mode's row, or null for a number no command passes.
const RadiometricMode* findRadiometricMode(int mode);
// The dialog's layout shared by every mode, before the mode's own rows.
const std::vector<ControlSetting>& commonRadiometricSetUp();
// The dialog's controls a run puts back as a fresh start shows them (its
// gap-fill layout).
const StartControls& radiometricRestore();

// Approximate surface reflectance (modes 1, 4, 6, 9): the dialog after the
// common set-up; empty for another mode.
std::vector<ControlSetting> approximateReflectanceSetUp(int mode);
// The band ratio dialog as "Dark Area Data Input" (TbandRatioForm::restoreDefaultState puts it back).
const std::vector<ControlSetting>& darkAreaDialogSetUp();

}  // namespace radiometry
