/*
 * Holds the menu-name lists and the two rule tables that say which commands go on or off as files
 * are opened. The layout table pairs a test on the session's header values with names to disable
 * and to enable; the count table has one row per file count from 1 to 12, each with guide text and
 * both lists. Each table is built on the first call to its function and shared by later calls.
 * Nothing here changes a menu; the rows are only data. Several disable lists are derived from the
 * preceding step's enable list, so an edit to one list can alter two steps.
 */
#include "app/FileOpenTables.h"

#include "app/MainWindow.h"
#include "app/MenuGroups.h"

// These strings must match the menu items' names letter for letter, including odd capitals such as
// "pixelShift", because the compiler checks none of them. "DisplayDT1DEMImage1" is also on the off
// list of the layout rules for particular band counts, so enabling this list after such a rule
// would bring the command back.
const MenuNames openImageFileItems = {
    "HistogramStretch1", "HistogramEqualize1", "CalibrateImage1", "CalibrateEO1ALIBand1",
    "CalibrateWorldView2Band1", "ResizeOneImage1", "ComputeSingleHistogram1", "Scale285to30",
    "JPEGBMP1", "DisplayDT1DEMImage1", "OneBand", "ScaleLandsat1425mto15m",
    "ScaleLandsatThermalImage", "pixelShift", "N2DImageTransform1", "MagnitudeFilter1",
    "AdjustableGaussianLowPassFilter1", "FixedKernelSize51", "VariableKernelSize1", "ColorImage1",
    "GrayscaleImage1", "Bands345ColorAdjust", "ColorImage2", "GrayscaleImage2", "ManualInput2",
    "EuclideanDistance3", "Five16BitBundledGeoTiffFile1", "Manual1", "EuclideanDistance4",
    "SpectralAngle3"};

// "BatchProcess1" and "BatchProcess2" are not part of this list; the seven-file step below turns
// those two off.
const MenuNames openBatchItems = {
    "BatchProcessRGBTrueColorCompositeETM1", "BatchProcessFiveFiles1",
    "BatchProcessPanSharpenFiles1", "BatchProcessFiveFilesAJISANEAlgorithm1"};

// "N8Bitor16Bitto8Bit" stands in both gray lists. When one depth's list replaces the other's, the
// old one has to go off before the new one goes on, or the shared command ends up disabled.
const MenuNames gray16BitItems = {
    "N16Bitto16BitBandFile", "Landsat8TOARadiance1", "Landsat8TOAReflectance1",
    "N8Bitor16Bitto8Bit", "EO1ALIApproximateSurfaceReflectance", "EO1ALIReflectance",
    "EO1ALIRadiance", "Landsat81", "RapidEyeRadiance1", "RapidEyeReflectance1"};

const MenuNames gray8BitItems = {
    "N8Bitor16Bitto8Bit", "ComputeLandsatTOAReflectance", "ComputeLandsatTOARadiance",
    "ComputeSPOTTOARadiance1", "ComputeSPOTTOAReflectance1", "ComputeASTERTOAReflectance1",
    "ComputeASTERTOARadiance1", "LandsatApproximateSurfaceReflectance",
    "SPOTApproximateSurfaceReflectance", "ASTERApproximateSurfaceReflectance", "Landsat71"};

// The two ASTER TOA commands are shared with the 8-bit gray list, and "DisplayOneFile" is one that
// several layout rules turn off, so the order of applying these lists matters here too.
const MenuNames hdfItems = {
    "DisplayOneFile", "ASTERL1BTIR1", "ComputeASTERTOAReflectance1", "ComputeASTERTOARadiance1",
    "Seven16BitBundledHDFFile1", "Manual2", "EuclideanDistance5", "SpectralAngle4"};

namespace {
// In a TIFF header, configuration 2 stores each band in its own plane and 1 interleaves the bands
// pixel by pixel. The BitsPerSample tag carries one value per band, so its count serves as the
// number of bands; the depth itself is the separate field bitsPerSample.
bool planar(const TMainWindow& s, int bands) {
  return s.planarConfiguration == 2 && s.bitsPerSampleCount == bands;
}
bool chunky(const TMainWindow& s, int bands) {
  return s.planarConfiguration == 1 && s.bitsPerSampleCount == bands;
}
// A width of zero or less counts as an image in strips.
bool tiled(const TMainWindow& s) { return s.tileWidth > 0; }
}  // namespace

// The tests can overlap: an interleaved one-band file of 32 bits passes both the one-band row and
// the 32-bit row. The two four-band interleaved rows are exact complements, so a strip file of 16
// bits takes the first and one of 8 bits the second. Five planes match no row. Within a row no
// name is on both lists. The tests are plain function pointers, so a lambda added here cannot
// capture anything.
const std::vector<TiffLayoutRule>& tiffLayoutRules() {
  static const std::vector<TiffLayoutRule> rules = {
      {[](const TMainWindow& s) { return planar(s, 4); },
       {"DisplayOneColorCompositeImage1", "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"DecomposeFourFileGEOEYEBundle1", "DecomposeFourFileDigitalGlobeBundle"}},
      {[](const TMainWindow& s) { return planar(s, 6); },
       {"DecomposeFourFileGEOEYEBundle1", "DisplayOneColorCompositeImage1",
        "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1", "DisplayOneFile"},
       {"DecomposeSixFileLandsatBundle"}},
      {[](const TMainWindow& s) { return planar(s, 8); },
       {"DecomposeFourFileGEOEYEBundle1", "DisplayOneColorCompositeImage1", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"DecomposeEightFileGEOEYEBundle"}},
      {[](const TMainWindow& s) { return chunky(s, 3) && tiled(s); },
       {"DecomposeFourFileGEOEYEBundle1", "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"ThreeFileSPOTTiled1"}},
      {[](const TMainWindow& s) { return chunky(s, 3) && !tiled(s); },
       {"DecomposeFourFileGEOEYEBundle1", "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"DisplayOneColorCompositeImage1", "DecomposeLandsatGEOCOVER", "ComputeColorCoverage"}},
      {[](const TMainWindow& s) { return chunky(s, 1); },
       {"DecomposeFourFileGEOEYEBundle1", "DisplayOneColorCompositeImage1",
        "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1"},
       {"DisplayOneFile"}},
      {[](const TMainWindow& s) { return chunky(s, 4) && (tiled(s) || s.bitsPerSample == 16); },
       {"DisplayOneColorCompositeImage1", "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"DecomposeFourFileGEOEYEBundle1"}},
      {[](const TMainWindow& s) { return chunky(s, 4) && !tiled(s) && s.bitsPerSample != 16; },
       {"DisplayOneColorCompositeImage1", "DecomposeEightFileGEOEYEBundle", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"DecomposeFourFileNAIPData1"}},
      {[](const TMainWindow& s) { return chunky(s, 8); },
       {"DecomposeFourFileGEOEYEBundle1", "DisplayOneColorCompositeImage1", "DisplayDT1DEMImage1",
        "DisplayOneFile"},
       {"DecomposeEightFileGEOEYEBundle", "Saveas16Bit1"}},
      {[](const TMainWindow& s) { return s.planarConfiguration == 1 && s.bitsPerSample == 32; },
       {},
       {"Normal1", "Flipped1"}},
      {[](const TMainWindow& s) { return chunky(s, 5) && s.bitsPerSample == 16; },
       {},
       {"SaveAs8Bit1", "SaveAs16Bit2"}},
  };
  return rules;
}

// The local statics are initialized from top to bottom, so each derived list has to stay below the
// lists it is built from, and the steps below them all.
const std::vector<OpenCountStep>& openCountSteps() {
  static const MenuNames enabled2 = {
      "GapFillETM1", "TwoFiles", "HistogramMatch1", "XIONGAlgorithm", "Close1", "SubtractTwoBands",
      "BandRatio", "ComputeMaximumCommonExtents1", "CompareTwoHistograms1",
      "ComputePearsonsCorrelationCoefficient1", "RedBlueAnaglyph1", "HalfColorRedBlueAnaglyph1",
      "GrayscaleAnaglyph1", "RegisterTwoImages1", "Landsat", "SingleSPOTMultispectralBand1",
      "XYScatterPlot", "twoBands", "OneIndependentVariable1", "TwoFile1", "BooleanANDTwoBands",
      "HormannDEMMethod", "ShadowReduction", "PanSharpenfromRGBComposite1", "Rededge"};
  // The three-band subsets are listed here too; the open enables them only for
  // TIFF bands of a depth they read.
  static const MenuNames enabled3 = {
      "LandsatBandCombination", "SPOTBandCombination", "ASTERBandCombination",
      "NAPPBandCombination", "Close1", "SubsetThreeBands1", "SubsetThreeBands2",
      "ResizeThreeImages1", "computeNDVI", "TwoFileMethod1", "DarkAreaTechnique2", "NDVI", "NDWI",
      "VI1", "ENHG", "MSI", "MSAVI2", "NBR1", "Generate742", "TwoIndependentVariables1",
      "ThreeBands1", "threeBand", "ThreeBandDN2", "FourBand1", "ThreeDNBands1", "ThreeBandDN3",
      "ThreeBandDN1", "ThreeBandLandsat8DN1", "ThreeBandDN4"};
  static const MenuNames enabled4 = {
      "fourFiles", "BroveyTransform", "SubsetFourBands1", "Close1", "ResizeFourImages1",
      "ThreeIndependentVariables1", "FourBands1", "FourBandMethod1", "FourSPOTDNFiles",
      "SPOTManualMethod", "SPOTEuclideanDistance", "FastHSI1", "Four8BitDNFiles1",
      "NAIPManualMethod1", "NAIPEuclideanDistance1", "FourBandDN2", "FourBandDN1",
      "SPOTSpectralAngle1", "NAIPSpectralAngle1", "N16BitFourFile1", "FourSpectralBands1",
      "Four12BitBands1"};
  static const MenuNames enabled5 = {
      "SubsetFiveBands1", "Close1", "FiveFiles1", "ENHG1", "FiveFileMethod1", "AJISANESimple",
      "AJISANEEnhanced", "FourIndependentVariables1", "Five12BitBands2"};
  // Close1 is left out from here until the nine-file list: no step in between turns it off, so it
  // simply stays enabled.
  static const MenuNames enabled6 = {
      "SubsetSixBands1", "TasseledCapTransformation1", "SixDNBands", "SixReflectanceBands",
      "LandsatDNEuclidianDistance", "LandsatManualInput", "ManualInputASTER",
      "EuclidianDistanceASTER", "LandsatReflectanceManual", "LandsatReflectanceEuclidean",
      "sixBand", "SixASTERDNBands", "ThreeEndMembers1", "FourEndMembers1", "FiveEndMembers1",
      "SixBandDN1", "SixBandDN2", "SixBandReflectance1", "SpectralAngleMapper1",
      "SpectralAngleMapper2", "SpectralAngle2", "SixBandLandsat71"};
  // The Landsat commands of "Six/Seven" bands: six files or six and the
  // second thermal band, however many opens brought them.
  static const MenuNames landsatSixOrSeven = {
      "SixDNBands", "SixReflectanceBands", "LandsatManualInput", "LandsatDNEuclidianDistance",
      "SpectralAngleMapper1", "LandsatReflectanceManual", "LandsatReflectanceEuclidean",
      "SpectralAngleMapper2"};
  // A named list is needed because joinMenuNames takes pointers to its parts.
  static const MenuNames sevenBandOnly = {"sevenBand"};
  static const MenuNames enabled7 = joinMenuNames({&sevenBandOnly, &landsatSixOrSeven});
  static const MenuNames enabled8 = {
      "DigitalGlobe16Bit", "WorldView2ManualMethod", "WorldView2EuclidianDistance", "ManualMethod1",
      "EuclideanDistance1", "Eight8BitBands1", "EightBand1", "EightBandLandsat8DN1", "EightBandDN1",
      "ManualInput1", "EuclideanDistance2", "SpectralAngle1", "EightLandsat8Bands2",
      "EightBandLandsat71"};
  static const MenuNames enabled9 = {
      "Close1", "NineDNBandFiles", "EO1ManualMethod", "EO1EuclideanDistance", "NineASTERDNBands",
      "NineASTERManual", "NineASTEREuclidean", "NineBandDN1"};
  static const MenuNames close = {"Close1"};
  // "OneBand" belongs to openImageFileItems and to no step's enable list, so it must be added by
  // hand. The other names here were already turned off one step earlier and are repeated.
  static const MenuNames alsoOff3 = {"OneBand"}, alsoOff4 = {"GapFillETM1"},
                         alsoOff5 = {"SubsetThreeBands1"},
                         alsoOff6 = {"BroveyTransform", "fourFiles", "ResizeFourImages1"};
  // Close1 is in the enable lists for two to five files. Taking it out of the disable lists leaves
  // no name on both sides of steps 3 to 6, so the outcome there does not depend on which side is
  // applied first.
  static const MenuNames without2 = menuNamesWithout(enabled2, close);
  static const MenuNames without3 = menuNamesWithout(enabled3, close);
  static const MenuNames without4 = menuNamesWithout(enabled4, close);
  static const MenuNames without5 = menuNamesWithout(enabled5, close);

  // Rows run in ascending order without a gap, so the row for n files sits at index n - 1. Going
  // from two files to three, for example, turns off the two-file commands and "OneBand" but keeps
  // Close1. Step 7 is written out by hand: it is the six-file list without the Landsat names of
  // landsatSixOrSeven, plus two batch commands, so a new six-file command must be added there as
  // well. Step 9 leaves "EightBand1" on, and step 11 changes no command.
  static const std::vector<OpenCountStep> steps = {
      {1,
       "Enter more bands or select 'Display One File' to display this band only ",
       "  ",
       {"Landsat8EightBands1", "Landsat8EightBands2"},
       {}},
      {2, "Gap fill, Histogram match or enter one or two more bands.", "  ", enabled2,
       oneFileGroup},
      {3, "Enter one more band or process RGB image", "  ", enabled3,
       joinMenuNames({&without2, &alsoOff3})},
      {4, "Pan sharpen, subset four images or enter more bands.", "  ", enabled4,
       joinMenuNames({&without3, &alsoOff4})},
      {5, "Pan sharpen or subset five bands.", "  ", enabled5,
       joinMenuNames({&without4, &alsoOff5})},
      {6, "Spectral Analyze ASTER or enter more bands", " ", enabled6,
       joinMenuNames({&without5, &alsoOff6})},
      {7,
       "Spectral Analyze Landsat+thermal band or enter more bands",
       " ",
       enabled7,
       {"TasseledCapTransformation1", "ManualInputASTER", "EuclidianDistanceASTER", "sixBand",
        "SixASTERDNBands", "ThreeEndMembers1", "FourEndMembers1", "FiveEndMembers1",
        "SubsetSixBands1", "BatchProcess1", "BatchProcess2", "SixBandDN1", "SixBandDN2",
        "SixBandReflectance1", "SpectralAngle2", "SixBandLandsat71"}},
      {8, "Spectral Analyze Worldview2 or enter more bands", " ", enabled8, enabled7},
      {9, "Spectral Analyze EO-1 ALI or enter more bands", " ", enabled9,
       menuNamesWithout(enabled8, {"EightBand1"})},
      {10, "Enter more bands for change analysis", " ", {}, menuNamesWithout(enabled9, close)},
      {11, "Enter more bands for change analysis", " ", {}, {}},
      {12, "Conduct Landsat change analysis", " ", twelveBandGroup, {"Open1"}},
  };
  return steps;
}
