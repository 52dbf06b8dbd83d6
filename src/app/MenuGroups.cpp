/*
 * Keeps lists of menu item names, grouped by how many band files the commands work on, and turns a
 * whole group off with one call. disableBandMenus picks the method from a file count, and that
 * method hands its list to setMenuItemsEnabled with false. The one-file and one-band groups are
 * joined from shorter shared lists, while the others are written out in full. Groups overlap, so
 * turning one off can also turn off a command that another group lists.
 */
#include "app/MenuGroups.h"

#include "app/MainWindow.h"

// Goes into both oneFileGroup and oneBandGroup, so a name added here changes both. It stands
// outside the unnamed namespace, unlike the three lists below. The names are plain strings, so the
// compiler cannot check their spelling against the menu.
const MenuNames spectralLibraryItems = {
    "LandsatSixBand", "LandsatSevenBand", "ASTERSixSWIRBands", "ASTERNineVNIRplusSWIRBands",
    "SPOTFourBands", "EO1ALINineBands", "WorldView2NineBands", "LandsatETMSevenBands1",
    "LandsatETMSixBands1", "ASTERSixSWIRBands1", "ASTERNineVNIRPlusSWIRBands1", "SPOTFourBands1",
    "EO1ALINineBands1", "WorldView2EightBands1"};

namespace {
// The single-file commands common to the open step's one-file group and the
// one-band group.
const MenuNames singleFileCommands = {
    "DisplayOneFile", "DisplayOneColorCompositeImage1", "HistogramStretch1", "HistogramEqualize1",
    "DisplayDT1DEMImage1", "DecomposeFourFileGEOEYEBundle1", "DecomposeEightFileGEOEYEBundle",
    "ResizeOneImage1", "CalibrateEO1ALIBand1", "CalibrateWorldView2Band1", "N8Bitor16Bitto8Bit",
    "N16Bitto16BitBandFile", "ComputeSingleHistogram1", "Scale285to30", "JPEGBMP1",
    "CreateGrayscaleTiles", "CreateColorTiles", "ComputeLandsatTOAReflectance",
    "ComputeLandsatTOARadiance", "DecomposeLandsatGEOCOVER", "OneBand", "ComputeSPOTTOARadiance1",
    "ComputeSPOTTOAReflectance1", "ComputeASTERTOAReflectance1", "ComputeASTERTOARadiance1",
    "DecomposeSixFileLandsatBundle", "ScaleLandsat1425mto15m",
    "DecomposeFourFileDigitalGlobeBundle", "ScaleLandsatThermalImage", "pixelShift",
    "LandsatApproximateSurfaceReflectance", "SPOTApproximateSurfaceReflectance",
    "ASTERApproximateSurfaceReflectance", "EO1ALIApproximateSurfaceReflectance",
    "EO1ALIReflectance", "EO1ALIRadiance", "N2DImageTransform1", "MagnitudeFilter1",
    "AdjustableGaussianLowPassFilter1", "FixedKernelSize51", "VariableKernelSize1",
    "DecomposeFourFileNAIPData1", "ThreeFileSPOTTiled1", "ColorImage2", "GrayscaleImage2",
    "ColorImage1", "GrayscaleImage1", "DisplayGeoTiffI16ElevationImage", "Bands345ColorAdjust",
    "Landsat8TOARadiance1", "Landsat8TOAReflectance1", "Landsat71", "Landsat81", "ManualInput2",
    "EuclideanDistance3", "Five16BitBundledGeoTiffFile1", "Manual1", "EuclideanDistance4",
    "SpectralAngle3", "Seven16BitBundledHDFFile1", "Manual2", "EuclideanDistance5",
    "SpectralAngle4", "RapidEyeRadiance1", "RapidEyeReflectance1", "HyperionRadiance1",
    "ComputeColorCoverage", "Landsat8EightBands1", "Landsat8EightBands2"};
// Joined into oneFileGroup only, so disableOneBandMenus leaves these two items as they are.
const MenuNames floatDisplayItems = {"Normal1", "Flipped1"};
// Joined into oneBandGroup only. Open1 is here and not in singleFileCommands, so a caller that
// switches oneFileGroup does not touch it, while disableOneBandMenus turns it off.
const MenuNames oneBandOnlyItems = {"Open1", "ASTERL1BTIR1", "SaveAs8Bit1", "SaveAs16Bit2"};
}  // namespace

// The joined lists are passed by address and read while this constant is being initialised.
// Namespace-scope objects in one source file are initialised in the order they are defined, so all
// three lists must stay above this line.
const MenuNames oneFileGroup =
    joinMenuNames({&singleFileCommands, &spectralLibraryItems, &floatDisplayItems});
// Differs from oneFileGroup only in its last part: oneBandOnlyItems takes the place of
// floatDisplayItems. The same rule of order holds for its three lists.
const MenuNames oneBandGroup =
    joinMenuNames({&singleFileCommands, &spectralLibraryItems, &oneBandOnlyItems});

// OneBand is also in singleFileCommands, so it goes off with either the one-band or the two-band
// group. Open1 is shared more widely still, by the groups from one to eight bands.
const MenuNames twoBandGroup = {
    "TwoFiles", "GapFillETM1", "HistogramMatch1", "SubtractTwoBands", "BandRatio", "XIONGAlgorithm",
    "ComputeMaximumCommonExtents1", "CompareTwoHistograms1",
    "ComputePearsonsCorrelationCoefficient1", "RedBlueAnaglyph1", "HalfColorRedBlueAnaglyph1",
    "GrayscaleAnaglyph1", "Open1", "RegisterTwoImages1", "Landsat", "SingleSPOTMultispectralBand1",
    "XYScatterPlot", "twoBands", "OneBand", "OneIndependentVariable1", "TwoFile1",
    "FourBandMethod1", "BooleanANDTwoBands", "HormannDEMMethod", "ShadowReduction",
    "PanSharpenfromRGBComposite1"};

// AJISANESimple is also in fiveBandGroup, so turning off either group disables it.
const MenuNames threeBandGroup = {
    "LandsatBandCombination", "SPOTBandCombination", "computeNDVI", "ASTERBandCombination",
    "NAPPBandCombination", "SubsetThreeBands1", "SubsetThreeBands2", "ResizeThreeImages1",
    "TwoFileMethod1", "DarkAreaTechnique2", "AJISANESimple", "NDVI", "NDWI", "VI1", "ENHG", "MSI",
    "MSAVI2", "NBR1", "Open1", "Generate742", "TwoIndependentVariables1", "ThreeBands1",
    "threeBand", "ThreeBandDN2", "FourBand1", "ThreeDNBands1", "ThreeBandDN3", "ThreeBandDN1",
    "ThreeBandLandsat8DN1", "ThreeBandDN4"};

const MenuNames fourBandGroup = {
    "SubsetFourBands1", "fourFiles", "ResizeFourImages1", "BroveyTransform", "Open1",
    "ThreeIndependentVariables1", "FourBands1", "FourSPOTDNFiles", "SPOTManualMethod",
    "SPOTEuclideanDistance", "FastHSI1", "Four8BitDNFiles1", "NAIPManualMethod1",
    "NAIPEuclideanDistance1", "FourBandDN2", "FourBandDN1", "SPOTSpectralAngle1",
    "NAIPSpectralAngle1", "N16BitFourFile1", "Four12BitBands1", "FourSpectralBands1"};

// Five12BitBands2 is left out on purpose, because disableFiveBandMenus switches it on.
const MenuNames fiveBandGroup = {
    "FiveFiles1", "ENHG1", "SubsetFiveBands1", "FiveFileMethod1", "AJISANESimple",
    "AJISANEEnhanced", "Open1", "FourIndependentVariables1"};

const MenuNames sixBandGroup = {
    "SubsetSixBands1", "SixDNBands", "SixReflectanceBands", "LandsatDNEuclidianDistance", "Open1",
    "LandsatManualInput", "ManualInputASTER", "EuclidianDistanceASTER", "LandsatReflectanceManual",
    "LandsatReflectanceEuclidean", "sixBand", "SixASTERDNBands", "ThreeEndMembers1",
    "FourEndMembers1", "FiveEndMembers1", "SixBandDN1", "SixBandDN2", "SixBandReflectance1",
    "SpectralAngleMapper1", "SpectralAngleMapper2", "SpectralAngle2", "SixBandLandsat71"};

const MenuNames sevenBandGroup = {"Open1", "TasseledCapTransformation1", "sevenBand"};

const MenuNames eightBandGroup = {
    "Open1", "DigitalGlobe16Bit", "WorldView2ManualMethod", "WorldView2EuclidianDistance",
    "ManualMethod1", "EuclideanDistance1", "Eight8BitBands1", "EightBandLandsat8DN1",
    "EightBandDN1", "ManualInput1", "EuclideanDistance2", "SpectralAngle1", "EightLandsat8Bands2",
    "EightBandLandsat71"};

// The nine- and twelve-band groups leave File | Open as it is.
const MenuNames nineBandGroup = {
    "NineDNBandFiles", "EO1ManualMethod", "EO1EuclideanDistance", "NineASTERDNBands",
    "NineASTERManual", "NineASTEREuclidean", "NineBandDN1"};

const MenuNames twelveBandGroup = {"N12FileEuclideanDistance1", "N12FileEuclideanDistance16bit1"};

// Does more than switch menu items: it also hides the reverseBandOrder control, which the methods
// for the other groups leave alone.
void TMainWindow::disableOneBandMenus() {
  setMenuItemsEnabled(this, oneBandGroup, false);
  reverseBandOrder->Hide();
}

void TMainWindow::disableTwoBandMenus() { setMenuItemsEnabled(this, twoBandGroup, false); }
void TMainWindow::disableThreeBandMenus() { setMenuItemsEnabled(this, threeBandGroup, false); }
void TMainWindow::disableFourBandMenus() { setMenuItemsEnabled(this, fourBandGroup, false); }

// The Red Edge five-band methods end with this group; their submenu stays
// open so another method can run on the same files.
void TMainWindow::disableFiveBandMenus() {
  setMenuItemsEnabled(this, fiveBandGroup, false);
  // The name is not in fiveBandGroup, so the call above does not touch it. This call turns the
  // item on even if it was off before.
  setMenuItemsEnabled(this, {"Five12BitBands2"}, true);
}

// Turns off the group for the given number of files. Counts with no group, such as 0, 10, 11 or a
// negative number, change nothing and raise no error.
void TMainWindow::disableBandMenus(int files) {
  // The index is the file count itself, so the order of the entries matters and the null entry
  // fills index 0. With files = 5, groups[5] is disableFiveBandMenus, which also enables
  // Five12BitBands2. A new entry at the end needs the upper bound of 9 below raised with it.
  static void (TMainWindow::*const groups[])() = {
      nullptr,
      &TMainWindow::disableOneBandMenus,
      &TMainWindow::disableTwoBandMenus,
      &TMainWindow::disableThreeBandMenus,
      &TMainWindow::disableFourBandMenus,
      &TMainWindow::disableFiveBandMenus,
      &TMainWindow::disableSixBandMenus,
      &TMainWindow::disableSevenBandMenus,
      &TMainWindow::disableEightBandMenus,
      &TMainWindow::disableNineBandMenus,
  };
  // Twelve is handled apart because the table ends at index 9. The range test below keeps the null
  // entry from being called and the index inside the table.
  if (files == 12) {
    disableTwelveBandMenus();
  } else if (files >= 1 && files <= 9) {
    (this->*groups[files])();
  }
}

// This method and the four below switch only their own list, with no extra step as in the one-band
// and five-band methods.
void TMainWindow::disableSixBandMenus() { setMenuItemsEnabled(this, sixBandGroup, false); }
void TMainWindow::disableSevenBandMenus() { setMenuItemsEnabled(this, sevenBandGroup, false); }
void TMainWindow::disableEightBandMenus() { setMenuItemsEnabled(this, eightBandGroup, false); }
void TMainWindow::disableNineBandMenus() { setMenuItemsEnabled(this, nineBandGroup, false); }
void TMainWindow::disableTwelveBandMenus() { setMenuItemsEnabled(this, twelveBandGroup, false); }
