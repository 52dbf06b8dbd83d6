#pragma once
// The image-operations object: a command makes one, calls operations on
// band arrays (row tables; rows always first) and deletes it. Operations
// either change the band in place and return it, or return a new band the
// caller owns (and say whether they free the one they were given).
#include <cstdint>
#include <fstream>
#include <string>

class AllocationManager;

// Calibration of one WorldView-2 band.
struct WorldView2BandCalibration {
  float absoluteCalibrationFactor = 0;
  float effectiveBandwidth = 0;
};

class graphicsProcessor {
 public:
  graphicsProcessor();
  graphicsProcessor(const graphicsProcessor&) = delete;
  graphicsProcessor& operator=(const graphicsProcessor&) = delete;

  // ---- Members: public, as the drivers read the planes and kept levels -----
  unsigned char** classBluePlane = nullptr;
  unsigned char** classGreenPlane = nullptr;
  unsigned char** classRedPlane = nullptr;
  AllocationManager* allocator = nullptr;  // only during one allocate or free
  int32_t** scatterCounts = nullptr;
  unsigned char** resizedBand = nullptr;  // handed to the caller, who owns it
  std::ofstream binStream;                // the float band file being written
  std::ofstream secondStream;
  unsigned char maxLevel = 0;  // of the band last given to linearStretch8
  unsigned char minLevel = 0;
  int32_t regressionSamplingStep = 0;
  uint8_t regressionEnabled = 0;
  WorldView2BandCalibration worldView2Calibration[8];  // band b in record b-1
  uint8_t worldView2ShowForm = 0;
  uint8_t worldView2AskBand[8];

  void setRegressionSamplingStep(int n);
  void setRegressionEnabled(uint8_t enabled);

  // Dispatches every pending window message, then returns.
  void processMessages();

  // ---- Float band file: rows, columns (int32), then float32 rows ------------
  void writeInt32(int value);
  // Opens the file and writes the size. When it cannot be opened the log and
  // a message say so, the caller computes on and nothing is written.
  bool beginFloatBandFile(const std::string& path, int rows, int columns);
  void writeFloatBandRow(const float* row, int columns);
  void endFloatBandFile();

  // Types 1 to 5: every sample becomes factor x sample / 65536; others: none.
  float** scaleFloatByFactor(float** band, int rows, int columns, int type, float factor);

  // ---- Extremes ---------------------------------------------------------------
  unsigned char maxValue8(unsigned char** band, int rows, int columns);
  unsigned char minValue8(unsigned char** band, int rows, int columns);
  uint16_t maxValue16(uint16_t** band, int rows, int columns);
  uint16_t minValue16(uint16_t** band, int rows, int columns);
  int maxValueInt(int32_t** band, int rows, int columns);
  int minValueInt(int32_t** band, int rows, int columns);        // non-zero only
  float maxValueFloat(float** band, int rows, int columns);      // non-zero only
  float minValueFloat(float** band, int rows, int columns);      // positive only

  // ---- Statistics -------------------------------------------------------------
  // Sum of the samples over (rows x columns - excluded); 0 when nothing counts.
  float mean8(unsigned char** band, int rows, int columns, int excluded);

  // ---- Enhancement (8-bit, in place unless said) --------------------------------
  unsigned char** sharpen8(unsigned char** band, int rows, int columns, float centreWeight);
  unsigned char** adjustBrightness8(unsigned char** band, int rows, int columns, float offset);
  unsigned char** adjustContrast8(unsigned char** band, int rows, int columns, float angle);
  unsigned char** adjustSaturation8(unsigned char** band, int rows, int columns, int threshold,
                                    int amount);
  unsigned char** proportionalStretch8(unsigned char** band, int rows, int columns);
  unsigned char** proportionalStretchScaled8(unsigned char** band, int rows, int columns,
                                             float factor);
  // Returns a new band and frees the one given.
  unsigned char** linearStretch8(unsigned char** band, int rows, int columns);
  unsigned char** clipRange8(unsigned char** band, int rows, int columns, int low, int high);
  unsigned char** equalizeHistogram8(unsigned char** band, int rows, int columns);
  // Samples are binned by their truncated value, held to 0..255.
  float** equalizeHistogramFloat(float** band, int rows, int columns);
  // Output band first; the two may be one band. The progress bar shows (with
  // the message pump) only when showProgress is set.
  unsigned char** gammaCorrect8(unsigned char** output, unsigned char** input, int rows,
                                int columns, float gamma, uint8_t showProgress);
  int32_t** flipRows32(int32_t** band, int rows, int columns);

  // ---- Radiometric calibration --------------------------------------------------
  // They read the sun elevation, day of year, band number, sensor and gain
  // choices and "Output Float to File" from the gap data form at call time.
  // The float results are new bands the caller owns unless said otherwise;
  // the float band file is written when the form asks for it.
  // Modes: 1 Landsat reflectance, 2 radiance; 4 SPOT reflectance, 5 radiance;
  // 6, 8, 66 ASTER reflectance, 7, 777 radiance; 44 (DN - min) / (max - min).
  float** toaReflectance8(unsigned char** band, int rows, int columns,
                          const std::string& fileName, int mode);
  // Mode 224 reflectance, 225 radiance.
  float** toaReflectanceRapidEye16(uint16_t** band, int rows, int columns,
                                   const std::string& fileName, int mode, int bandNumber);
  // Mode 11 radiance with the given factors, 12 reflectance.
  float** toaLandsat8Band16(uint16_t** band, int rows, int columns, const std::string& fileName,
                            float additive, float multiplicative, int mode);
  // In place; negative reflectances become 0.
  float** rescaleLandsat8Reflectance(float** band, int rows, int columns, int bandNumber,
                                     int analysisType);
  // Kind 1 reflectance, 2 radiance (the 16-bit one clips negatives to 0).
  float** toaReflectanceAli16(uint16_t** band, int rows, int columns, int bandNumber, int kind);
  float** toaReflectanceAliFloat(float** band, int rows, int columns, int bandNumber, int kind);
  // In place; asks each band's factor and bandwidth once per object.
  float** toaReflectanceWorldView2Float(float** band, int rows, int columns, int bandNumber,
                                        int analysisType);
  // Into result (allocated by the caller).
  float** toaReflectanceWorldView2From8(float** result, unsigned char** band, int rows,
                                        int columns, int bandNumber, int analysisType);
  float** surfaceTemperatureLandsat7(unsigned char** band, int rows, int columns,
                                     const std::string& fileName);
  // Case 33 Landsat 8 (band 0), 77 ASTER (bands 10..14).
  float** surfaceTemperatureLandsat8Aster(uint16_t** band, int rows, int columns,
                                          const std::string& fileName,
                                          float multiplicativeDivisor, float additiveDivisor,
                                          int caseNumber, int bandNumber);
  // New bands; both free the band they are given.
  unsigned char** calibrateWorldView2Band8(unsigned char** band, int rows, int columns,
                                           float absoluteFactor, float relativeBandwidth,
                                           float scaleFactor);
  unsigned char** calibrateAliBand8(unsigned char** band, int rows, int columns, float offset,
                                    float scaleFactor, float brightness);
  // A half-size thermal band onto the full grid (a new band; the given one is freed),
  // then its gaps filled in place.
  unsigned char** expandThermalBand(unsigned char** thermal, int rows, int columns);
  unsigned char** interpolateThermalBand(unsigned char** band, int rows, int columns);
  // The band to mask is changed in place and returned.
  unsigned char** cloudMaskThreeBand(unsigned char** band, unsigned char** blue,
                                     unsigned char** thermal, int rows, int columns);
  unsigned char** cloudMaskFiveBand(unsigned char** band, unsigned char** blue,
                                    unsigned char** red, unsigned char** nir, unsigned char** mir,
                                    int rows, int columns);
  static float maxFloat(float a, float b);
  // ---- Unsupervised classification (src/classify) --------------------------------
  // Bands 1..N, rows, columns, clusters, distance letter, method letter,
  // passes: the pixels clustered, the session's band arrays released through
  // the matching Session::releaseBandBuffers callback once copied, and the
  // class image (the first three components of each class mean) left in
  // classBluePlane, classGreenPlane and classRedPlane for the caller to take
  // over. They stay null when the classification fails.
  void classifyKMeans3Band8(unsigned char** band1, unsigned char** band2, unsigned char** band3,
                            int rows, int columns, int clusters, char distance, char method,
                            int passes);
  void classifyKMeans4Band8(unsigned char** band1, unsigned char** band2, unsigned char** band3,
                            unsigned char** band4, int rows, int columns, int clusters,
                            char distance, char method, int passes);
  void classifyKMeans6Band8(unsigned char** band1, unsigned char** band2, unsigned char** band3,
                            unsigned char** band4, unsigned char** band5, unsigned char** band6,
                            int rows, int columns, int clusters, char distance, char method,
                            int passes);
  void classifyKMeans8Band8(unsigned char** band1, unsigned char** band2, unsigned char** band3,
                            unsigned char** band4, unsigned char** band5, unsigned char** band6,
                            unsigned char** band7, unsigned char** band8, int rows, int columns,
                            int clusters, char distance, char method, int passes);
  void classifyKMeans3Band16(uint16_t** band1, uint16_t** band2, uint16_t** band3, int rows,
                             int columns, int clusters, char distance, char method, int passes);
  void classifyKMeans6Band16(uint16_t** band1, uint16_t** band2, uint16_t** band3,
                             uint16_t** band4, uint16_t** band5, uint16_t** band6, int rows,
                             int columns, int clusters, char distance, char method, int passes);
  void classifyKMeans8Band16(uint16_t** band1, uint16_t** band2, uint16_t** band3,
                             uint16_t** band4, uint16_t** band5, uint16_t** band6,
                             uint16_t** band7, uint16_t** band8, int rows, int columns,
                             int clusters, char distance, char method, int passes);
  void classifyKMeans9Band16(uint16_t** band1, uint16_t** band2, uint16_t** band3,
                             uint16_t** band4, uint16_t** band5, uint16_t** band6,
                             uint16_t** band7, uint16_t** band8, uint16_t** band9, int rows,
                             int columns, int clusters, char distance, char method, int passes);

  // Recolouring of a class image's planes in place. The picked colour and
  // the palette button (0 "Red" .. 9 "Pink") are the Color Pixel Form's,
  // set by the caller before each call; only their low 8 bits count.
  int pickedRed = 255, pickedGreen = 255, pickedBlue = 255;
  int paletteButton = 1;
  void highlightSelectedPixels(int rows, int columns, unsigned char** red, unsigned char** green,
                               unsigned char** blue);
  void unhighlightSelectedPixels(int rows, int columns, unsigned char** red,
                                 unsigned char** green, unsigned char** blue);
  void unOutlineSelectedRegion(int rows, int columns, unsigned char** red, unsigned char** green,
                               unsigned char** blue);
  void outlineAllRegions(unsigned char** blue, unsigned char** green, unsigned char** red,
                         int rows, int columns);
  void outlineSelectedRegion(unsigned char** blue, unsigned char** green, unsigned char** red,
                             int rows, int columns);

 private:
  unsigned char** allocateBytes(int rows, int columns);
  void freeBytes(unsigned char** band, int rows);
};

// The object of the running command, null between commands.
extern graphicsProcessor* currentGraphicsProcessor;
