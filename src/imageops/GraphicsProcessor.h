#pragma once
// The image-operations object: a command makes one, calls operations on
// band arrays (row tables; rows always first) and deletes it. Operations
// either change the band in place and return it, or return a new band the
// caller owns (and say whether they free the one they were given).
#include <cstdint>
#include <fstream>
#include <string>

#include "writers/OutputFile.h"

class AllocationManager;

// Calibration of one WorldView-2 band.
struct WorldView2BandCalibration {
  float absoluteCalibrationFactor = 0;
  float effectiveBandwidth = 0;
};

struct Vector3f {
  float x = 0, y = 0, z = 0;
};

class graphicsProcessor {
 public:
  graphicsProcessor();
  // A float band file still open is put in place as written so far; one
  // left open by an error being thrown is removed.
  ~graphicsProcessor();
  graphicsProcessor(const graphicsProcessor&) = delete;
  graphicsProcessor& operator=(const graphicsProcessor&) = delete;

  // ---- Members: public, as the drivers read the planes and kept levels -----
  unsigned char** classBluePlane = nullptr;
  unsigned char** classGreenPlane = nullptr;
  unsigned char** classRedPlane = nullptr;
  AllocationManager* allocator = nullptr;  // only during one allocate or free
  int32_t** scatterCounts = nullptr;
  unsigned char** resizedBand = nullptr;  // handed to the caller, who owns it
  OutputFile binStream;                   // the float band file being written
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
  // Puts the file in place; one that could not be written whole is removed,
  // and the log and a message say so.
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
  // The same for what a log or a legend shows: when the search finds no
  // value, the band's largest or smallest sample (0 for a band of zeros),
  // never the value the search starts from.
  float shownMaxValueFloat(float** band, int rows, int columns);
  float shownMinValueFloat(float** band, int rows, int columns);

  // ---- Statistics -------------------------------------------------------------
  // Sums are exact; each divides by (rows x columns - excluded) and gives 0
  // when nothing counts. The smoothed forms take the four-neighbour mean of
  // each interior pixel. Deviations and correlations run the progress bar.
  float mean8(unsigned char** band, int rows, int columns, int excluded);
  float mean16(uint16_t** band, int rows, int columns, int excluded);
  float meanSquare8(unsigned char** band, int rows, int columns, int excluded);
  float smoothedMeanSquare8(unsigned char** band, int rows, int columns, int excluded);
  double standardDeviation8(unsigned char** band, int rows, int columns, float mean, int excluded);
  double standardDeviation16(uint16_t** band, int rows, int columns, float mean, int excluded);
  double smoothedStandardDeviation8(unsigned char** band, int rows, int columns, float mean,
                                    int excluded);
  // Pearson's r over every pixel; 0 when either band is flat.
  double correlation8(unsigned char** first, unsigned char** second, int rows, int columns);
  double correlation16(uint16_t** first, uint16_t** second, int rows, int columns);

  // ---- Histograms (256 bins of pixel counts) ------------------------------------
  // Over (rows x columns - excluded) pixels; 0 when none counts.
  double histogramMean(const double* histogram, int rows, int columns, int excluded);
  double histogramSigma(const double* histogram, double mean, int rows, int columns, int excluded);
  // Shown on the histogram form and dumped to the log, over the levels
  // between the options dialog's cutoffs.
  void computeHistogram8(unsigned char** band, int rows, int columns);
  void compareHistograms8(unsigned char** band, unsigned char** reference, int rows, int columns,
                          int referenceRows, int referenceColumns);
  // The first level whose next bin outgrows it by more than 100 pixels
  // (automatic), or whose bin exceeds selectedCount; 0 when none. Zero
  // pixels never count.
  int findDarkAreaThreshold8(unsigned char** band, int rows, int columns, int selectedCount,
                             uint8_t automatic);
  // In place: the band's cumulative histogram follows the reference's.
  unsigned char** matchHistogram8(unsigned char** band, unsigned char** reference, int rows,
                                  int columns, int referenceRows, int referenceColumns);
  // In place: levels above 2 take the reference's mean and deviation.
  unsigned char** matchMeanAndSigma8(unsigned char** band, unsigned char** reference, int rows,
                                     int columns, int referenceRows, int referenceColumns);

  // ---- Geometry -------------------------------------------------------------------
  // New bands; the band given is freed. The 8-bit results are also kept in
  // resizedBand. A size not above 0 is reported and gives no rows or columns.
  unsigned char** scaleNearest8(unsigned char** band, int rows, int columns, int newRows,
                                int newColumns);
  uint16_t** scaleNearest16(uint16_t** band, int rows, int columns, int newRows, int newColumns);
  // The top-left newRows x newColumns; what lies beyond the band is 0.
  unsigned char** truncate8(unsigned char** band, int rows, int columns, int newRows,
                            int newColumns);
  uint16_t** truncate16(uint16_t** band, int rows, int columns, int newRows, int newColumns);
  // destination(i, j) = source(firstRow + i, firstColumn + j); cells whose
  // source lies outside the band become 0.
  unsigned char** copyTileRows(unsigned char** source, unsigned char** destination, int sourceRows,
                               int sourceColumns, int tileRows, int tileColumns, int firstRow,
                               int firstColumn);
  // A new band moved right and down by the shifts (left and up when
  // negative), 0 where nothing lands; the band given is freed.
  unsigned char** shiftPixels8(unsigned char** band, int columnShift, int rowShift, int rows,
                               int columns);
  // Pixels where 1.25 x plane 3 > plane 1 + plane 2 become (0, 80, 0).
  void adjustLandsat8Bands345Color(int rows, int columns, unsigned char** plane1,
                                   unsigned char** plane2, unsigned char** plane3);

  // ---- Regression and scatter plot ------------------------------------------------
  // Pixels are visited every regressionSamplingStep-th row and column (a
  // step below 1 is 1); a zero sample is no data. The sums of a fit cover
  // the visited pixels where all its bands are non-zero.
  // The first n non-zero visited samples (products: where both are non-zero).
  double sumNonZero8(unsigned char** band, int rows, int columns, int n);
  double sumNonZero16(uint16_t** band, int rows, int columns, int n);
  double sumProductsNonZero8(unsigned char** a, unsigned char** b, int rows, int columns, int n);
  double sumProductsNonZero16(uint16_t** a, uint16_t** b, int rows, int columns, int n);
  double averageOf(double sum, int count);  // 0 for no count
  // 1.0, after a message, when the x values do not vary.
  double regressionSlope(int n, double sumXY, double sumX, double sumY, double sumXX);
  double regressionIntercept(double averageX, double averageY, double slope);
  // Logs the sum of squared residuals and the coefficient of determination.
  void regressionResiduals8(unsigned char** x, unsigned char** y, int rows, int columns,
                            double slope, double intercept, double averageY);
  void regressionResiduals16(uint16_t** x, uint16_t** y, int rows, int columns, double slope,
                             double intercept, double averageY);
  // y on x: the line is drawn on the scatter form, logged and written to
  // the Data Entry form ("a" intercept, "b1" slope).
  void singleRegression8(unsigned char** x, unsigned char** y, int rows, int columns);
  void singleRegression16(uint16_t** x, uint16_t** y, int rows, int columns);
  // y on x1 and x2: a, b1 and b2 logged and written to the Data Entry form.
  void multipleRegression8(unsigned char** y, unsigned char** x1, unsigned char** x2, int rows,
                           int columns);
  void multipleRegression16(uint16_t** y, uint16_t** x1, uint16_t** x2, int rows, int columns);
  // The scatter form's cells (second band across, first band up) coloured
  // by replicate count, with the first band's line on the second when
  // regressionEnabled. Bands of different sizes: the larger is read at the
  // scaled position. Returns 0.
  int drawScatterPlot(unsigned char** first, unsigned char** second, int firstRows,
                      int firstColumns, int secondRows, int secondColumns);
  // New bands of a + b1 x1 + ... for the type's number of bands, clipped to
  // the sample range and truncated; a type out of range gives a band of 0.
  unsigned char** linearCombination8(unsigned char** x1, unsigned char** x2, unsigned char** x3,
                                     int rows, int columns, double a, double b1, double b2,
                                     double b3, int type);
  unsigned char** linearCombinationClipped8(unsigned char** x1, unsigned char** x2,
                                            unsigned char** x3, unsigned char** x4, int rows,
                                            int columns, double a, double b1, double b2,
                                            double b3, double b4, int type);
  uint16_t** linearCombination16(uint16_t** x1, uint16_t** x2, uint16_t** x3, uint16_t** x4,
                                 int rows, int columns, double a, double b1, double b2, double b3,
                                 double b4, int type);

  // ---- Band math and vegetation indices ---------------------------------------------
  // In place where NIR > red: target + x (NIR - red), at most 255.
  unsigned char** enhanceWithEnhg(unsigned char** target, unsigned char** red,
                                  unsigned char** nir, int rows, int columns, float x);
  // The same, and each boosted pixel also written to copy.
  unsigned char** enhanceWithEnhgFiveBand(unsigned char** target, unsigned char** red,
                                          unsigned char** nir, unsigned char** copy, int rows,
                                          int columns, float x);
  // Index boosts, in place: target + v, at most 255, where the index is
  // defined and the target holds data (and v > 0 for the normalised ones).
  unsigned char** enhanceWithVI(unsigned char** target, unsigned char** b, unsigned char** c,
                                int rows, int columns, float x);
  unsigned char** enhanceWithNDVI(unsigned char** target, unsigned char** b, unsigned char** c,
                                  int rows, int columns, float x);
  unsigned char** enhanceWithNDWI(unsigned char** target, unsigned char** b, unsigned char** c,
                                  int rows, int columns, float x);
  unsigned char** enhanceWithMSI(unsigned char** target, unsigned char** b, unsigned char** c,
                                 int rows, int columns, float x);
  unsigned char** enhanceWithMSAVI2(unsigned char** target, unsigned char** b, unsigned char** c,
                                    int rows, int columns, float x);
  unsigned char** enhanceWithNBR(unsigned char** target, unsigned char** b, unsigned char** c,
                                 int rows, int columns, float x);
  // New float tables of a / b and a - b, rescaled as the Band Ratio form says.
  float** bandRatio8(unsigned char** a, unsigned char** b, int rows, int columns);
  float** bandRatio16(uint16_t** a, uint16_t** b, int rows, int columns);
  float** subtractBands8(unsigned char** a, unsigned char** b, int rows, int columns);
  float** subtractBands16(uint16_t** a, uint16_t** b, int rows, int columns);
  // New tables: samples truncated and clipped to the range, 0 for samples
  // not above 0.
  unsigned char** convertFloatTo8(float** band, int rows, int columns);
  uint16_t** convertFloatTo16(float** band, int rows, int columns);
  // A new 8-bit table: lowest level 0, highest 255; all 0 for a flat band.
  unsigned char** stretch16To8(uint16_t** band, int rows, int columns);
  // In place: samples under a mask sample of 0 become 0.
  unsigned char** booleanAnd8(unsigned char** band, unsigned char** mask, int rows, int columns);
  uint16_t** booleanAnd16(uint16_t** band, uint16_t** mask, int rows, int columns);

  // ---- Tasseled Cap and DEM corrections ----------------------------------------------
  // Component 1 (brightness), 2 (greenness) or 3 (wetness) of Landsat bands
  // 1, 2, 3, 4, 5 and 7, from the digital numbers or from top-of-atmosphere
  // reflectance as the Tasseled Cap form says, scaled to 0..255 into out
  // (0 where all six samples are 0). When the form asks, the unscaled
  // component goes to a float band file named after path: its last four
  // characters become "band" and the component's digit with ".bin".
  unsigned char** tasseledCap(unsigned char** b1, unsigned char** b2, unsigned char** b3,
                              unsigned char** b4, unsigned char** b5, unsigned char** b7,
                              unsigned char** out, int rows, int columns, int component,
                              std::string path);

  // In place: each pixel p darkened by weight p^exponent (ref - h) / ref,
  // h the height of its DEM cell (the DEM scaled to the band by truncation).
  unsigned char** demHazeReduction8(unsigned char** band, uint16_t** dem, int rows, int columns,
                                    int demRows, int demColumns, float exponent, float weight,
                                    float referenceHeight);
  // In place: each pixel but the last row and column brightened by
  // (1 - |cos|) adjust, the cosine between the sun and the cell's normal.
  unsigned char** demShadowBrightening8(unsigned char** band, uint16_t** dem, int rows,
                                        int columns, int demRows, int demColumns, float adjust,
                                        float azimuth, float elevation, float postingDistance);
  // The normal of the cell z00 with its neighbours below (z10) and to the
  // right (z01), spacing s apart.
  Vector3f demSurfaceNormal(int z00, int z10, int z01, int z11, int spacing);
  // Towards the sun, angles in radians.
  Vector3f sunVector(float elevation, float azimuth, float length);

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
  // ---- Spectral distance and angle maps (new float bands unless said) -----------
  // The pixel's reflectance spectrum against r1..rn, by analysisType:
  // 5/500 Landsat 1-5, 7; 6/600 ASTER 4-9; 9/900 SPOT 1-4 (the form asked for
  // each band's gain); 44/440 NAIP 1-4 normalised. The hundreds are angles.
  float** spectralDistance6Band8(unsigned char** band1, unsigned char** band2,
                                 unsigned char** band3, unsigned char** band4,
                                 unsigned char** band5, unsigned char** band6, float r1, float r2,
                                 float r3, float r4, float r5, float r6, int rows, int columns,
                                 int analysisType);
  // Type 200: scene 1 (Landsat 1-5, 7) against scene 2, each at its own geometry.
  float** spectralChangeDistance12Band8(
      unsigned char** scene1Band1, unsigned char** scene1Band2, unsigned char** scene1Band3,
      unsigned char** scene1Band4, unsigned char** scene1Band5, unsigned char** scene1Band7,
      unsigned char** scene2Band1, unsigned char** scene2Band2, unsigned char** scene2Band3,
      unsigned char** scene2Band4, unsigned char** scene2Band5, unsigned char** scene2Band7,
      float sunElevation1, float sunElevation2, int day1, int day2, int rows, int columns,
      int type);
  // 14 distance, 1400 angle: Landsat 1-7, the thermal band in kelvin x 0.001.
  float** spectralDistance7Band8(unsigned char** band1, unsigned char** band2,
                                 unsigned char** band3, unsigned char** band4,
                                 unsigned char** band5, unsigned char** band6,
                                 unsigned char** band7, float r1, float r2, float r3, float r4,
                                 float r5, float r6, float r7, int rows, int columns,
                                 int analysisType);
  // ASTER 1-9, distance.
  float** spectralDistance9Band8(unsigned char** band1, unsigned char** band2,
                                 unsigned char** band3, unsigned char** band4,
                                 unsigned char** band5, unsigned char** band6,
                                 unsigned char** band7, unsigned char** band8,
                                 unsigned char** band9, float r1, float r2, float r3, float r4,
                                 float r5, float r6, float r7, float r8, float r9, int rows,
                                 int columns);
  // RapidEye 1-5: 227 distance, 228 angle.
  float** spectralDistance5Band16(uint16_t** band1, uint16_t** band2, uint16_t** band3,
                                  uint16_t** band4, uint16_t** band5, float r1, float r2,
                                  float r3, float r4, float r5, int rows, int columns,
                                  int analysisType);
  // MODIS 1-7 (reflectance x 10000): 1001 distance, 1003 angle over bands 1-5.
  float** spectralDistance7Band16(int16_t** band1, int16_t** band2, int16_t** band3,
                                  int16_t** band4, int16_t** band5, int16_t** band6,
                                  int16_t** band7, float r1, float r2, float r3, float r4,
                                  float r5, float r6, float r7, int rows, int columns,
                                  int analysisType);
  float** reflectance16ToFloat(int16_t** band, int rows, int columns);
  // WorldView-2 reflectance bands 1-8, distance into output, which is returned.
  float** spectralDistance8BandFloat(float** band1, float** band2, float** band3, float** band4,
                                     float** band5, float** band6, float** band7, float** band8,
                                     float r1, float r2, float r3, float r4, float r5, float r6,
                                     float r7, float r8, int rows, int columns, float** output);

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
  template <class Sample>
  void fitLine(Sample** x, Sample** y, int rows, int columns);
  template <class Sample>
  void singleRegression(Sample** x, Sample** y, int rows, int columns);
  template <class Sample>
  void multipleRegression(Sample** y, Sample** x1, Sample** x2, int rows, int columns);
  unsigned char** allocateBytes(int rows, int columns);
  void freeBytes(unsigned char** band, int rows);
};

// The object of the running command, null between commands.
extern graphicsProcessor* currentGraphicsProcessor;
// The allocation object of a rescale or truncation, during its one call.
extern AllocationManager* graphicsAllocationManager;
