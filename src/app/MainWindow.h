#pragma once
// The main window: message log, progress bar, readouts, the whole menu, and
// the session every command reads and writes between runs.
#include <cstdint>
#include <string>

#include "vcl/Vcl.h"

class TMainWindow : public TForm {
 public:
  explicit TMainWindow(TComponent* owner);
  ~TMainWindow() override;

  // ---- Controls ---------------------------------------------------------
  TMemo* Memo1;
  TProgressBar* ProgressBar1;

  TCheckBox* grayscaleCheck;
  TCheckBox* rgbCheck;
  TCheckBox* imageProcessingCheck;
  TCheckBox* resamplingCheckBox;
  TCheckBox* rgbDisplayCheckBox;
  TCheckBox* RGBComparisonImageCheckBox;
  TCheckBox* generateBandImages;
  TCheckBox* reverseBandOrder;

  TLabel* xPositionCaption;
  TLabel* xPositionLabel;
  TLabel* yPositionCaption;
  TLabel* yPositionLabel;
  TLabel* latitudeCaption;
  TLabel* latitudeDataLabel;
  TLabel* longitudeCaption;
  TLabel* longitudeDataLabel;
  TLabel* coordinateLabel;
  TLabel* redPixelValueLabel;
  TLabel* greenPixelValueLabel;
  TLabel* bluePixelValueLabel;
  TLabel* redPixelValue;
  TLabel* greenPixelValue;
  TLabel* bluePixelValue;
  TLabel* elevationLabel;
  TLabel* elevationTextBox;
  TLabel* runningAverageLabel;
  TLabel* runningAverageValue;
  TRadioGroup* RadioGroup1;
  TRadioButton* LandsatRadioButton;
  TRadioButton* UTMRadioButton;
  TButton* resetButton;

  TLabel* systemLabel1;
  TLabel* systemLabel2;
  TLabel* fileCounterLabel;
  TLabel* fileCounterTextBox;
  TLabel* ZoomFactorTag;
  TLabel* zoomFactorValue;

  // Menu items are found by name (findMenuItem, MainMenu1->findItem).
  TMainMenu* MainMenu1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;

  // The main menu's item with that name, or null.
  TMenuItem* findMenuItem(const std::string& name) const;

  // ---- Session: band slots and files --------------------------------------
  static constexpr int slotCount = 16;
  std::string* fileNameSlots = nullptr;  // slotCount strings, owned by the window
  std::string extensionSlots[slotCount];
  int fileCounter = -1;  // index of the last filled slot; -1 = no file
  std::string lastFileName;
  std::string lastSaveFileName;
  std::string outputBaseName;

  // ---- Session: band sizes (rows first) -----------------------------------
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

  // ---- Session: band arrays held between commands (AllocationManager rows) -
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
  bool threeBandSubsetShown = false;

  // ---- Session: header values of the last TIFF probed ---------------------
  int compression = 0;
  int photometric = 0;
  int bitsPerSample = 0;
  int bitsPerSampleCount = 0;
  int planarConfiguration = 0;
  int samplesPerPixel = 0;
  int tileWidth = 0;
  int gtModelType = 0;
  int modelTransformationCount = 0;

  // ---- Session: georeference ----------------------------------------------
  double upperLeftX = 1.0, upperLeftY = 1.0;
  double pixelScaleX = 1.0, pixelScaleY = 1.0;
  double tiePointI = 0, tiePointJ = 0;
  // Allocated with new[] by copyTiePoints; free with delete[] and set null.
  double* tiePoints = nullptr;
  int tiePointCount = 0;
  bool tiePointsHeld = false;
  // Allocated with new[] by copyModelTransformation; free with delete[].
  double* modelTransformation = nullptr;
  bool modelTransformationHeld = false;
  // Allocated with new[] by allocateGeoKeyBuffer; free with delete[].
  unsigned char* geoKeyBuffer = nullptr;
  int geoKeyBufferSize = 0;
  bool freeGeoKeysAfterWrite = false;
  bool rgbGeoTiffSaved = false;
  int projectedCsCode = 0;
  double extentScaleX1 = 0, extentScaleY1 = 0, extentScaleX2 = 0, extentScaleY2 = 0;
  double extentCorners[8] = {};

  // ---- Session: switches, thresholds and modes ----------------------------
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

  // ---- Session: memory report (kilobytes, clamped to 32 bits) -------------
  int installedMemoryKb = 0;
  int freeMemoryKb = 0;
  int totalPagingKb = 0;
  int freePagingKb = 0;
  int totalVirtualKb = 0;
  int freeVirtualKb = 0;

  // ---- Session: windows and view ------------------------------------------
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

  // ---- Session: what is shown, for the save commands -----------------------
  bool panResultDoubled = false, panResultTripled = false, panResultQuadrupled = false;
  bool panResultSextupled = false;
  bool panSizedResultShown = false;
  int grayscaleResultWindow = 1;
  bool registrationResultShown = false;
  bool gcpRegistrationResultShown = false;
  bool geocoverDecomposed = false;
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
  bool oneBandSubsetActive = false, threeBandSubsetActive = false;
  bool fourBandSubsetActive = false, fiveBandSubsetActive = false;
  bool sixBandSubsetActive = false, fourBandSubsetLoaded = false;
  bool threeBandSubsetPending = false, sixBandSubsetPending = false;
  bool resetSubsetCornersOnClose = true;
  bool batchSubsetSelected = false, batchSubsetRunning = false;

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

  // ---- Services --------------------------------------------------------------
  void reportMemoryStatus();
  // The message pump every long loop calls after each step.
  void processMessages();
  void drainMessageQueue();
  void showCoordinateReadouts();
  // Digits, points, slashes and minus signs only, and a valid number.
  static bool isNumericText(const std::string& text);
  // Puts the borrowed gap data form back to its own captions and ranges.
  void resetGapDataForm();

  // ---- Handlers ----------------------------------------------------------------
  void On1Click(TObject* Sender);
  void Off1Click(TObject* Sender);
  void On2Click(TObject* Sender);
  void Off2Click(TObject* Sender);
  void generateBandImagesClick(TObject* Sender);

  // ---- File | Open, the band slots and the menus they enable ----------------
  void Open1Click(TObject* Sender);
  void prepareForOpen();
  void setupMenusForOpenedFiles();
  void clearCornerCoordinates();
  // Menu groups by input-file count: each disables its commands.
  void disableOneBandMenus();
  void disableTwoBandMenus();
  void disableThreeBandMenus();
  void disableFourBandMenus();
  void disableFiveBandMenus();
  void disableSixBandMenus();
  void disableSevenBandMenus();
  void disableEightBandMenus();
  void disableNineBandMenus();
  void disableTwelveBandMenus();
  // TIFF header probes: the file's layout into the session; true for a gray file.
  bool probeTiffHeader(const std::string& fileName);
  bool probeTiffHeaderWithController(const std::string& fileName);
  void probeTiffSize(const std::string& fileName);
  // Band-file size checks on the running command's controller.
  bool verifyFileSizes3(const std::string& file1, const std::string& file2,
                        const std::string& file3);
  bool verifyFileSizes4(const std::string& file1, const std::string& file2,
                        const std::string& file3, const std::string& file4);
  bool verifyFileSizes5(const std::string& file1, const std::string& file2,
                        const std::string& file3, const std::string& file4,
                        const std::string& file5);
  bool verifyFileSizes6(const std::string& file1, const std::string& file2,
                        const std::string& file3, const std::string& file4,
                        const std::string& file5, const std::string& file6);
  bool verifyFileSizes8(const std::string& file1, const std::string& file2,
                        const std::string& file3, const std::string& file4,
                        const std::string& file5, const std::string& file6,
                        const std::string& file7, const std::string& file8);
  bool verifyFileSizes9(const std::string& file1, const std::string& file2,
                        const std::string& file3, const std::string& file4,
                        const std::string& file5, const std::string& file6,
                        const std::string& file7, const std::string& file8,
                        const std::string& file9);
  bool verifyLandsatFileSizes4(const std::string& file1, const std::string& file2,
                               const std::string& file3, const std::string& file4);

  // ---- GeoTIFF band loaders: slot k's file into geotiffFileController's array k ---
  // Each down-samples, processes and draws the band as the check boxes ask and
  // returns whether the controller filled the slot's array; when it did not,
  // the log says why and the caller stops.
  bool loadGeoTiffSlot1();
  bool loadGeoTiffSlot2();
  bool loadGeoTiffSlot3();
  bool loadGeoTiffSlot4();
  bool loadGeoTiffSlot5();
  bool loadGeoTiffSlot6();
  bool loadGeoTiffSlot7();
  bool loadGeoTiffSlot8();
  bool loadGeoTiffSlot9();
  bool loadGeoTiffSlot10();
  bool loadGeoTiffSlot11();
  bool loadGeoTiffSlot12();
  bool loadGeoTiffSlot13();
  bool loadGeoTiffSlot1ForFiveFile();
  bool loadGeoTiffPanSlot4();
  // The options dialog's chain on one 8-bit band; returns the band to use from now on.
  unsigned char** applyInputBoxProcessing(unsigned char** band, int rows, int columns,
                                          float brightness, float contrast, float sharpness,
                                          int clippingLevel, int desaturationLevel);
  // Slot slotIndex + 1's 16-bit GeoTIFF into the caller's float band (file size).
  float** readFloatBand(float** band, int slotIndex, int mode);
  float** readFloatBandUnscaled(float** band, int slotIndex, int mode);

  // ---- File | Close: the session reset ------------------------------------------
  void Close1Click(TObject* Sender);
  void CloseRGBComparisonFormandReset1Click(TObject* Sender);
  void closeBandWindows();

  // ---- File | Save Grayscale Image and Save RGB Image (src/writers) ------------------
  void jpg1Click(TObject* Sender);
  void bmp3Click(TObject* Sender);
  void png2Click(TObject* Sender);
  void GeoTiff1Click(TObject* Sender);
  void Savefp32Click(TObject* Sender);
  void jpg2Click(TObject* Sender);
  void bmp1Click(TObject* Sender);
  void png1Click(TObject* Sender);
  void GeoTiff2Click(TObject* Sender);
  // The GeoTIFF save drivers; each returns whether its file was written.
  bool saveBandGeoTiff(const std::string& scratchFileName, const std::string& fileName,
                       int source);
  bool saveBand1GeoTiff8(const std::string& fileName);
  bool saveRowsGeoTiff8(unsigned char** rows, const std::string& scratchFileName, int band,
                        const std::string& fileName);
  bool saveFloatGeoTiff16(float** rows, const std::string& fileName, bool scale);
  bool saveRgbGeoTiff(const std::string& fileName);

  // ---- Help, About and Exit -------------------------------------------------------
  void launchHelpAddress(const std::string& item);
  void Launch1Click(TObject* Sender);
  void LaunchEarthExplorer1Click(TObject* Sender);
  void LaunchBandCombinations1Click(TObject* Sender);
  void ManualClick(TObject* Sender);
  void NasaOrdinalDateConverter1Click(TObject* Sender);
  void LaunchProductWebSite1Click(TObject* Sender);
  void LaunchGeoBase1Click(TObject* Sender);
  void Ll1Click(TObject* Sender);
  void LaunchGeoGratis1Click(TObject* Sender);
  void LaunchLPDAAC1Click(TObject* Sender);
  void LaunchMultispecHDFConverter1Click(TObject* Sender);
  void LaunchGIMP1Click(TObject* Sender);
  void LaunchNASAEchoReverb1Click(TObject* Sender);
  void LaunchLandsat7DataUsersHandbook1Click(TObject* Sender);
  void LaunchLandsatWebSite1Click(TObject* Sender);
  void LandsatCoordinatetoPathRowConverter1Click(TObject* Sender);
  void LaunchNasaWorldwindSDK1Click(TObject* Sender);
  void Source11Click(TObject* Sender);
  void Source21Click(TObject* Sender);
  void USGSSpectroscopyLab1Click(TObject* Sender);
  void L1Click(TObject* Sender);
  void LaunchCoordinateConverter1Click(TObject* Sender);
  void PanSharpening1Click(TObject* Sender);
  void GapFilling1Click(TObject* Sender);
  void DisplayOneBandFile1Click(TObject* Sender);
  void DisplayRGBImage1Click(TObject* Sender);
  void PanSharpen11Click(TObject* Sender);
  void PanSharpen21Click(TObject* Sender);
  void SubsetImages2Click(TObject* Sender);
  void DownloadLandsatData1Click(TObject* Sender);
  void LaunchTESSAVIRVideoWebPage1Click(TObject* Sender);
  void About1Click(TObject* Sender);
  void Exit1Click(TObject* Sender);
  void File1Click(TObject* Sender);

  // ---- Display Files: one band or one colour picture (src/display) ----------------
  void DisplayOneFileClick(TObject* Sender);
  void DisplayOneColorCompositeImage1Click(TObject* Sender);
  void displaySingleColorComposite();
  void ComputeColorCoverageClick(TObject* Sender);
  // Post Process | "Color Adjust": the colour balance form on the RGB window's picture.
  void ColorAdjust1Click(TObject* Sender);
  // Thumbnail of the RGB window, of the band window, or of three band arrays.
  void showRgbThumbnail();
  void showGrayThumbnail();
  void showBandsThumbnail(unsigned char** blue, unsigned char** green, unsigned char** red,
                          int rows, int cols);
  // The zoom's kept full-size gray picture (TImageForm2's) back into
  // TImageForm; the zoom factor and the menus stay as they are.
  void copyZoomBitmapBack();

  // ---- BMP and JPEG band loaders: slot k's picture into bandSlotkBytes -------------
  // Each needs inputBmpImage; a picture that cannot be loaded leaves the slot as it was.
  void loadBitmapSlot1();
  void loadBitmapSlot1ForFiveFile();
  void loadBitmapSlot2();
  void loadBitmapSlot3();
  void loadBitmapPanSlot4();
  void loadBitmapSlot5();
  void loadBitmapSlot6();
  void loadBitmapSlot7();
  // A column-ordered array (columns rows of `rows` bytes) as a new rows x
  // columns band; the source is freed.
  unsigned char** transposeByteArray(unsigned char** array, int rows, int columns);

 private:
  void createControls();
  void buildMainMenu();
  void bindMenuHandlers();
  void writeGettingStartedGuide();
  void clearScratchFolder();
};

extern TMainWindow* MainWindow;

// Absolute value of an int.
int absInt(int value);
// The message pump for code outside the main window.
void pumpMessages();
