#pragma once
// The HSI family of pan-sharpening runs: each transform creates its own
// engine, runs its stages in order, logs them, and draws or keeps the RGB
// result planes. The colour bands and the pan band are consumed.
#include <cstdint>
#include <fstream>

class PAN_SHARPEN;
struct ResultEnd;
class CREATE_BMP_IMAGE;
class graphicsProcessor;
class AllocationManager;

class HSI_PROCESSOR {
 public:
  void standardHsiTransform(int panRows, int panColumns, int pixelLimit, unsigned char** blue,
                            unsigned char** green, unsigned char** red, unsigned char** pan,
                            int rows, int columns, int ratio, int rowOffset, int columnOffset);
  void fastHsiTransform(int panRows, int panColumns, int pixelLimit, unsigned char** blue,
                        unsigned char** green, unsigned char** red, unsigned char** pan, int rows,
                        int columns, int ratio, int rowOffset, int columnOffset);
  // The hyperspherical (AJISANE) transform of four bands with the near
  // infrared; Simple or Enhanced by the session's ajisaneSimpleMode.
  void ajisaneTransform(int panRows, int panColumns, int pixelLimit, unsigned char** blue,
                        unsigned char** green, unsigned char** red, unsigned char** pan,
                        unsigned char** nir, int rows, int columns, int ratio);
  void hsiTransform16(int panRows, int panColumns, uint16_t** blue, uint16_t** green,
                      uint16_t** red, uint16_t** pan, int rows, int columns);
  PAN_SHARPEN* panSharpener = nullptr;
  CREATE_BMP_IMAGE* drawer = nullptr;
  graphicsProcessor* processor = nullptr;
  AllocationManager* allocationManager = nullptr;
  // Whether the last transform left its result planes (a failed run leaves none).
  bool resultWritten = false;

 private:
  // The engine made and fed, the dialog's pre-processing run.
  void start(int panRows, int panColumns, int pixelLimit, unsigned char** blue,
             unsigned char** green, unsigned char** red, unsigned char** pan, int rows,
             int columns, int ratio);
  struct PlaneResampling;
  static const PlaneResampling hueResampling, saturationResampling;
  // Hue or saturation to the pan grid by the dialog's method; false when the
  // iterative solver could not run.
  bool resample(const PlaneResampling& plane, int ratio);
  // One angle plane to the pan grid into its scratch file; false when the
  // iterative solver could not run.
  bool resampleAngle(unsigned char** angle, const char* file, int ratio);
  // A fast reverse transform and the end of its run.
  void fastReverse(void (PAN_SHARPEN::*transform)(), int panRows, int panColumns,
                   const ResultEnd& end);
  std::fstream fileStream;
};

extern HSI_PROCESSOR* hsiProcessor;
