#pragma once
// The session: what one run of the program keeps between commands (band slot
// files and sizes, held band arrays, the last TIFF probed, georeference,
// switches, what is shown). The main window carries it; engines reach it
// through session() and see nothing of the window.
#include <cstdint>
#include <set>
#include <string>

class TBitmap;

// How the band commands test the last TIFF probed.
enum class ProbedDepth { eightBit, sixteenBit, eightOrSixteen };
enum class ProbedPlanes { chunkyOnly, chunkyOrOnePlane };

// A TIFF's layout as its header gives it.
struct TiffHeaderLayout {
  int compression, photometric, bitsPerSample, bitsPerSampleCount, planarConfiguration, samplesPerPixel;
};
// One uncompressed gray band (photometric 1) of the depth, with one
// BitsPerSample value (or five, a bundle, when allowed), stored chunky (or
// as one plane, when allowed).
bool grayBandLayout(const TiffHeaderLayout& layout, ProbedDepth depth,
                    ProbedPlanes planes = ProbedPlanes::chunkyOrOnePlane, bool fiveSampleBundle = false);

// Everything a session holds, each member with its start value. The
// program starts from these and File | Close goes back to them, so a
// member added here starts every session alike without more code.
struct SessionState {
  // ---- band slots and files --------------------------------------
  static constexpr int slotCount = 16;
  std::string fileNameSlots[slotCount];
  std::string extensionSlots[slotCount];
  int fileCounter = -1;  // index of the last filled slot; -1 = no file
  // A point-spectrum set of this many files moved the names of files 4 and
  // up one slot on, past the pan slot, for its form (0: names as opened).
  int namesPastPanSlot = 0;
  // The slots as File | Open filled them, and how many it filled. Every
  // command starts from these, whatever ran before it: one that reads a
  // band through another slot moves the names for its own run only; and
  // the file counter, which a command that used the session sets to 0,
  // does not tell how many files the session holds.
  std::string openedNameSlots[slotCount];
  std::string openedExtensionSlots[slotCount];
  int openedFiles = 0;
  std::string lastFileName;
  std::string lastSaveFileName;
  std::string outputBaseName;

  // ---- band sizes (rows first) -----------------------------------
  int bandSlot1Rows = 0, bandSlot1Columns = 0;
  int bandSlot2Rows = 0, bandSlot2Columns = 0;
  int bandSlot3Rows = 0, bandSlot3Columns = 0;
  int bandSlot4Rows = 0, bandSlot4Columns = 0;
  int bandSlot5Rows = 0, bandSlot5Columns = 0;
  int bandSlot6Rows = 0, bandSlot6Columns = 0;
  int bandSlot7Rows = 0, bandSlot7Columns = 0;
  int bandSlot8Rows = 0, bandSlot8Columns = 0;
  int bandSlot9Rows = 0, bandSlot9Columns = 0;
  int bandSlot10Rows = 0, bandSlot10Columns = 0;
  int bandSlot11Rows = 0, bandSlot11Columns = 0;
  int bandSlot12Rows = 0, bandSlot12Columns = 0;
  int bandSlot13Rows = 0, bandSlot13Columns = 0;
  int currentRows = 0, currentColumns = 0;
  int panRows = 0, panColumns = 0;
  int l1gBandSamples = 0, l1gBandLines = 0, l1gPanSamples = 0, l1gPanLines = 0;
  int metaPanLines = 0, metaPanSamples = 0;
  int metaBandLines = 0, metaBandSamples = 0;
  int metaThermalLines = 0, metaThermalSamples = 0;
  int rescaledRows = 0, rescaledColumns = 0;
  int thumbnailWidth = 0, thumbnailHeight = 0;

  // ---- band arrays held between commands (AllocationManager rows) -
  uint16_t** bandSlot1Words = nullptr;
  uint16_t** bandSlot2Words = nullptr;
  uint16_t** bandSlot3Words = nullptr;
  uint16_t** bandSlot4Words = nullptr;
  uint16_t** bandSlot5Words = nullptr;
  uint16_t** bandSlot6Words = nullptr;
  uint16_t** bandSlot7Words = nullptr;
  uint16_t** bandSlot8Words = nullptr;
  uint16_t** bandSlot9Words = nullptr;
  uint16_t** bandSlot10Words = nullptr;
  unsigned char** bandSlot1Bytes = nullptr;
  unsigned char** bandSlot2Bytes = nullptr;
  unsigned char** bandSlot3Bytes = nullptr;
  unsigned char** bandSlot4Bytes = nullptr;
  unsigned char** bandSlot5Bytes = nullptr;
  unsigned char** bandSlot6Bytes = nullptr;
  unsigned char** bandSlot7Bytes = nullptr;
  unsigned char** bandSlot8Bytes = nullptr;
  unsigned char** bandSlot9Bytes = nullptr;
  unsigned char** bandSlot10Bytes = nullptr;
  unsigned char** anaglyphBands[5] = {};
  int32_t** demElevations = nullptr;
  float** floatBand = nullptr;
  int32_t** elevationValues = nullptr;
  unsigned char** thumbnailPlanes[3] = {};
  TBitmap* zoomBitmap = nullptr;

  bool ownsSlot1Words = true;
  bool panSharpenArraysHeld = false;
  bool demWordsHeld = false;

  // ---- header values of the last TIFF probed ---------------------
  int compression = 0;
  int photometric = 0;
  int bitsPerSample = 0;
  int bitsPerSampleCount = 0;
  int planarConfiguration = 0;
  int samplesPerPixel = 0;
  int tileWidth = 0;
  int gtModelType = 0;
  int modelTransformationCount = 0;

  // ---- georeference ----------------------------------------------
  double upperLeftX = 1.0, upperLeftY = 1.0;
  double pixelScaleX = 1.0, pixelScaleY = 1.0;
  double tiePointI = 0, tiePointJ = 0;
  // Allocated with new[] by copyTiePoints; free with delete[] and set null.
  double* tiePoints = nullptr;
  int tiePointBufferSize = 0;  // values in tiePoints
  int tiePointCount = 0;
  bool tiePointsHeld = false;
  // Allocated with new[] by copyModelTransformation; free with delete[].
  double* modelTransformation = nullptr;
  int modelTransformationBufferSize = 0;  // values in modelTransformation
  bool modelTransformationHeld = false;
  // Allocated with new[] by allocateGeoKeyBuffer; free with delete[].
  unsigned char* geoKeyBuffer = nullptr;
  int geoKeyBufferSize = 0;
  bool freeGeoKeysAfterWrite = false;
  bool rgbGeoTiffSaved = false;
  int projectedCsCode = 0;
  double extentScaleX1 = 0, extentScaleY1 = 0, extentScaleX2 = 0, extentScaleY2 = 0;
  double extentCorners[8] = {};

  // ---- switches, thresholds and modes ----------------------------
  bool informationMessagesOn = true;
  bool fileVerificationOff = false;
  int largeFileThreshold = 400000000;
  bool largeFileOpened = false;
  int inMemoryPixelLimit = 1;
  bool use8BitDisplayBitmaps = true;
  int dataBitDepth = 0;
  bool l1gMetadataOk = true;
  bool keepBoth8And16Bit = false;
  int resampleFactor = 0;
  bool inputBoxResetPending = true;
  bool inputBoxGrayscaleMode = false;
  bool decomposeAs8Bit = true;
  bool ajisaneSimpleMode = false;
  int stretchKind = 0;
  int endMemberCount = 0;
  bool calibrateWorldView2 = false, calibrateEo1Ali = false;
  bool darkImageMode = false, hotThreeBandMode = false;
  bool colorCoverageRequested = false;
  bool fourierRowTrimmed = false, fourierColumnTrimmed = false;
  int hsiTransformArgument = 0;

  // Whether the window's "Reverse Band Order RGB=BGR" box is checked.
  bool bandOrderReversed = false;

  // ---- memory report (kilobytes, clamped to 32 bits) -------------
  int installedMemoryKb = 0;
  int freeMemoryKb = 0;
  int totalPagingKb = 0;
  int freePagingKb = 0;
  int totalVirtualKb = 0;
  int freeVirtualKb = 0;

  // ---- windows and view ------------------------------------------
  // Shown flags of ImageForm, ImageForm2, ImageForm3, ImageForm4, RGBForm.
  enum { imageFormIndex, imageForm2Index, imageForm3Index, imageForm4Index, rgbFormIndex };
  bool imageFormShown[5] = {};
  bool rgbComparisonKept = false;
  bool colorImageShown = true;
  int zoomFactor = 0;
  bool zoomFirstStep = true;
  int zoomSourceForm = 1;
  bool zoomPointPicked = true;
  bool zoomSourceIsRgb = true;
  bool zoomImageClicked = false;
  int spectralZoomMode = 0;

  // ---- what is shown, for the save commands -----------------------
  bool panResultDoubled = false, panResultTripled = false, panResultQuadrupled = false;
  bool panResultSextupled = false;
  bool panSizedResultShown = false;
  int grayscaleResultWindow = 1;
  bool registrationResultShown = false;
  bool gcpRegistrationResultShown = false;
  bool geocoverDecomposed = false;  // the GeoCover colour product is shown
  bool floatElevationShown = false;
  bool plotWindowShown = false;
  bool spectralResultShown = false;
  bool unmixingResultShown = false;
  bool resizeResultShown = false;
  bool hotThreeBandShown = false, hotSixBandShown = false;
  bool hotSevenBandShown = false, hotEightBandShown = false;
  int vegetationIndexFileSize = 0;
  bool vegetationIndexSizePending = false;
  bool histogramOutputShown = false, histogramReferenceShown = false;
  bool histogramInputShown = false;
  // The gap data form's "Render Color Image" box, which the tasseled cap's
  // end leaves shown for its next run.
  bool colorImageBoxLeftShown = false;
  bool oneBandSubsetActive = false, threeBandSubsetShown = false;
  bool fourBandSubsetActive = false, fiveBandSubsetActive = false;
  bool sixBandSubsetActive = false, fourBandSubsetLoaded = false;
  bool threeBandSubsetPending = false, sixBandSubsetPending = false;
  bool resetSubsetCornersOnClose = true;
  bool batchSubsetSelected = false, batchSubsetRunning = false;

  // ---- iterative solver report -------------------------------------
  unsigned char solverReportEnabled = 0;  // the solver's progress and closing lines
  // ---- DTED cell and its SRTM index file (src/formats/dted) -------------
  // The grid in demElevations is demRows x demColumns, north-up; the cell's
  // south-west corner in whole signed degrees, with the hemisphere signs.
  int demRows = 0, demColumns = 0;
  double demLatitude = 0, demLongitude = 0;
  int demLatitudeSign = 1, demLongitudeSign = 1;
  // ---- pan sharpening: the 16-bit transform's result planes kept at pan size ----
  bool pan16BitResultHeld = false;

  // ---- enhancement commands: the grey stretch's kind and the colour stretch's
  // pixel count above which the planes go through scratch files ----------
  int histogramStretchKind = 0;
  long long scratchColorPixelLimit = 256000000;
  // ---- Resize Images: the four-band resize shows its fourth band in ImageForm5 --
  bool fourBandResizeShown = false;

  // ---- reading outside files: what File | Open's probe and the saves need ----
  // File | Open's probe could not read the TIFF's header (no display is offered).
  bool tiffProbeRefused = false;
  // The image shown came with a georeference (tie point and scale, or matrix),
  // which the GeoTIFF saves then carry.
  bool sourceGeoreferenced = false;

  // ---- Elevation displays: the DTED origin's hemisphere letters (the float
  // band held by the float display is floatBand, with floatElevationShown) ----
  char demLongitudeHemisphere = 0, demLatitudeHemisphere = 0;
  // ---- Decompose Bundles: the splitters' 16-to-8-bit conversion ----
  // The right shift the options dialog's "Bit Shift Enable" asked for; -1:
  // scale by the maximum instead.
  int splitBitShift = -1;
};

// The band arrays of slots 1 to 10, slot 1 first.
inline unsigned char** SessionState::* const slotByteArrays[] = {
    &SessionState::bandSlot1Bytes, &SessionState::bandSlot2Bytes, &SessionState::bandSlot3Bytes,
    &SessionState::bandSlot4Bytes, &SessionState::bandSlot5Bytes, &SessionState::bandSlot6Bytes,
    &SessionState::bandSlot7Bytes, &SessionState::bandSlot8Bytes, &SessionState::bandSlot9Bytes,
    &SessionState::bandSlot10Bytes};
inline uint16_t** SessionState::* const slotWordArrays[] = {
    &SessionState::bandSlot1Words, &SessionState::bandSlot2Words, &SessionState::bandSlot3Words,
    &SessionState::bandSlot4Words, &SessionState::bandSlot5Words, &SessionState::bandSlot6Words,
    &SessionState::bandSlot7Words, &SessionState::bandSlot8Words, &SessionState::bandSlot9Words,
    &SessionState::bandSlot10Words};

class Session : public SessionState {
 public:
  Session() = default;
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Every member back to its start value (File | Close), but for what
  // belongs to the run rather than the session: the System switches and the
  // machine's memory figures. The georeference copies the session owns are
  // freed; band arrays are their holders' to free before.
  void resetToStartValues();

  // The band arrays the slots hold, each once however many slots name it.
  std::set<const void*> slotArrays() const;
  // Frees each band array a slot holds but those kept, once however many
  // slots name it, and empties the slots that named it.
  void releaseSlotArrays(const std::set<const void*>& kept = {});

  // ---- Accessors -----------------------------------------------------------
  void setRgbFormShown(bool shown);
  void setSlot1Rows(int rows);
  void setSlot1Columns(int columns);
  void setSlot2Rows(int rows);
  void setSlot2Columns(int columns);
  void setSlot4Rows(int rows);
  void setSlot4Columns(int columns);
  void setUpperLeftX(double x);
  void setUpperLeftY(double y);
  double getUpperLeftX() const;
  double getUpperLeftY() const;
  void setPixelScaleX(double x);
  void setPixelScaleY(double y);
  void storePixelScaleX(double x);
  void storePixelScaleY(double y);
  double getPixelScaleX() const;
  double getPixelScaleY() const;
  void setTiePointI(double i);
  void setTiePointJ(double j);
  // Copies n values into a new array (the previous copy is freed).
  void copyTiePoints(const double* values, int n);
  void setTiePointCount(int count);
  void setTiePointsHeld(bool held);
  void copyModelTransformation(const double* values, int n);
  void setModelTransformationHeld(bool held);
  // A new buffer of n bytes (the previous one is freed); n <= 0 leaves none.
  void allocateGeoKeyBuffer(int n);
  unsigned char* getGeoKeyBuffer() const;
  void setFreeGeoKeysAfterWrite(bool v);
  double getProjectedCsCode() const;
  void setBitsPerSample(int bits);
  void setUse8BitDisplayBitmaps(bool v);
  int getDataBitDepth() const;
  bool getKeepBoth8And16Bit() const;
  bool getInformationMessagesOn() const;
  void setInMemoryPixelLimit(int limit);
  void setInputBoxResetPending(bool v);
  double getInputBoxResetPending() const;
  int getHsiTransformArgument() const;
  void setPanRatio2X(bool v);
  void setPanRatio3X(bool v);
  void setPanRatio4X(bool v);
  void setPanRatio6X(bool v);
  void setSixBandSubsetPending(bool v);
  void setResetSubsetCornersOnClose(bool v);
  void setBatchSubsetRunning(bool v);
  bool getBatchSubsetRunning() const;
  bool getBatchSubsetSelected() const;
  void setOutputBaseName(const std::string& name);
  void setFirstFileName(const std::string& name);
  // The slots as filled now are those File | Open filled (`files` of them).
  void keepOpenedFiles(int files);
  // The slots' names and extensions back to those File | Open put there.
  void putBackOpenedFiles();
  double getExtentScaleX1() const;
  double getExtentScaleY1() const;
  double getExtentScaleX2() const;
  double getExtentScaleY2() const;
  int getRescaledRows() const;
  int getRescaledColumns() const;
  void setThumbnailWidth(int width);
  void setThumbnailHeight(int height);
  int getZoomFactor() const;
  void setZoomImageClicked(bool v);
  void setZoomPointPicked(bool v);
  void setZoomSourceIsRgb(bool v);
  bool getDecomposeAs8Bit() const;
  void setHistogramFormUsed(bool v);
  int getInstalledMemoryKb() const;
  // The last probe described such a band (grayBandLayout).
  bool grayBandProbed(ProbedDepth depth, ProbedPlanes planes = ProbedPlanes::chunkyOrOnePlane,
                      bool fiveSampleBundle = false) const;

  // ---- Unsupervised classification: the band arrays a classification frees
  // once it has copied the pixels (the 8-bit or 16-bit slots 1-3 and 5 up) ----
  void releaseBandBuffers3x8();
  void releaseBandBuffers4x8();
  void releaseBandBuffers6x8();
  void releaseBandBuffers8x8();
  void releaseBandBuffers3x16();
  void releaseBandBuffers6x16();
  void releaseBandBuffers8x16();
  void releaseBandBuffers9x16();
  // ---- Image registration: the registered 16-bit pair (owned by the registration form) ----
  void setBandSlot1Words(uint16_t** band) { bandSlot1Words = band; }
  void setBandSlot2Words(uint16_t** band) { bandSlot2Words = band; }
};

// The running program's session: the main window's once it exists; before
// that (and in engine tests and benchmarks) a standalone one.
Session& session();
// Makes s the one session() returns; null goes back to the standalone one.
void setCurrentSession(Session* s);

// Absolute value of an int.
int absInt(int value);
