#pragma once
// The array engine of every pan-sharpening method: a driver creates one,
// hands it bands and sizes through the setters, calls its stages in order and
// deletes it. Stages show progress and pump per row, allocate through a fresh
// AllocationManager per call, and hand pan-size planes on through scratch
// files when a plane has more pixels than inMemoryPixelLimit.
//
// A scratch file that cannot be opened, written or fully read is logged with
// the stage's line and recorded: every later stage then only releases what it
// would have consumed, and scratchFailed() tells the driver.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AllocationManager;
class InterpolatorClass;
class graphicsProcessor;

// The colour adjustments of the image-processing dialog, as raw track-bar
// positions; the driver reads them from the dialog before the stages run.
struct ColourAdjustments {
  bool panChannelOn = false;  // "Enable Pan File Adjust"
  int panChannel = 0;
  bool darkOn = false;  // "Change Dark Pixels"
  int darkCutoff = 0;
  int darkRed = 0, darkGreen = 0, darkBlue = 0;
  bool brightOn = false;  // "Change Bright Pixels"
  int brightCutoff = 0;
  bool channelOn = false;  // "Enable Channel Level Adjust"
  int channelRed = 0, channelGreen = 0, channelBlue = 0;
};

class PAN_SHARPEN {
 public:
  PAN_SHARPEN();
  ~PAN_SHARPEN();
  PAN_SHARPEN(const PAN_SHARPEN&) = delete;
  PAN_SHARPEN& operator=(const PAN_SHARPEN&) = delete;

  // ---- set-up --------------------------------------------------------
  void setInputBands(unsigned char** blue, unsigned char** green, unsigned char** red,
                     unsigned char** pan, int rows, int columns, int panRows, int panColumns);
  void setBands(unsigned char** blue, unsigned char** green, unsigned char** red,
                unsigned char** pan, int rows, int columns, int panRows, int panColumns);
  void setInputBands16(uint16_t** blue, uint16_t** green, uint16_t** red, uint16_t** pan, int rows,
                       int columns, int panRows, int panColumns);
  void setBands16(uint16_t** blue, uint16_t** green, uint16_t** red, uint16_t** pan, int rows,
                  int columns, int panRows, int panColumns);
  void setInputBandsWithNir(unsigned char** blue, unsigned char** green, unsigned char** red,
                            unsigned char** nir, unsigned char** pan, int rows, int columns,
                            int panRows, int panColumns);
  void setBandsWithNir(unsigned char** blue, unsigned char** green, unsigned char** red,
                       unsigned char** nir, unsigned char** pan, int rows, int columns, int panRows,
                       int panColumns);
  void setPanSize(int panRows, int panColumns);
  void setPixelLimit(int limit);
  void setInMemoryPixelLimit(int limit);
  void setLinearRegressionValue(int value);
  void setAdjustments(const ColourAdjustments& adjustments);
  bool scratchFailed() const { return failed; }

  void processMessages();

  // ---- Landsat linear spectral unmixing (End-member form, six ETM+ bands) ----
  // Top-of-atmosphere reflectance of a DN of band 1-5 or 7, with the sun
  // elevation and day of the parameter dialog.
  float computeToaReflectance(unsigned char dn, unsigned int bandNumber);
  // Abundances of n end members (the form's boxes) per pixel, negatives 0:
  // into abundance1..4 for n of 3 or 4, into the five files for n of 5.
  // False when a file could not be created (reported; nothing solved).
  bool unmixEndmembers(int rows, int columns, int bandCount, int endMembers, unsigned char** band1,
                       unsigned char** band2, unsigned char** band3, unsigned char** band4,
                       unsigned char** band5, unsigned char** band7, float** abundance1, float** abundance2,
                       float** abundance3, float** abundance4, int iterationLimit, int outputCount,
                       const char* file1, const char* file2, const char* file3, const char* file4,
                       const char* file5);

  void releaseByteArray(unsigned char** array, int rows);
  void freeArray(unsigned char** array, int rows);
  void releaseUInt16Array(uint16_t** array, int rows);
  void freeArray16(uint16_t** array, int rows);

  // ---- the pan band ----------------------------------------------------
  void adjustPanArray();
  void mergeIntensityArray();
  void mergeIntensityIntoPan();
  void interpolateIntensityArray(int iterations);
  unsigned char minimumOfThree(unsigned char a, unsigned char b, unsigned char c);

  // Histogram or mean-and-sigma match of the pan band to the multispectral
  // intensity (three bands, or four with the near infrared); the matched band
  // becomes panArray and is returned. The Brovey form matches the pan band it
  // is given and leaves panArray alone.
  unsigned char** matchPanHistogram(unsigned char** red, unsigned char** green,
                                    unsigned char** blue, int rows, int columns);
  unsigned char** matchPanToIntensity(unsigned char** red, unsigned char** green,
                                      unsigned char** blue, int rows, int columns);
  unsigned char** matchPanHistogramWithNir(unsigned char** blue, unsigned char** green,
                                           unsigned char** red, unsigned char** nir, int rows,
                                           int columns);
  unsigned char** matchPanToIntensity4(unsigned char** blue, unsigned char** green,
                                       unsigned char** red, unsigned char** nir, int rows,
                                       int columns);
  unsigned char** matchPanMeanAndSigma(unsigned char** red, unsigned char** green,
                                       unsigned char** blue, int rows, int columns);
  unsigned char** matchBroveyPanHistogram(unsigned char** pan, int panRows, int panColumns,
                                          unsigned char** red, unsigned char** green,
                                          unsigned char** blue, int rows, int columns);
  unsigned char** matchArrayToIntensity(unsigned char** pan, int panRows, int panColumns,
                                        unsigned char** red, unsigned char** green,
                                        unsigned char** blue, int rows, int columns);

  // ---- forward transforms ------------------------------------------------
  void computeHueArray();
  void computeSaturationArray(int factor);
  unsigned char** computePhi1Array(unsigned char** old);
  unsigned char** computePhi2Array(unsigned char** old);
  unsigned char** computePhi3Array(unsigned char** old);

  unsigned char** computeIntensityArray(unsigned char** red, unsigned char** green,
                                        unsigned char** blue, int rows, int columns);
  unsigned char** computeIntensityArrayWithNir(unsigned char** blue, unsigned char** green,
                                               unsigned char** red, unsigned char** nir, int rows,
                                               int columns);
  unsigned char** computeIntensityArray4(unsigned char** blue, unsigned char** green,
                                         unsigned char** red, unsigned char** nir, int rows,
                                         int columns);
  unsigned char** computeClientIntensityArray(unsigned char** out, unsigned char** a,
                                              unsigned char** b, unsigned char** c, int rows,
                                              int columns);
  unsigned char** computeIntensityInto(unsigned char** out, unsigned char** a, unsigned char** b,
                                       unsigned char** c, int rows, int columns);
  unsigned char** computeIntensityFromScratchFiles(unsigned char** out, std::fstream& red,
                                                   std::fstream& green, std::fstream& blue,
                                                   int rows, int columns);
  unsigned char** computeIntensityFromFiles(unsigned char** out, std::fstream& red,
                                            std::fstream& green, std::fstream& blue, int rows,
                                            int columns);
  uint16_t** computeIntensityFromScratchFiles16(uint16_t** out, std::fstream& red,
                                                std::fstream& green, std::fstream& blue, int rows,
                                                int columns);
  uint16_t** computeIntensityFromFiles16(uint16_t** out, std::fstream& red, std::fstream& green,
                                         std::fstream& blue, int rows, int columns);

  // ---- expansion to the pan grid -------------------------------------------
  unsigned char** expandArrayByFactor(unsigned char** band, int factor);
  unsigned char** expandArray(unsigned char** band, int factor);
  uint16_t** expandArrayByFactor16(uint16_t** band, int factor);
  uint16_t** expandArray16(uint16_t** band, int factor);
  void expandHueArray(int factor, int rowOffset, int columnOffset);
  void expandSaturationArray(int factor, int rowOffset, int columnOffset);
  uint16_t** replicateArray16(uint16_t** array, int rows, int columns);
  uint16_t** replicatePixels16(uint16_t** array, int rows, int columns);

  // ---- hue and saturation fills (each hands its plane on) ------------------
  void nearestNeighbourResampleHue();
  void replicateHueArray();
  void nearestNeighbourResampleSaturation();
  void replicateSaturationArray();
  void bicubicResampleHue();
  void bicubicFillHueArray();
  void bicubicResampleSaturation();
  void bicubicFillSaturationArray();
  void bilinearResampleHue(int factor);
  void bilinearFillHueArray(int factor);
  void bilinearResampleSaturation(int factor);
  void bilinearFillSaturationArray(int factor);
  void laplacianResampleHue(int laplacianPasses, int factor, int thinPlatePasses);
  void laplacianFillHueArray(int laplacianPasses, int factor, int thinPlatePasses);
  void laplacianResampleSaturation(int laplacianPasses, int factor, int thinPlatePasses);
  void laplacianFillSaturationArray(int laplacianPasses, int factor, int thinPlatePasses);
  void laplacianResampleHue2(int passes, int factor, int thinPlatePasses);
  void weightedFillHueArray(int passes, int factor, int thinPlatePasses);
  void laplacianResampleSaturation2(int passes, int factor, int thinPlatePasses);
  void weightedFillSaturationArray(int passes, int factor, int thinPlatePasses);

  // ---- fills written to a file the caller names ----------------------------
  void bicubicResampleArrayToFile(unsigned char** array, std::fstream& stream,
                                  const std::string& path);
  void bicubicFillArrayToFile(unsigned char** array, std::fstream& stream, const std::string& path);
  void laplacianResampleArrayToFile(unsigned char** array, std::fstream& stream,
                                    const std::string& path, int laplacianPasses,
                                    int thinPlatePasses, int factor);
  void laplacianFillArrayToFile(unsigned char** array, std::fstream& stream,
                                const std::string& path, int laplacianPasses, int thinPlatePasses,
                                int factor);
  unsigned char** laplacianFillArray(unsigned char** array, int rows, int columns, int passes);
  // The iterative (least-squares) fill of a pan-size array, written to path.
  // The array is consumed; the result is returned for the caller to free, or
  // null (the run failed) when the solver could not run.
  unsigned char** lsqrResampleArrayToFile(unsigned char** array, std::fstream& stream,
                                          const std::string& path, int lsqrIterations,
                                          int laplacianIterations, int thinPlateIterations,
                                          int factor);
  unsigned char** lsqrFillArrayToFile(unsigned char** array, std::fstream& stream,
                                      const std::string& path, int lsqrIterations,
                                      int laplacianIterations, int thinPlateIterations,
                                      int factor);

  // ---- red, green, blue to the pan grid (Brovey) ----------------------------
  void expandRedArray();
  void expandGreenArray();
  void expandBlueArray();
  void resampleRedArrayLaplacian(int iterations);
  void resampleGreenArrayLaplacian(int iterations);
  void resampleBlueArrayLaplacian(int iterations);
  void resampleRedArray();
  void resampleGreenArray();
  void resampleBlueArray();

  // ---- reverse transforms into the RGB scratch planes -----------------------
  void reverseHsiTransform(int limit);
  void fastReverseHsiTransform();
  void fastReverseHsiTransform16();
  void computeBroveyTransform(int limit, unsigned char** pan);
  // Simple or Enhanced radius by the session's ajisaneSimpleMode.
  void reverseHypersphericalTransform(float a, float b, float c, float d);
  float simpleRadius(int row, int column, unsigned char** pan, float a, float b, float c, float d);
  float enhancedRadius(int row, int column, unsigned char** pan, float a, float b, float c,
                       float d);

  // ---- client arrays --------------------------------------------------------
  unsigned char** expandClientArray(unsigned char** source, int sourceRows, int sourceColumns,
                                    int newRows, int newColumns);
  uint16_t** expandClientArray16(uint16_t** source, int sourceRows, int sourceColumns, int newRows,
                                 int newColumns);
  unsigned char** expandClientArrayByFactor(unsigned char** source, int sourceRows,
                                            int sourceColumns, int newRows, int newColumns,
                                            int factor);
  unsigned char** expandClientArrayWithOffset(unsigned char** source, int sourceRows,
                                              int sourceColumns, int newRows, int newColumns,
                                              int factor);
  unsigned char** reflectClientArray(unsigned char** array, int rows, int columns);
  unsigned char** laplacianFillClientArray(unsigned char** array, int rows, int columns,
                                           int iterations, int factor);
  unsigned char** interpolateClientArray(unsigned char** array, int rows, int columns,
                                         int iterations);
  unsigned char** subtractClientArray(unsigned char** minuend, unsigned char** subtrahend, int rows,
                                      int columns, float ratio);

  // ---- members ---------------------------------------------------------------
  unsigned char** hueArray = nullptr;
  unsigned char** saturationArray = nullptr;
  unsigned char** panArray = nullptr;
  uint16_t** panArray16 = nullptr;
  unsigned char** intensityArray = nullptr;
  uint16_t** intensityArray16 = nullptr;
  unsigned char** expandedHueArray = nullptr;
  unsigned char** expandedSaturationArray = nullptr;
  unsigned char** expandedRedArray = nullptr;
  unsigned char** expandedGreenArray = nullptr;
  unsigned char** expandedBlueArray = nullptr;
  uint16_t** expandedRedArray16 = nullptr;
  uint16_t** expandedGreenArray16 = nullptr;
  uint16_t** expandedBlueArray16 = nullptr;
  AllocationManager* unmixAllocationManager = nullptr;
  AllocationManager* allocationManager = nullptr;
  unsigned char minimumValue = 0;
  int expandedColumns = 0, expandedRows = 0;
  // Read buffers of the scratch files, made before the streams that use
  // them so that they outlive them.
  std::vector<std::unique_ptr<char[]>> readBuffers;
  std::fstream rArrayScratchFile, gArrayScratchFile, bArrayScratchFile;
  std::fstream hueArrayScratchFile, satArrayScratchFile;
  std::fstream redArrayScratchFile, greenArrayScratchFile, blueArrayScratchFile;
  int inMemoryPixelLimit = 1;
  int panRows = 0, panColumns = 0;
  float hueScale = 40.0f;
  unsigned char** redArray = nullptr;
  unsigned char** greenArray = nullptr;
  unsigned char** blueArray = nullptr;
  uint16_t** redArray16 = nullptr;
  uint16_t** greenArray16 = nullptr;
  uint16_t** blueArray16 = nullptr;
  unsigned char** nirArray = nullptr;
  unsigned char** sphericalPanArray = nullptr;
  int rows = 0, columns = 0;
  graphicsProcessor* processor = nullptr;
  int linearRegressionValue = 0;
  InterpolatorClass* interpolator = nullptr;

 private:
  struct FillTarget;
  static const FillTarget hueDoubling, hueFill, saturationDoubling, saturationFill;
  struct BandStage;
  static const BandStage redStage, greenStage, blueStage;

  void setSizes(int rows, int columns, int panRows, int panColumns);
  // The mean of three band files' rows; a short file fails the run.
  template <class T>
  T** intensityFromFiles(T** out, std::fstream& red, std::fstream& green, std::fstream& blue,
                         int rows, int columns);
  template <class T>
  T** newRows(int count, int width);
  template <class T>
  void releaseMember(T**& array, int count);
  // A zeroed newRows x newColumns array holding source (i - rowOffset,
  // j - columnOffset) at (factor i, factor j) wherever both lie inside: into,
  // every cell written again, or a new array.
  template <class T>
  T** spread(T** source, int sourceRows, int sourceColumns, int newRows, int newColumns, int factor,
             int rowOffset, int columnOffset, T** into = nullptr);
  // The multispectral component to the pan grid, with the edge copies.
  template <class T>
  T** expandToPanGrid(T** source, int factor, int rowOffset, int columnOffset, bool edgeCopies,
                      T** into = nullptr);

  // Records a failed scratch file: its line in the log, the run stopped.
  void fail(const std::string& line);
  // Opens stream on path, created anew, for writing and reading; false (after
  // fail(line)) when it cannot.
  bool openNew(std::fstream& stream, const std::string& path, const std::string& line);
  bool openExisting(std::fstream& stream, const std::string& path, const std::string& line);
  // The rows in as few writes as their places in memory allow (rows that
  // follow each other, up to about 4 MB a write), afterWrite(rows) after each:
  // a write a row would be a call into the system a row.
  static void writeRowRuns(std::fstream& stream, unsigned char* const* array, int count, int width,
                           const std::function<void(int)>& afterWrite = {});
  // Writes the array's rows, one progress step and pump per row.
  bool writeRows(std::fstream& stream, unsigned char** array, int count, int width,
                 const std::string& line);
  void writeArrayToNamedFile(unsigned char** array, std::fstream& stream, const std::string& path);
  // Fills the target's plane, then hands it on: to its file when the pixel
  // count (pan, or multispectral when asked) passes the limit, else it stays.
  template <class Fill>
  void fillAndHandOver(const FillTarget& target, bool multispectralCount, Fill&& fill);

  void doublingFill(const FillTarget& target);
  void bicubicFill(const FillTarget& target);
  void bilinearFill(const FillTarget& target, int factor);
  void relaxationFill(const FillTarget& target, int passes, int factor, int thinPlate,
                      bool weighted);
  void fillBicubic(unsigned char** a, int R, int C);
  void thinPlatePasses(unsigned char** a, int R, int C, int factor, int passes);
  void laplacianPasses(unsigned char** a, int R, int C, int factor, int passes);
  void weightedPasses(unsigned char** a, int R, int C, int factor, int passes);
  void fillBilinear(unsigned char** a, int R, int C, int factor);
  void replicate(unsigned char** a, int R, int C);

  // Row y of a pan-size plane, rows asked for in order from 0: from the plane
  // when it is still held in memory, else read from its scratch file into
  // buffer; null when the file cannot give it (readPlaneRows for one row of
  // one plane). It touches nothing but the stream and buffer, so it may run
  // on another thread.
  static const unsigned char* readPlaneRow(unsigned char** held, std::fstream& stream, int y,
                                           int bytes, unsigned char* buffer);
  // Rows y .. y+count-1 of several such planes, asked for in blocks in order
  // from 0: rows[k count + j] is row y+j of plane k, held in memory or read
  // with the rest of its block in one call into buffer (count rows a plane,
  // plane after plane), the files side by side. Gives the first plane whose
  // file cannot give its block, or -1. Also safe on another thread.
  static int readPlaneRows(int planes, unsigned char** const* held, std::fstream* const* streams,
                           int y, int count, int bytes, unsigned char* buffer,
                           const unsigned char** rows);
  // readPlaneRow, and fail(line) when it gives null.
  const unsigned char* planeRow(unsigned char** held, std::fstream& stream, int y, int bytes,
                                unsigned char* buffer, const std::string& line);
  // The RGB scratch planes: opened anew together, written a block of rows
  // at a time, closed with their failures recorded.
  void openPlanes();
  // count rows of each plane, row j's red, green and blue runs of bytes one
  // after another from block + 3 j bytes: each plane's rows in one write.
  void writePlaneBlock(const unsigned char* block, int count, int bytes);
  void closePlanes();
  // The result planes made in blocks of rows. read(y, count, slot) gathers
  // the inputs of rows y .. y+count-1 into its slot (0 or 1), with
  // readPlaneRows, on a pool thread while the block before is worked out; it
  // gives the failure line of an input it could not read, or null. Then
  // work(y, count, slot, out) puts the rows into out (the block's red rows,
  // then its green, then its blue, each plane's rows one after another), the
  // rows are written and the bar stepped.
  template <class Read, class Work>
  void inRowBlocks(int rows, int bytes, Read read, Work work);
  template <class T>
  void fastReverse(T** const (&bands)[3], T** pan);

  void expandBand(const BandStage& stage);
  void resampleBandLaplacian(const BandStage& stage, int iterations);
  void resampleBandBicubic(const BandStage& stage);
  void writeBand(const BandStage& stage);

  ColourAdjustments adjustments;
  bool failed = false;
};
