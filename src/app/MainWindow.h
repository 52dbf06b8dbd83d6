#pragma once
// The main window: message log, progress bar, readouts and the whole menu.
// It carries the session (session/Session.h) every command reads and writes
// between runs.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Vcl.h"

class TMainWindow : public TForm, public Session {
 public:
  explicit TMainWindow(TComponent* owner);
  ~TMainWindow() override;

  // ---- Other pieces' names for the session's members (Session.h) ------
  int& zoomCounter = zoomFactor;
  bool& keepZoomOriginal = zoomFirstStep;
  int& spectralZoomFactor = spectralZoomMode;
  bool& calibrateWorldView2On = calibrateWorldView2;
  bool& calibrateAliOn = calibrateEo1Ali;
  bool& darkImageTechniqueOn = darkImageMode;
  bool& hotThreeBandOn = hotThreeBandMode;
  bool& colorCoverageOn = colorCoverageRequested;
  bool& colorCoverageMode = colorCoverageRequested;
  bool& float32ElevationShown = floatElevationShown;
  bool& floatBandHeld = floatElevationShown;
  bool& spectralAnalyzerResultShown = spectralResultShown;
  bool& spectralAnalyzerUsed = spectralResultShown;
  bool& rgbComparisonHeld = rgbComparisonKept;
  bool& colorImageDisplayed = colorImageShown;
  bool& bandSlot1WordsOwned = ownsSlot1Words;
  bool& closeFreesSlot1Words = ownsSlot1Words;
  bool& demWordsLoaded = demWordsHeld;
  bool& histogramFormUsed = histogramOutputShown;
  bool& oddRowDropped = fourierRowTrimmed;
  bool& oddColumnDropped = fourierColumnTrimmed;
  int& l1gThermalLines = metaThermalLines;
  int& l1gThermalSamples = metaThermalSamples;
  int& mtlPanLines = metaPanLines;
  int& mtlPanSamples = metaPanSamples;
  int& mtlRefLines = metaBandLines;
  int& mtlRefSamples = metaBandSamples;
  int& mtlThermalLines = metaThermalLines;
  int& mtlThermalSamples = metaThermalSamples;
  int& l1gMetadataPanLines = metaPanLines;
  int& l1gMetadataPanSamples = metaPanSamples;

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

  // ---- Services --------------------------------------------------------------
  void reportMemoryStatus();
  // The message pump every long loop calls after each step: it delivers
  // when some tens of milliseconds have passed since the last delivery.
  void processMessages();
  // Delivers every pending message now.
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
  // The size verification on, and the main window saying so.
  void turnFileVerificationOn();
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
  // The group of commands taking this many files (1-9, 12); others: nothing.
  void disableBandMenus(int files);
  // TIFF header probes: the file's layout into the session; true for a gray file.
  bool probeTiffHeader(const std::string& fileName);
  bool probeTiffHeaderWithController(const std::string& fileName);
  // Probes each slot's own file (1-based slots): true when every one is a
  // gray band of the depth (Session::grayBandProbed). The running command's
  // controller is put aside meanwhile.
  bool probeGrayTiffs(std::initializer_list<int> slots, ProbedDepth depth);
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
  // Slot slotIndex + 1's 16-bit GeoTIFF into the caller's float band of rows
  // x columns; null (logged, the band still the caller's) when the file is no
  // 16-bit band of that size or cannot be read.
  float** readFloatBand(float** band, int slotIndex, int mode, int rows, int columns);
  float** readFloatBandUnscaled(float** band, int slotIndex, int mode, int rows, int columns);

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
  void askToQuitDuringCommand();
  void closedDuringCommand();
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
  // The zoom's kept full-size picture (TImageForm2's) back into the window
  // it was reduced in, for a save: a gray one into TImageForm, a colour one
  // into TRGBForm. The zoom factor and the zoom items follow the full-size
  // picture shown again.
  void copyZoomBitmapBack();
  void copyColorZoomBitmapBack();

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

  // ---- Pre Process | Compute Radiometric Corrections and Surface Temperatures --------
  // One band of slot 1 to reflectance, radiance or temperature by mode (src/radiometry).
  void computeRadiometricCorrection(int mode);
  void ComputeLandsatTOAReflectanceClick(TObject* Sender);
  void ComputeLandsatTOARadianceClick(TObject* Sender);
  void Landsat8TOAReflectance1Click(TObject* Sender);
  void Landsat8TOARadiance1Click(TObject* Sender);
  void ComputeSPOTTOAReflectance1Click(TObject* Sender);
  void ComputeSPOTTOARadiance1Click(TObject* Sender);
  void ComputeASTERTOAReflectance1Click(TObject* Sender);
  void ComputeASTERTOARadiance1Click(TObject* Sender);
  void EO1ALIReflectanceClick(TObject* Sender);
  void EO1ALIRadianceClick(TObject* Sender);
  void Landsat71Click(TObject* Sender);
  void Landsat81Click(TObject* Sender);
  void ASTERL1BTIR1Click(TObject* Sender);
  void RapidEyeReflectance1Click(TObject* Sender);
  void RapidEyeRadiance1Click(TObject* Sender);
  // Dark-object subtraction, then TOA reflectance (modes 1, 4, 6, 9).
  void approximateSurfaceReflectance(int mode);
  void LandsatApproximateSurfaceReflectanceClick(TObject* Sender);
  void SPOTApproximateSurfaceReflectanceClick(TObject* Sender);
  void ASTERApproximateSurfaceReflectanceClick(TObject* Sender);
  void EO1ALIApproximateSurfaceReflectanceClick(TObject* Sender);
  // Pre Process | Calibrate Band Files.
  void CalibrateWorldView2Band1Click(TObject* Sender);
  void CalibrateEO1ALIBand1Click(TObject* Sender);
  // Elevation models: the I16 DEM shown (type 1) or loaded from slot 2 for a
  // DEM correction (type 2); false when no DEM was loaded.
  bool loadDemElevation(int analysisType);
  void DisplayGeoTiffI16ElevationImageClick(TObject* Sender);
  void QuenlidDEMMethodClick(TObject* Sender);
  void ShadowReductionClick(TObject* Sender);
  void demHazeReduction();
  void demShadowBrightening();
  // ---- Unsupervised classification: k-means class images (src/classify) ----------
  void ThreeBandDN2Click(TObject* Sender);
  void SixBandDN1Click(TObject* Sender);
  void EightBandLandsat71Click(TObject* Sender);
  void SixBandReflectance1Click(TObject* Sender);
  void ThreeBandLandsat8DN1Click(TObject* Sender);
  void EightBandLandsat8DN1Click(TObject* Sender);
  void FourBand1Click(TObject* Sender);
  void FourBandDN2Click(TObject* Sender);
  void ThreeDNBands1Click(TObject* Sender);
  void SixBandDN2Click(TObject* Sender);
  void ThreeBandDN1Click(TObject* Sender);
  void EightBandDN1Click(TObject* Sender);
  void ThreeBandDN4Click(TObject* Sender);
  void NineBandDN1Click(TObject* Sender);
  void ThreeBandDN13Click(TObject* Sender);
  void FourBandDN31Click(TObject* Sender);
  void SixBandLandsat71Click(TObject* Sender);
  void Classify1Click(TObject* Sender);
  void unsupervisedClassifier3Band8();
  void unsupervisedClassifier3Band16();
  void unsupervisedClassifier4Band8();
  void unsupervisedClassifier6Band8();
  void unsupervisedClassifier6Band16();
  void unsupervisedClassifier8Band();
  void unsupervisedClassifier9Band16();
  // The Color Pixel Form's choice applied to the shown class image, which is redrawn.
  void highlightSelectedPixels();
  void unhighlightSelectedPixels();
  void outlineSelectedRegion();
  void unOutlineSelectedRegion();
  void outlineAllRegions();
  // ---- Fourier Analysis (src/fourier) ---------------------------------------------
  void N2DImageTransform1Click(TObject* Sender);
  void MagnitudeFilter1Click(TObject* Sender);
  void AdjustableGaussianLowPassFilter1Click(TObject* Sender);
  void FixedKernelSize51Click(TObject* Sender);
  void VariableKernelSize1Click(TObject* Sender);
  void Test1Click(TObject* Sender);
  // Slot 1's band by mode: 1 coefficient image, 2 magnitude filter, 3 Gaussian
  // low pass, 4 fixed and 5 variable kernel deconvolution, 6 real FFT test.
  void fourierAnalysis(int mode, TObject* Sender);
  // The PSF filters of modes 3 to 5 on the band the Fourier command holds;
  // true when they showed a result, false when they refused.
  bool filterWithFixedPsf(bool deconvolve);
  bool filterWithVariablePsf(bool deconvolve);
  // ---- Sensor products: SRTM index save and spectrum to criteria (src/writers, src/formats/spectral_library)
  void SRTMDTED1File1Click(TObject* Sender);
  // Modes 1 to 7 and 15 read a USGS, 8 to 14 and 16 an ASTER spectral library.
  void readSpectralLibraryFile(unsigned mode);
  void LandsatSixBandClick(TObject* Sender);
  void LandsatSevenBandClick(TObject* Sender);
  void Landsat8EightBands1Click(TObject* Sender);
  void ASTERSixSWIRBandsClick(TObject* Sender);
  void ASTERNineVNIRplusSWIRBandsClick(TObject* Sender);
  void SPOTFourBandsClick(TObject* Sender);
  void EO1ALINineBandsClick(TObject* Sender);
  void WorldView2NineBandsClick(TObject* Sender);
  void LandsatETMSixBands1Click(TObject* Sender);
  void LandsatETMSevenBands1Click(TObject* Sender);
  void Landsat8EightBands2Click(TObject* Sender);
  void ASTERSixSWIRBands1Click(TObject* Sender);
  void ASTERNineVNIRPlusSWIRBands1Click(TObject* Sender);
  void SPOTFourBands1Click(TObject* Sender);
  void EO1ALINineBands1Click(TObject* Sender);
  void WorldView2EightBands1Click(TObject* Sender);
  // ---- Spectral Analysis and Change Analysis: the analyzer engines and their commands (src/spectral/analyzer)
  void spectralAnalyzer(int analysisType);
  void fourBandSpectralAnalyzer(int analysisType);
  void Manual3Click(TObject* Sender);
  void Euclidian1Click(TObject* Sender);
  void SpectralAngle6Click(TObject* Sender);
  void ManualInput3Click(TObject* Sender);
  void E1Click(TObject* Sender);
  void SpectralAngle5Click(TObject* Sender);
  void LandsatManualInputClick(TObject* Sender);
  void LandsatDNEuclidianDistanceClick(TObject* Sender);
  void SpectralAngleMapper1Click(TObject* Sender);
  void LandsatReflectanceManualClick(TObject* Sender);
  void LandsatReflectanceEuclideanClick(TObject* Sender);
  void SpectralAngleMapper2Click(TObject* Sender);
  void ManualInput1Click(TObject* Sender);
  void EuclideanDistance2Click(TObject* Sender);
  void SpectralAngle1Click(TObject* Sender);
  void SPOTManualMethodClick(TObject* Sender);
  void SPOTEuclideanDistanceClick(TObject* Sender);
  void SPOTSpectralAngle1Click(TObject* Sender);
  void ManualInputASTERClick(TObject* Sender);
  void EuclidianDistanceASTERClick(TObject* Sender);
  void SpectralAngle2Click(TObject* Sender);
  void NineASTERManualClick(TObject* Sender);
  void NineASTEREuclideanClick(TObject* Sender);
  void ManualInput2Click(TObject* Sender);
  void EuclideanDistance3Click(TObject* Sender);
  void WorldView2ManualMethodClick(TObject* Sender);
  void WorldView2EuclidianDistanceClick(TObject* Sender);
  void ManualMethod1Click(TObject* Sender);
  void EuclideanDistance1Click(TObject* Sender);
  void EO1ManualMethodClick(TObject* Sender);
  void EO1EuclideanDistanceClick(TObject* Sender);
  void NAIPManualMethod1Click(TObject* Sender);
  void NAIPEuclideanDistance1Click(TObject* Sender);
  void NAIPSpectralAngle1Click(TObject* Sender);
  void Manual1Click(TObject* Sender);
  void EuclideanDistance4Click(TObject* Sender);
  void SpectralAngle3Click(TObject* Sender);
  void Manual2Click(TObject* Sender);
  void EuclideanDistance5Click(TObject* Sender);
  void SpectralAngle4Click(TObject* Sender);
  void N12FileEuclideanDistance1Click(TObject* Sender);
  void N12FileEuclideanDistance16bit1Click(TObject* Sender);
  // ---- Landsat L1G bands and colour composites (src/formats/l1g, src/composite) ------
  // The scene's metadata file (or the size form) into the session; true on every path.
  bool loadL1gMetadata();
  // L1G band loaders: slot k's file at the session's L1G size into its array;
  // false, with the array zeroed, when the file could not be read.
  bool loadL1gSlot1();
  bool loadL1gSlot1ForFiveFile();
  bool loadL1gSlot2();
  bool loadL1gSlot3();
  bool loadL1gSlot5();
  bool loadL1gSlot6();
  bool loadL1gSlot7();
  bool loadL1gPanSlot4();
  bool loadL1gPanSlot2();
  bool readL1gSlot1(int rows, int columns);
  bool readL1gSlot2(int rows, int columns);
  bool readL1gSlot3();
  // The RGB composite engine by the band files' type (".tif", BMP/JPEG, L1G):
  // false when it refused the bands and made nothing.
  bool generateRgbCompositeTif(unsigned bandType);
  bool generateRgbCompositeBmpJpg(int bandType);
  bool generateRgbCompositeL1G(int bandType);
  // Display Files | Generate RGB Composite and its sensor variants.
  void generateRgbCompositeByFileType();
  void generateGeocoverComposite();
  void LandsatBandCombinationClick(TObject* Sender);
  void SPOTBandCombinationClick(TObject* Sender);
  void ASTERBandCombinationClick(TObject* Sender);
  void GenerateRGBCompositefromNAPP1Click(TObject* Sender);
  void Generate742Click(TObject* Sender);
  void BatchProcessRGBTrueColorCompositeETM1Click(TObject* Sender);
  // ---- Pan Sharpening: HSI, RGB composite, Brovey and the batch entries (src/pansharpen)
  void fourFilesClick(TObject* Sender);
  void FastHSI1Click(TObject* Sender);
  void N16BitFourFile1Click(TObject* Sender);
  void BroveyTransformClick(TObject* Sender);
  void PanSharpenfromRGBComposite1Click(TObject* Sender);
  void BatchProcessPanSharpenFiles1Click(TObject* Sender);
  void BatchProcessFiveFiles1Click(TObject* Sender);
  void BatchProcessFiveFilesAJISANEAlgorithm1Click(TObject* Sender);
  void XIONGAlgorithmClick(TObject* Sender);
  void FiveFiles1Click(TObject* Sender);
  void ENHG1Click(TObject* Sender);
  void AJISANESimpleClick(TObject* Sender);
  void AJISANEEnhancedClick(TObject* Sender);
  void LandsatClick(TObject* Sender);
  void SingleSPOTMultispectralBand1Click(TObject* Sender);

  // ---- Enhancement, band math and statistics (src/enhance) ---------------------------
  void GrayscaleImage1Click(TObject* Sender);
  void LinearStretch1Click(TObject* Sender);
  void ColorImage1Click(TObject* Sender);
  void stretchGrayscale();
  void stretchColor();
  void HistogramStretch1Click(TObject* Sender);
  void HistogramMatch1Click(TObject* Sender);
  void ComputeSingleHistogram1Click(TObject* Sender);
  void CompareTwoHistograms1Click(TObject* Sender);
  void ComputePearsonsCorrelationCoefficient1Click(TObject* Sender);
  void GrayscaleImage2Click(TObject* Sender);
  void ColorImage2Click(TObject* Sender);
  void gammaCorrectGrayscale();
  void gammaCorrectColor();
  void prepareGammaPreview(unsigned char** blue, unsigned char** green, unsigned char** red,
                           int rows, int columns);
  void ENHGClick(TObject* Sender);
  void VI1Click(TObject* Sender);
  void NDVIClick(TObject* Sender);
  void NDWIClick(TObject* Sender);
  void MSIClick(TObject* Sender);
  void MSAVI2Click(TObject* Sender);
  void NBR1Click(TObject* Sender);
  void computeEnhg();
  // Modes 1 ENHG, 2 VI, 3 NDVI, 4 NDWI, 5 MSI, 6 MSAVI2, 7 NBR.
  void computeVegetationIndex(int mode);
  void BandRatioClick(TObject* Sender);
  void SubtractTwoBandsClick(TObject* Sender);
  void OneBandClick(TObject* Sender);
  void twoBandsClick(TObject* Sender);
  void ThreeBands1Click(TObject* Sender);
  void FourBands1Click(TObject* Sender);
  void combineBandsLinearly(int n);
  void BooleanANDTwoBandsClick(TObject* Sender);
  void XYScatterPlotClick(TObject* Sender);
  void OneIndependentVariable1Click(TObject* Sender);
  void TwoIndependentVariables1Click(TObject* Sender);
  void ThreeIndependentVariables1Click(TObject* Sender);
  void FourIndependentVariables1Click(TObject* Sender);
  void TasseledCapTransformation1Click(TObject* Sender);
  void RedBlueAnaglyph1Click(TObject* Sender);
  void HalfColorRedBlueAnaglyph1Click(TObject* Sender);
  void GrayscaleAnaglyph1Click(TObject* Sender);
  void Bands345ColorAdjustClick(TObject* Sender);
  // ---- Gap Fill, Mask Clouds, Iterative Interpolation, Register Images, Georeference (src/gapfill, src/geometry)
  void GapFillETM1Click(TObject* Sender);
  void TwoFilesClick(TObject* Sender);
  void TwoFile1Click(TObject* Sender);
  void BatchProcess1Click(TObject* Sender);
  void BatchProcess2Click(TObject* Sender);
  // Mode 1 Hayes interpolation, mode 2 TERAS local regression.
  void twoFileGapFill(int mode);
  void TwoFileMethod1Click(TObject* Sender);
  void FiveFileMethod1Click(TObject* Sender);
  void JPEGBMP1Click(TObject* Sender);
  void EnterCornerCoordinatesandScaleClick(TObject* Sender);
  void ImageRotation1Click(TObject* Sender);
  void RegisterTwoImages1Click(TObject* Sender);
  void RededgeClick(TObject* Sender);
  // ---- Band windows: flip and rotate, zoom, readouts and picks (src/display)
  void FlipImageNS1Click(TObject* Sender);
  void RotateImage180Degrees1Click(TObject* Sender);
  void ZoomOutClick(TObject* Sender);
  void ZoomIn1Click(TObject* Sender);
  void SpectralZoomClick(TObject* Sender);
  void ComputeRunningAverage1Click(TObject* Sender);
  void resetButtonClick(TObject* Sender);
  void On3Click(TObject* Sender);
  void Off3Click(TObject* Sender);
  // Elevation displays: a DTED cell, or a 32-bit float band upright or
  // mirrored; false when nothing was drawn.
  void DisplayDT1DEMImage1Click(TObject* Sender);
  void Normal1Click(TObject* Sender);
  void Flipped1Click(TObject* Sender);
  bool displayFloatElevation(bool flip);
  // The session's north-up georeference of the image shown in TImageForm,
  // with the datum and zone of the georeferencing form.
  void georeferenceNorthIsUp(double upperLeftX, double upperLeftY, double scaleX, double scaleY);
  // ---- Decompose Bundles: multi-band TIFF bundles into band files (src/geometry) ----
  void ThreeFileSPOTTiled1Click(TObject* Sender);
  void DecomposeFourFileGEOEYEBundle1Click(TObject* Sender);
  void DecomposeFourFileNAIPData1Click(TObject* Sender);
  void DecomposeSixFileLandsatBundleClick(TObject* Sender);
  void DecomposeFourFileDigitalGlobeBundleClick(TObject* Sender);
  void Saveas8Bit2Click(TObject* Sender);
  void Saveas16Bit1Click(TObject* Sender);
  void SaveAs8Bit1Click(TObject* Sender);
  void SaveAs16Bit2Click(TObject* Sender);
  void DecomposeLandsatGEOCOVERClick(TObject* Sender);
  void DecomposeLandsatGEOCOVER1Click(TObject* Sender);
  // Tiling | Grayscale Image (src/geometry).
  void CreateGrayscaleTilesClick(TObject* Sender);
  // Resize Images (src/geometry).
  void Scale2Click(TObject* Sender);
  void TruncateClick(TObject* Sender);
  void ResizeThreeImages1Click(TObject* Sender);
  void Scale1Click(TObject* Sender);
  void T1Click(TObject* Sender);
  void Scale285to30Click(TObject* Sender);
  void ScaleLandsat1425mto15mClick(TObject* Sender);
  void ScaleLandsatThermalImageClick(TObject* Sender);
  void pixelShiftClick(TObject* Sender);
  // Slot 1's band at twice its rows and columns, the new samples interpolated.
  void doubleBandSize();
  // Subset Utilities | Subset Images (src/geometry).
  void N8Bitor16Bitto8BitClick(TObject* Sender);
  void SubsetThreeBands1Click(TObject* Sender);
  void N16Bitto16BitBandFileClick(TObject* Sender);
  void SubsetThreeBands2Click(TObject* Sender);
  // File | Save Subset Images | GeoTiff, bmp and jpg (src/writers).
  void GeoTiff3Click(TObject* Sender);
  void bmp2Click(TObject* Sender);
  void jpg31Click(TObject* Sender);
  // Subset Utilities | Subset Images, four and five bands (src/geometry).
  void SubsetFourBands1Click(TObject* Sender);
  void SubsetFiveBands1Click(TObject* Sender);
  void subsetFourBands();
  void subsetFiveBands();
  // Common extents and the two-scene six-band subset (src/geometry).
  void computeCommonExtents(int firstSlot, int secondSlot);
  unsigned char** rescaleBandToPixelSize(unsigned char** band, int rows, double targetScaleY,
                                         double targetScaleX, double ownScaleY, double ownScaleX,
                                         int columns);
  void ComputeMaximumCommonExtents2Click(TObject* Sender);
  void SubsetSixBands1Click(TObject* Sender);
  // ---- Point spectra: the point-spectrum generators (src/spectral/points) ----
  void pointSpectrumGenerator(int mode);
  void hideImageForm();
  void SixDNBandsClick(TObject* Sender);
  void SixReflectanceBandsClick(TObject* Sender);
  void EightLandsat8Bands2Click(TObject* Sender);
  void SixASTERDNBandsClick(TObject* Sender);
  void NineASTERDNBandsClick(TObject* Sender);
  void OneBundledHDFFile1Click(TObject* Sender);
  void Four12BitBands1Click(TObject* Sender);
  void Five12BitBands1Click(TObject* Sender);
  void Five16BitBundledGeoTiffFile1Click(TObject* Sender);
  void Seven16BitBundledHDFFile1Click(TObject* Sender);
  void FourSPOTDNFilesClick(TObject* Sender);
  void Four8BitDNFiles1Click(TObject* Sender);
  void NineDNBandFilesClick(TObject* Sender);
  void DigitalGlobe16BitClick(TObject* Sender);
  void Eight8BitBands1Click(TObject* Sender);
  void worldView2PointSpectrum();
  void spectralUnmixing();
  void ThreeEndMembers1Click(TObject* Sender);
  void FourEndMembers1Click(TObject* Sender);
  void FiveEndMembers1Click(TObject* Sender);
  // ---- Pan Sharpening: the three-file ENHG command (src/pansharpen) -----------------
  void computeNDVIClick(TObject* Sender);

  // ---- Haze reduction: dark image technique and haze optimized transform (src/radiometry) ----
  void DarkAreaTechnique2Click(TObject* Sender);
  void threeBandClick(TObject* Sender);
  void sixBandClick(TObject* Sender);
  void sevenBandClick(TObject* Sender);
  void EightBand1Click(TObject* Sender);
  void hazeOptimizedTransformThreeBand();
  void hazeOptimizedTransformSixBand();
  void hazeOptimizedTransformSevenBand();
  void hazeOptimizedTransformEightBand();
  // ---- Batch processing: the batch subset entry (src/batch) ----
  void SubsetSixBands2Click(TObject* Sender);
  // ---- Batch subset runs: the six cut bands of run `run` saved (src/writers); each
  // file's name and whether it was written ----
  std::vector<std::pair<std::string, bool>> saveSubsetRunGeoTiffs(int run);

 private:
  std::unique_ptr<Feedback> feedback_;
  void createControls();
  void buildMainMenu();
  void bindMenuHandlers();
  void writeGettingStartedGuide();
  void clearScratchFolder();
};

extern TMainWindow* MainWindow;

// The row loops' message pump for code outside the main window (as
// TMainWindow::processMessages).
void pumpMessages();
