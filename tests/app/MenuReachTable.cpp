/*
 * Pairs menu items with the files to open, the commands to run beforehand and a text for the
 * outcome, and brings the main window to the point where an item can be clicked. reachRow does the
 * bringing: it closes the previous session, opens the lists of files through the harness and runs
 * the earlier commands through takeStepsBefore, leaving the row's own item for the caller to
 * click. Other helpers find a row, the menu bar header above an item, or the live items that pass
 * a test. The session and the criteria form are shared state, so rows have to run one after
 * another.
 */
#include "MenuReachTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/MainMenuTable.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"

namespace {

// Cuts a comma-separated list into names, in order. Nothing is trimmed, so a space after a comma
// would become part of the next name and the lookup by that name would no longer match.
std::vector<std::string> splitCommands(const std::string& list) {
  std::vector<std::string> commands;
  // The bound is < and not <=, so an empty list gives no commands at all and a comma at the very
  // end adds no empty name. An empty name between two commas would still be kept.
  for (size_t start = 0; start < list.size();) {
    // std::min turns the npos of a last name into the end of the list. In "DisplayOneFile,ZoomOut"
    // the comma is at 14, so the first name is characters 0 to 13; the second search finds nothing
    // and ends at 22, the length.
    const size_t end = std::min(list.find(',', start), list.size());
    commands.push_back(list.substr(start, end - start));
    // Steps over the comma. After the last name this gives the length plus 1, which ends the loop;
    // with a raw npos it would wrap to 0 and start the list again without end.
    start = end + 1;
  }
  return commands;
}

// The columns are the item's component name, the files as a spec for reachFiles, the commands to
// take first, and the outcome, mostly tagged with where it shows: log, box, form, window, shell.
// Rows with an empty outcome have a fifth text saying why there is none. File names in outcomes
// follow writeOne, kind and then index: gray80.tif is the gray8 file at index 0, not an 80-bit
// one, and gray160.tif is the gray16 file at index 0. Changing that naming, or the order of kinds
// in a spec, therefore changes the texts needed here.
const Reach reaches[] = {
    {"Open1", "none", "", "open dialog"},
    {"Close1", "gray8", "", "log: Free memory is:"},
    {"CloseRGBComparisonFormandReset1", "gray8*3", "RGBComparisonImageCheckBox,LandsatBandCombination", "closed: RGBComparisonForm"},
    {"jpg1", "gray8", "DisplayOneFile", "log: Free memory is:"},
    {"bmp3", "gray8", "DisplayOneFile", "save dialog"},
    {"png2", "gray8", "DisplayOneFile", "save dialog"},
    {"GeoTiff1", "gray8", "DisplayOneFile", "save dialog"},
    {"Savefp32", "float32", "Normal1", "save dialog"},
    {"jpg2", "rgb", "DisplayOneColorCompositeImage1", "log: Free memory is:"},
    {"bmp1", "rgb", "DisplayOneColorCompositeImage1", "save dialog"},
    {"png1", "rgb", "DisplayOneColorCompositeImage1", "save dialog"},
    {"GeoTiff2", "rgb", "DisplayOneColorCompositeImage1", "save dialog"},
    {"jpg31", "gray8*3", "SubsetThreeBands1", "log: Free memory is:"},
    {"bmp2", "gray8*3", "SubsetThreeBands1", "save dialog"},
    {"GeoTiff3", "gray8*3", "SubsetThreeBands1", "save dialog"},
    {"SRTMDTED1File1", "n34w120", "DisplayDT1DEMImage1", "save dialog"},
    {"Exit1", "none", "", "window: Form42"},
    {"N8Bitor16Bitto8Bit", "gray8", "", "log:  first file id is:                             73"},
    {"N16Bitto16BitBandFile", "gray16", "", "log:  first file id is:                             73"},
    {"SubsetThreeBands1", "gray8*3", "", "log: File Checksum OK"},
    {"SubsetThreeBands2", "gray16*3", "", "log: File Checksum OK"},
    {"SubsetFourBands1", "gray8*4", "", "log: File Checksum OK"},
    {"SubsetFiveBands1", "gray8*5", "", "log: File Checksum OK"},
    {"SubsetSixBands1", "gray8*6", "", "log: File Checksum OK"},
    {"SubsetSixBands2", "none", "", "form: Form11"},
    {"ComputeMaximumCommonExtents1", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"fourFiles", "gray8*4", "", "form: PanSharpenForm"},
    {"FastHSI1", "gray8*4", "", "form: PanSharpenForm"},
    {"N16BitFourFile1", "gray16*4", "", "log: <tmp>/gray160.tif"},
    {"PanSharpenfromRGBComposite1", "gray8*2", "", "form: PanSharpenForm"},
    {"FiveFiles1", "gray8*5", "", "form: Form43"},
    {"ENHG1", "gray8*5", "", "form: PanSharpenForm"},
    {"BroveyTransform", "gray8*4", "", "form: PanSharpenForm"},
    {"XIONGAlgorithm", "gray8*2", "", "form: Form43"},
    {"computeNDVI", "gray8*3", "", "form: Form43"},
    {"AJISANESimple", "gray8*5", "", "form: PanSharpenForm"},
    {"AJISANEEnhanced", "gray8*5", "", "form: PanSharpenForm"},
    {"Landsat", "gray8*2", "", "form: gapForm"},
    {"SingleSPOTMultispectralBand1", "gray8*2", "", "form: gapForm"},
    {"BatchProcessPanSharpenFiles1", "none", "", "form: Form11"},
    {"BatchProcessFiveFiles1", "none", "", "form: Form11"},
    {"BatchProcessFiveFilesAJISANEAlgorithm1", "none", "", "form: Form11"},
    {"DisplayOneFile", "gray8", "", "log:  first file id is:                             73"},
    {"DisplayOneColorCompositeImage1", "rgb", "", "log:  first file id is:                             73"},
    {"LandsatBandCombination", "gray8*3", "", "log: File Checksum OK"},
    {"SPOTBandCombination", "gray8*3", "", "log: File Checksum OK"},
    {"ASTERBandCombination", "gray8*3", "", "log: File Checksum OK"},
    {"NAPPBandCombination", "gray8*3", "", "log: File Checksum OK"},
    {"Generate742", "gray8*3", "", "log: File Checksum OK"},
    {"BatchProcessRGBTrueColorCompositeETM1", "none", "", "form: Form11"},
    {"DisplayDT1DEMImage1", "n34w120", "", "box: Failed to parse longitude string.  Using default longitude"},
    {"Normal1", "float32", "", "log:  first file id is:                             73"},
    {"Flipped1", "float32", "", "log:  first file id is:                             73"},
    {"DisplayGeoTiffI16ElevationImage", "gray16", "", "log:  first file id is:                             73"},
    {"ComputeRunningAverage1", "gray8", "DisplayOneFile", "shown: resetButton"},
    {"ThreeFileSPOTTiled1", "rgbTiled", "", "save dialog"},
    {"DecomposeFourFileGEOEYEBundle1", "planar4", "", "save dialog"},
    {"DecomposeFourFileNAIPData1", "chunky4", "", "save dialog"},
    {"DecomposeSixFileLandsatBundle", "planar6", "", "save dialog"},
    {"DecomposeFourFileDigitalGlobeBundle", "planar4", "", "save dialog"},
    {"Saveas8Bit2", "planar8", "", "save dialog"},
    {"Saveas16Bit1", "planar8", "", "save dialog"},
    {"SaveAs8Bit1", "chunky5x16", "", "save dialog"},
    {"SaveAs16Bit2", "chunky5x16", "", "save dialog"},
    {"DecomposeLandsatGEOCOVER", "rgb", "", "log:  first file id is:                             73"},
    {"GapFillETM1", "gray8*2", "", "log:  first file id is:                             73"},
    {"TwoFiles", "gray8*2", "", "form: gapForm"},
    {"BatchProcess1", "none", "", "form: Form11"},
    {"TwoFile1", "gray8*2", "", "form: gapForm"},
    {"BatchProcess2", "none", "", "form: Form11"},
    {"TwoFileMethod1", "gray8*3", "", "form: gapForm"},
    {"FiveFileMethod1", "gray8*5", "", "log: File Checksum OK"},
    {"LandsatSixBand", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"LandsatSevenBand", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"Landsat8EightBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"ASTERSixSWIRBands", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"ASTERNineVNIRplusSWIRBands", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"SPOTFourBands", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"EO1ALINineBands", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"WorldView2NineBands", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"LandsatETMSixBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"LandsatETMSevenBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"Landsat8EightBands2", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"ASTERSixSWIRBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"ASTERNineVNIRPlusSWIRBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"SPOTFourBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"EO1ALINineBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"WorldView2EightBands1", "text", "", "log: Spectrum file is: <tmp>/text0.txt"},
    {"Manual3", "gray16*5", "", "box: This utility wants Red Edge bands Blue, Green, NIR, Red and REG in the specified order."},
    {"Euclidian1", "gray16*5", "", "box: This utility wants Red Edge bands Blue, Green, NIR, Red and REG in the specified order."},
    {"SpectralAngle6", "gray16*5", "", "box: This utility wants Red Edge bands Blue, Green, NIR, Red and REG in the specified order."},
    {"ManualInput3", "gray16*4", "", "box: This utility wants Sequoia bands Green, NIR, Red and REG in the specified order."},
    {"E1", "gray16*4", "", "box: This utility wants Sequoia bands Green, NIR, Red and REG in the specified order."},
    {"SpectralAngle5", "gray16*4", "", "box: This utility wants Sequoia bands Green, NIR, Red and REG in the specified order."},
    {"LandsatManualInput", "gray8*7", "", "form: spectralCriteriaForm"},
    {"LandsatDNEuclidianDistance", "gray8*7", "", "box: This utility wants Landsat bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified order."},
    {"SpectralAngleMapper1", "gray8*6", "", "box: This utility wants Landsat bands 1, 2, 3, 4, 5 and 7 in the specified order."},
    {"LandsatReflectanceManual", "gray16*7", "", "box: This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified order."},
    {"LandsatReflectanceEuclidean", "gray16*7", "", "box: This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified order."},
    {"SpectralAngleMapper2", "gray16*7", "", "box: This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified order."},
    {"ManualInput1", "gray16*8", "", "box: This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified order."},
    {"EuclideanDistance2", "gray16*8", "", "box: This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6, 7 and 9 in the specified order."},
    {"SpectralAngle1", "gray16*8", "", "box: This utility wants Landsat 8 bands 1, 2, 3, 4, 5, 6, 7 and 8, in the specified order."},
    {"SPOTManualMethod", "gray8*4", "", "form: spectralCriteriaForm"},
    {"SPOTEuclideanDistance", "gray8*4", "", "form: spectralCriteriaForm"},
    {"SPOTSpectralAngle1", "gray8*4", "", "form: spectralCriteriaForm"},
    {"ManualInputASTER", "gray8*6", "", "form: spectralCriteriaForm"},
    {"EuclidianDistanceASTER", "gray8*6", "", "form: spectralCriteriaForm"},
    {"SpectralAngle2", "gray8*6", "", "form: spectralCriteriaForm"},
    {"NineASTERManual", "gray8*9", "", "form: spectralCriteriaForm"},
    {"NineASTEREuclidean", "gray8*9", "", "form: spectralCriteriaForm"},
    {"ManualInput2", "hdf", "", "form: spectralCriteriaForm"},
    {"EuclideanDistance3", "hdf", "", "form: spectralCriteriaForm"},
    {"WorldView2ManualMethod", "gray16*8", "", "form: spectralCriteriaForm"},
    {"WorldView2EuclidianDistance", "gray16*8", "", "form: spectralCriteriaForm"},
    {"ManualMethod1", "gray8*8", "", "form: spectralCriteriaForm"},
    {"EuclideanDistance1", "gray8*8", "", "form: spectralCriteriaForm"},
    {"EO1ManualMethod", "gray16*9", "", "form: spectralCriteriaForm"},
    {"EO1EuclideanDistance", "gray16*9", "", "form: spectralCriteriaForm"},
    {"NAIPManualMethod1", "gray8*4", "", "form: spectralCriteriaForm"},
    {"NAIPEuclideanDistance1", "gray8*4", "", "form: spectralCriteriaForm"},
    {"NAIPSpectralAngle1", "gray8*4", "", "form: spectralCriteriaForm"},
    {"Manual1", "chunky5x16", "", "form: spectralCriteriaForm"},
    {"EuclideanDistance4", "chunky5x16", "", "form: spectralCriteriaForm"},
    {"SpectralAngle3", "chunky5x16", "", "form: spectralCriteriaForm"},
    {"Manual2", "hdf", "", "form: spectralCriteriaForm"},
    {"EuclideanDistance5", "hdf", "", "form: spectralCriteriaForm"},
    {"SpectralAngle4", "hdf", "", "form: spectralCriteriaForm"},
    {"N12FileEuclideanDistance1", "gray8*12", "", "form: gapForm"},
    {"N12FileEuclideanDistance16bit1", "gray16*12", "", "log:  first file id is:                             73"},
    {"SixDNBands", "gray8*7", "", "log:  first file id is:                             73"},
    {"SixReflectanceBands", "gray16*7", "", "log:  first file id is:                             73"},
    {"EightLandsat8Bands2", "gray16*8", "", "log:  first file id is:                             73"},
    {"SixASTERDNBands", "gray8*6", "", "log:  first file id is:                             73"},
    {"NineASTERDNBands", "gray8*9", "", "log:  first file id is:                             73"},
    {"OneBundledHDFFile1", "hdf", "", "log: Next block offset is:  0"},
    {"Four12BitBands1", "gray16*4", "", "log:  first file id is:                             73"},
    {"Five12BitBands1", "gray16*5", "", "log:  first file id is:                             73"},
    {"Five16BitBundledGeoTiffFile1", "chunky5x16", "", "log:  first file id is:                             73"},
    {"Seven16BitBundledHDFFile1", "hdf", "", "box: This utility wants one bundled MODIS HDF file with bands 1,2,3,4,5, 6 and 7."},
    {"FourSPOTDNFiles", "gray8*4", "", "log:  first file id is:                             73"},
    {"Four8BitDNFiles1", "gray8*4", "", "log:  first file id is:                             73"},
    {"NineDNBandFiles", "gray16*9", "", "log:  first file id is:                             73"},
    {"DigitalGlobe16Bit", "gray16*8", "", "log:  first file id is:                             73"},
    {"Eight8BitBands1", "gray8*8", "", "log:  first file id is:                             73"},
    {"ThreeBandDN2", "gray8*3", "", "form: Form26"},
    {"SixBandDN1", "gray8*6", "", "form: Form26"},
    {"EightBandLandsat71", "gray8*8", "", "form: Form26"},
    {"SixBandReflectance1", "gray16*6", "", "form: Form26"},
    {"ThreeBandLandsat8DN1", "gray16*3", "", "form: Form26"},
    {"EightBandLandsat8DN1", "gray16*8", "", "form: Form26"},
    {"FourBand1", "gray8*3", "", "form: Form26"},
    {"FourBandDN2", "gray8*4", "", "form: Form26"},
    {"ThreeDNBands1", "gray8*3", "", "form: Form26"},
    {"SixBandDN2", "gray8*6", "", "form: Form26"},
    {"ThreeBandDN1", "gray16*3", "", "form: Form26"},
    {"EightBandDN1", "gray16*8", "", "form: Form26"},
    {"ThreeBandDN4", "gray16*3", "", "form: Form26"},
    {"NineBandDN1", "gray16*9", "", "form: Form26"},
    {"ThreeBandDN3", "gray8*3", "", "form: Form26"},
    {"FourBandDN1", "gray8*4", "", "form: Form26"},
    {"SixBandLandsat71", "gray8*6", "", "form: Form26"},
    {"ThreeEndMembers1", "gray8*6", "", "form: gapForm"},
    {"FourEndMembers1", "gray8*6", "", "form: gapForm"},
    {"FiveEndMembers1", "gray8*6", "", "form: gapForm"},
    {"N2DImageTransform1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"MagnitudeFilter1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"AdjustableGaussianLowPassFilter1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"FixedKernelSize51", "gray8", "", "log: <tmp>/gray80.tif"},
    {"VariableKernelSize1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"Test1", "gray8", "", "", "the Fourier test item is never made visible"},
    {"ComputeLandsatTOAReflectance", "gray8", "", "log:  first file id is:                             73"},
    {"ComputeLandsatTOARadiance", "gray8", "", "log:  first file id is:                             73"},
    {"Landsat8TOAReflectance1", "gray16", "", "log:  first file id is:                             73"},
    {"Landsat8TOARadiance1", "gray16", "", "log:  first file id is:                             73"},
    {"ComputeSPOTTOAReflectance1", "gray8", "", "log:  first file id is:                             73"},
    {"ComputeSPOTTOARadiance1", "gray8", "", "log:  first file id is:                             73"},
    {"ComputeASTERTOAReflectance1", "gray8", "", "log:  first file id is:                             73"},
    {"ComputeASTERTOARadiance1", "gray8", "", "log:  first file id is:                             73"},
    {"EO1ALIReflectance", "gray16", "", "log:  first file id is:                             73"},
    {"EO1ALIRadiance", "gray16", "", "log:  first file id is:                             73"},
    {"RapidEyeReflectance1", "gray16", "", "log:  first file id is:                             73"},
    {"RapidEyeRadiance1", "gray16", "", "log:  first file id is:                             73"},
    {"LandsatApproximateSurfaceReflectance", "gray8", "", "log:  first file id is:                             73"},
    {"SPOTApproximateSurfaceReflectance", "gray8", "", "log:  first file id is:                             73"},
    {"ASTERApproximateSurfaceReflectance", "gray8", "", "log:  first file id is:                             73"},
    {"EO1ALIApproximateSurfaceReflectance", "gray16", "", "log:  first file id is:                             73"},
    {"HyperionRadiance1", "gray16", "", "", "Hyperion Radiance has no command"},
    {"Landsat71", "gray8", "", "box: Difficulty reading thermal band file.  Setting gain='high' as default"},
    {"Landsat81", "gray16", "", "log:  first file id is:                             73"},
    {"ASTERL1BTIR1", "hdf", "", "box: Apparently not an ASTER L1B HDF format file"},
    {"CalibrateWorldView2Band1", "gray16", "", "log: <tmp>/gray160.tif"},
    {"CalibrateEO1ALIBand1", "gray16", "", "log: <tmp>/gray160.tif"},
    {"DarkAreaTechnique2", "gray8*3", "", "log: File Checksum OK"},
    {"threeBand", "gray8*3", "", "log: File Checksum OK"},
    {"sixBand", "gray8*6", "", "log:  first file id is:                             73"},
    {"sevenBand", "gray8*7", "", "log:  first file id is:                             73"},
    {"EightBand1", "gray8*8", "", "log:  first file id is:                             73"},
    {"HormannDEMMethod", "gray8*2", "", "log:  first file id is:                             73"},
    {"Scale2", "gray8", "", "log:  first file id is:                             73"},
    {"Truncate", "gray8", "", "log:  first file id is:                             73"},
    {"ResizeThreeImages1", "gray8*3", "", "log: File Checksum OK"},
    {"Scale1", "gray8*4", "", "log: File Checksum OK"},
    {"T1", "gray8*4", "", "log: File Checksum OK"},
    {"Scale285to30", "gray8", "", "log:  first file id is:                             73"},
    {"ScaleLandsat1425mto15m", "gray8", "", "log:  first file id is:                             73"},
    {"ScaleLandsatThermalImage", "gray8", "", "log: <tmp>/gray80.tif"},
    {"pixelShift", "gray8", "", "form: imageProcessingInputBox"},
    {"CreateGrayscaleTiles", "gray8", "", "log: <tmp>/gray80.tif"},
    {"CreateColorTiles", "rgb", "", "", "Tiling | Color Image has no command"},
    {"JPEGBMP1", "bmp", "", "form: imageProcessingInputBox"},
    {"GrayscaleImage1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"ColorImage1", "rgb", "", "log: <tmp>/rgb0.tif"},
    {"LinearStretch1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"HistogramStretch1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"HistogramMatch1", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"ComputeSingleHistogram1", "gray8", "", "log: <tmp>/gray80.tif"},
    {"CompareTwoHistograms1", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"ComputePearsonsCorrelationCoefficient1", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"GrayscaleImage2", "gray8", "", "log: <tmp>/gray80.tif"},
    {"ColorImage2", "rgb", "", "log: <tmp>/rgb0.tif"},
    {"ENHG", "gray8*3", "", "form: Form43"},
    {"VI1", "gray8*3", "", "form: Form43"},
    {"NDVI", "gray8*3", "", "form: Form43"},
    {"NDWI", "gray8*3", "", "form: Form43"},
    {"MSI", "gray8*3", "", "form: Form43"},
    {"MSAVI2", "gray8*3", "", "form: Form43"},
    {"NBR1", "gray8*3", "", "form: Form43"},
    {"BandRatio", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"SubtractTwoBands", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"OneBand", "gray8", "", "form: DataEntryForm"},
    {"twoBands", "gray8*2", "", "form: DataEntryForm"},
    {"ThreeBands1", "gray8*3", "", "form: DataEntryForm"},
    {"FourBands1", "gray8*4", "", "form: DataEntryForm"},
    {"BooleanANDTwoBands", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"XYScatterPlot", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"OneIndependentVariable1", "gray8*2", "", "log: <tmp>/gray80.tif"},
    {"TwoIndependentVariables1", "gray8*3", "", "log: <tmp>/gray80.tif"},
    {"ThreeIndependentVariables1", "gray8*4", "", "log: File Checksum OK"},
    {"FourIndependentVariables1", "gray8*5", "", "log: File Checksum OK"},
    {"TasseledCapTransformation1", "gray8*6", "", "log: File Checksum OK"},
    {"RegisterTwoImages1", "gray8*2", "", "log:  first file id is:                             73"},
    {"Rededge", "gray8*2", "", "log:  first file id is:                             73"},
    {"FlipImage2", "gray8", "", "", "Post Process | Flip Image has no command"},
    {"RotateImage180Degrees", "gray8", "", "", "Post Process | Rotate Image 180 Degrees has no command"},
    {"EnterCornerCoordinatesandScale", "gray8", "DisplayOneFile", "window: Form36"},
    {"ImageRotation1", "gray8", "", "", "Georeference | Image Rotation is present but not visible"},
    {"Classify1", "rgb", "DisplayOneColorCompositeImage1", "form: Form26"},
    {"ColorAdjust1", "rgb", "DisplayOneColorCompositeImage1", "window: ColorBalanceForm"},
    {"RedBlueAnaglyph1", "rgb*2", "", "log: <tmp>/rgb0.tif"},
    {"HalfColorRedBlueAnaglyph1", "rgb*2", "", "log: <tmp>/rgb0.tif"},
    {"GrayscaleAnaglyph1", "gray8*2", "", "log:  first file id is:                             73"},
    {"ShadowReduction", "gray8*2", "", "log:  first file id is:                             73"},
    {"Bands345ColorAdjust", "rgb", "", "log: <tmp>/rgb0.tif"},
    {"ComputeColorCoverage", "rgb", "", "log:  first file id is:                             73"},
    {"On1", "none", "", "caption: systemLabel1: Information Message    ON"},
    {"Off1", "none", "", "caption: systemLabel1: Information Message    OFF"},
    {"On2", "none", "", "(a switch: nothing shown)"},
    {"Off2", "none", "", "box: Caution: this sentinal protects against invalid band file entry by checking for identical byte count.  Turning this off increases the risk of an access violation and program crash."},
    {"On3", "gray8", "DisplayOneFile", "(a switch: nothing shown)"},
    {"Off3", "gray8", "DisplayOneFile", "(a switch: nothing shown)"},
    {"ZoomOut", "gray8", "DisplayOneFile", "log: Writing image data to the bitmap display object"},
    {"ZoomIn1", "gray8", "DisplayOneFile,ZoomOut", "log: Writing image data to the bitmap display object"},
    {"SpectralZoom", "gray8*3", "LandsatBandCombination", "box: You must click on an image in order to zoom"},
    {"FlipImageNS1", "gray8", "DisplayOneFile", "log: Writing image data to the bitmap display object"},
    {"RotateImage180Degrees1", "gray8", "DisplayOneFile", "log: Writing image data to the bitmap display object"},
    {"Launch1", "none", "", "shell: https://glovis.usgs.gov/"},
    {"LaunchEarthExplorer1", "none", "", "shell: https://earthexplorer.usgs.gov/"},
    {"LaunchBandCombinations1", "none", "", "shell: https://www.usgs.gov/media/images/common-landsat-band-combinations"},
    {"Manual", "none", "", "shell: <docs>/docs/manual.md"},
    {"NasaOrdinalDateConverter1", "none", "", "shell: https://landweb.modaps.eosdis.nasa.gov/browse/calendar.html"},
    {"LaunchGeoBase1", "none", "", "shell: https://open.canada.ca/en/open-maps"},
    {"Ll1", "none", "", "shell: http://www.landcover.org/"},
    {"LaunchGeoGratis1", "none", "", "shell: https://geogratis.gc.ca/"},
    {"LaunchLPDAAC1", "none", "", "shell: https://e4ftl01.cr.usgs.gov/"},
    {"LaunchMultispecHDFConverter1", "none", "", "shell: https://engineering.purdue.edu/~biehl/MultiSpec/download_win.html"},
    {"LaunchGIMP1", "none", "", "shell: https://www.gimp.org/"},
    {"LaunchNASAEchoReverb1", "none", "", "shell: https://search.earthdata.nasa.gov/"},
    {"LaunchLandsat7DataUsersHandbook1", "none", "", "shell: https://www.usgs.gov/media/files/landsat-7-data-users-handbook"},
    {"LaunchLandsatWebSite1", "none", "", "shell: https://www.usgs.gov/landsat-missions"},
    {"LandsatCoordinatetoPathRowConverter1", "none", "", "shell: https://landsat.usgs.gov/wrs-2-pathrow-latitudelongitude-converter"},
    {"LaunchNasaWorldwindSDK1", "none", "", "shell: https://worldwind.arc.nasa.gov/web/examples/"},
    {"L1", "none", "", "shell: https://speclib.jpl.nasa.gov/"},
    {"LaunchCoordinateConverter1", "none", "", "shell: https://www.ngs.noaa.gov/NCAT/"},
    {"About1", "none", "", "form: aboutBox"},
    {"Source11", "none", "", "shell: https://www.usgs.gov/labs/spectroscopy-lab/science/spectral-library"},
    {"Source21", "none", "", "shell: https://pubs.usgs.gov/ds/1035/"},
    {"USGSSpectroscopyLab1", "none", "", "shell: https://www.usgs.gov/labs/spectroscopy-lab"},
    {"PanSharpening1", "none", "", "shell: <docs>/docs/sample-data.md"},
    {"GapFilling1", "none", "", "shell: <docs>/docs/sample-data.md"},
    {"DisplayOneBandFile1", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"DisplayRGBImage1", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"PanSharpen11", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"PanSharpen21", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"SubsetImages2", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"DownloadLandsatData1", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"LaunchTESSAVIRVideoWebPage1", "none", "", "shell: <docs>/docs/tutorials.md"},
    {"LaunchProductWebSite1", "none", "", "shell: <docs>/README.md"},
};

}  // namespace

// Hands out a view of the static table, in table order and without copying a row. The table lives
// as long as the program, so callers may keep the span or references to its rows.
std::span<const Reach> menuReaches() { return reaches; }

// Finds a row by the exact, case-sensitive name of its item. The reference points into the static
// table, so it stays valid after the call. An item without a row is an error in the test itself
// and throws, with the name in the message, because there is no row that could stand for "not
// found".
const Reach& rowOf(const std::string& item) {
  // The first match wins, so item names have to be unique in the table: a second row for the same
  // item would never be returned here, although menuReaches would still list it.
  for (const Reach& r : reaches)
    if (item == r.item) return r;
  throw std::invalid_argument("no row for " + item);
}

// The names are those of the menu components, not their captions. headerOf does not read this list
// but works headers out from mainMenuRows, so a header added or renamed there has to be changed
// here by hand. The vector is filled during static initialization, so static initializers in other
// source files cannot count on finding it filled.
const std::vector<std::string> menuHeaders = {
    "File1",  "run2",        "Help1",        "Help3",   "DecomposeBundles1", "GapFill1", "SpectralAnalysis1",
    "FFT3",   "PreProcess1", "PostProcess1", "System1", "Display1",          "Help5"};

// The header of the menu bar an item is under, each item's found once.
std::string headerOf(const std::string& item) {
  // The lambda runs once, on the first call, and later calls only look names up. The map is a
  // snapshot of the static menu table: moving items in the live menu during a test does not change
  // the answer.
  static const std::map<std::string, std::string> headers = [] {
    std::map<std::string, std::string> parentOf, found;
    // Keyed by name because the climb below goes from a name to its parent's name. If a name
    // occurred twice in the table, the later row's parent would replace the earlier one.
    for (size_t i = 0; i < mainMenuRowCount; ++i) parentOf[mainMenuRows[i].name] = mainMenuRows[i].parent;
    for (const auto& [name, parent] : parentOf) {
      // The climb starts at the item itself, so a header, whose parent is MainMenu1, is recorded
      // as its own header.
      std::string at = name;
      // Goes up a level at a time until the parent is the menu bar or the name has no row. With A
      // under B and B under MainMenu1, the climb from A moves to B and stops there, so A is filed
      // under B. It relies on the parents forming a tree; a loop among them would keep it going
      // for ever.
      for (auto up = parentOf.find(at); up != parentOf.end() && up->second != "MainMenu1"; up = parentOf.find(at))
        at = up->second;
      // The climb can also stop at a parent that has no row of its own. Such a chain never reached
      // the menu bar, so its items are left out of the map instead of being given a false header.
      if (parentOf.count(at)) found[name] = at;
    }
    return found;
  }();
  const auto found = headers.find(item);
  // An empty string stands for both an unknown item and one whose chain of parents does not lead
  // to MainMenu1. Callers that need a header must check for it.
  return found == headers.end() ? "" : found->second;
}

// Collects the names of the live menu items that pass the test. Candidates come from the static
// menu table, so an item made only at run time is not considered. The result is a set: sorted by
// name and without duplicates, which makes two results easy to compare, but the order of the menu
// is lost.
std::set<std::string> menuItemsWhere(const Harness& h, const std::function<bool(const TMenuItem&)>& test) {
  std::set<std::string> names;
  // A row for which the harness finds no item is skipped before the test is called, so the test
  // can take a reference and need not handle null. The name stored is the one the live item
  // reports, not the one in the row.
  for (size_t i = 0; i < mainMenuRowCount; ++i)
    if (TMenuItem* item = h.menuItem(mainMenuRows[i].name); item && test(*item)) names.insert(item->Name());
  return names;
}

// Tells whether a user could get to the item through the menus. Its own state is not enough: an
// enabled and visible item under a disabled or hidden parent cannot be clicked, so the whole chain
// has to be both enabled and visible.
bool reachable(const Harness& h, const std::string& name) {
  // Begins with the item and follows Parent() until there is none, so a single disabled or hidden
  // level anywhere on the way decides the answer. The flags are read live, so the result holds
  // only until the next command changes the menu.
  for (const TMenuItem* item = h.menuItem(name); item; item = item->Parent())
    if (!item->Enabled() || !item->Visible()) return false;
  return true;
}

// Puts the window back to a starting state between rows. spectralCriteriaForm must already exist,
// since its track bars are set whether or not a session was open.
void closeSession(Harness& h) {
  // Close1 is clicked only when it can be reached. When it is disabled or hidden the click is left
  // out, and the call still resets the bars, so it can be made before the first row as well.
  if (reachable(h, "Close1")) h.click("Close1");
  // File | Close keeps the criteria bars for the next session's analyzer;
  // each row starts from them at 0, as a fresh start shows them.
  for (TTrackBar* bar : spectralCriteriaForm->bandTrackBars) bar->setPosition(0);
}

// Prepares a row but does not click its item; that is left to the caller, who can first set up
// whatever is to record the outcome. The ASSERT macros return from this function only, so a caller
// must check for a fatal failure, for instance with ASSERT_NO_FATAL_FAILURE, before going on to
// the click.
void reachRow(Harness& h, const Reach& r, const std::vector<std::vector<std::string>>& opens,
              const std::function<void()>& afterOpen) {
  // Has to come before any file is opened: closing later would throw away the files this row
  // needs, and leaving it out would let the previous row's session and criteria settings carry
  // over into this one.
  closeSession(h);
  // Each inner list is one use of File | Open with all its files selected together, and the lists
  // are opened in the order given. With no lists, as suits a row whose files are "none", nothing
  // is opened and only the earlier commands are run.
  for (const std::vector<std::string>& files : opens) {
    // Checked again for every list, because opening the one before may have changed the menu. It
    // also makes an unreachable Open command fail on a line of its own, apart from a failure to
    // open the files.
    ASSERT_TRUE(reachable(h, "Open1"));
    ASSERT_TRUE(h.open(files));
    // The callback is optional, and calling an empty std::function would throw. It runs after
    // every list, not once at the end, so it can look at the state between two openings. An ASSERT
    // failing inside it ends the callback but not this loop.
    if (afterOpen) afterOpen();
  }
  // Comes last because the commands work on the files just opened: the jpg1 row, for example,
  // needs DisplayOneFile to run on its gray8 file first. On failure the message shows the whole
  // list of commands, not the one that failed.
  ASSERT_TRUE(takeStepsBefore(h, r.before)) << r.before;
}

// Takes the commands in the order written, which matters where one depends on another: for ZoomIn1
// the list is "DisplayOneFile,ZoomOut", so the image is displayed before it is zoomed out. An
// empty list does nothing and returns true.
bool takeStepsBefore(Harness& h, const std::string& before) {
  for (const std::string& command : splitCommands(before)) {
    // A name may be a check box on the main window or a menu command, and the check box is looked
    // for first. dynamic_cast gives null both when there is no such component and when it is of
    // another type, and either way the name goes to the harness as a click. Clicking a box toggles
    // it, so the result depends on the state it was in. Only a menu click can report failure; the
    // first that does ends the list, and the commands after it are not run.
    if (TCheckBox* box = dynamic_cast<TCheckBox*>(h.main()->FindComponent(command)))
      box->Click();
    else if (!h.click(command))
      return false;
  }
  // Means that every menu click was accepted by the harness. It says nothing about what the
  // commands showed, which is for the caller to check.
  return true;
}
