// Which member function each main-menu item runs. A feature adds one row
// for each of its commands; items without a row exist and do nothing.
#include <stdexcept>

#include "app/MainWindow.h"

// One row of the table below: an item name paired with the method to run. The two halves are
// checked at different times. The compiler rejects a method that does not exist or has another
// signature, while a misspelt item name compiles and is found only when bindMenuHandlers looks it
// up.
struct MenuHandler {
  // The text handed to findMenuItem, so it must be the item's name and not its caption. The rows
  // use string literals, which live as long as the program, so the bare pointer needs no owner.
  const char* item;
  // A pointer to member holds no object: it says which method to run but not on which window, so
  // bindMenuHandlers supplies this when it builds the click callback. Only methods of TMainWindow
  // that take a TObject* and return nothing fit here.
  void (TMainWindow::*handler)(TObject*);
};

// The order of the rows has no effect on the menu, since each row is looked up by name. Keep one
// row per item: with two rows for the same item the later one would replace the earlier one's
// OnClick without an error. Most methods are named after the item plus Click, but the pairing is
// what the row says: ThreeBandDN3 runs ThreeBandDN13Click and FourBandDN1 runs FourBandDN31Click,
// so look here before renaming or searching for a handler. The table stands outside the class, so
// the methods it names must be public.
static const MenuHandler menuHandlers[] = {
    {"On1", &TMainWindow::On1Click},
    {"Off1", &TMainWindow::Off1Click},
    {"On2", &TMainWindow::On2Click},
    {"Off2", &TMainWindow::Off2Click},
    {"File1", &TMainWindow::File1Click},
    {"Open1", &TMainWindow::Open1Click},
    {"Close1", &TMainWindow::Close1Click},
    {"CloseRGBComparisonFormandReset1", &TMainWindow::CloseRGBComparisonFormandReset1Click},
    {"Exit1", &TMainWindow::Exit1Click},
    {"About1", &TMainWindow::About1Click},
    {"Launch1", &TMainWindow::Launch1Click},
    {"LaunchEarthExplorer1", &TMainWindow::LaunchEarthExplorer1Click},
    {"LaunchBandCombinations1", &TMainWindow::LaunchBandCombinations1Click},
    {"Manual", &TMainWindow::ManualClick},
    {"NasaOrdinalDateConverter1", &TMainWindow::NasaOrdinalDateConverter1Click},
    {"LaunchProductWebSite1", &TMainWindow::LaunchProductWebSite1Click},
    {"LaunchGeoBase1", &TMainWindow::LaunchGeoBase1Click},
    {"Ll1", &TMainWindow::Ll1Click},
    {"LaunchGeoGratis1", &TMainWindow::LaunchGeoGratis1Click},
    {"LaunchLPDAAC1", &TMainWindow::LaunchLPDAAC1Click},
    {"LaunchMultispecHDFConverter1", &TMainWindow::LaunchMultispecHDFConverter1Click},
    {"LaunchGIMP1", &TMainWindow::LaunchGIMP1Click},
    {"LaunchNASAEchoReverb1", &TMainWindow::LaunchNASAEchoReverb1Click},
    {"LaunchLandsat7DataUsersHandbook1", &TMainWindow::LaunchLandsat7DataUsersHandbook1Click},
    {"LaunchLandsatWebSite1", &TMainWindow::LaunchLandsatWebSite1Click},
    {"LandsatCoordinatetoPathRowConverter1",
     &TMainWindow::LandsatCoordinatetoPathRowConverter1Click},
    {"LaunchNasaWorldwindSDK1", &TMainWindow::LaunchNasaWorldwindSDK1Click},
    {"Source11", &TMainWindow::Source11Click},
    {"Source21", &TMainWindow::Source21Click},
    {"USGSSpectroscopyLab1", &TMainWindow::USGSSpectroscopyLab1Click},
    {"L1", &TMainWindow::L1Click},
    {"LaunchCoordinateConverter1", &TMainWindow::LaunchCoordinateConverter1Click},
    {"PanSharpening1", &TMainWindow::PanSharpening1Click},
    {"GapFilling1", &TMainWindow::GapFilling1Click},
    {"DisplayOneBandFile1", &TMainWindow::DisplayOneBandFile1Click},
    {"DisplayRGBImage1", &TMainWindow::DisplayRGBImage1Click},
    {"DisplayOneFile", &TMainWindow::DisplayOneFileClick},
    {"DisplayOneColorCompositeImage1", &TMainWindow::DisplayOneColorCompositeImage1Click},
    {"ComputeColorCoverage", &TMainWindow::ComputeColorCoverageClick},
    {"ColorAdjust1", &TMainWindow::ColorAdjust1Click},
    {"PanSharpen11", &TMainWindow::PanSharpen11Click},
    {"PanSharpen21", &TMainWindow::PanSharpen21Click},
    {"SubsetImages2", &TMainWindow::SubsetImages2Click},
    {"DownloadLandsatData1", &TMainWindow::DownloadLandsatData1Click},
    {"LaunchTESSAVIRVideoWebPage1", &TMainWindow::LaunchTESSAVIRVideoWebPage1Click},
    {"jpg1", &TMainWindow::jpg1Click},
    {"bmp3", &TMainWindow::bmp3Click},
    {"png2", &TMainWindow::png2Click},
    {"GeoTiff1", &TMainWindow::GeoTiff1Click},
    {"Savefp32", &TMainWindow::Savefp32Click},
    {"jpg2", &TMainWindow::jpg2Click},
    {"bmp1", &TMainWindow::bmp1Click},
    {"png1", &TMainWindow::png1Click},
    {"GeoTiff2", &TMainWindow::GeoTiff2Click},
    // Radiometric corrections and surface temperatures
    {"ComputeLandsatTOAReflectance", &TMainWindow::ComputeLandsatTOAReflectanceClick},
    {"ComputeLandsatTOARadiance", &TMainWindow::ComputeLandsatTOARadianceClick},
    {"Landsat8TOAReflectance1", &TMainWindow::Landsat8TOAReflectance1Click},
    {"Landsat8TOARadiance1", &TMainWindow::Landsat8TOARadiance1Click},
    {"ComputeSPOTTOAReflectance1", &TMainWindow::ComputeSPOTTOAReflectance1Click},
    {"ComputeSPOTTOARadiance1", &TMainWindow::ComputeSPOTTOARadiance1Click},
    {"ComputeASTERTOAReflectance1", &TMainWindow::ComputeASTERTOAReflectance1Click},
    {"ComputeASTERTOARadiance1", &TMainWindow::ComputeASTERTOARadiance1Click},
    {"EO1ALIReflectance", &TMainWindow::EO1ALIReflectanceClick},
    {"EO1ALIRadiance", &TMainWindow::EO1ALIRadianceClick},
    {"Landsat71", &TMainWindow::Landsat71Click},
    {"Landsat81", &TMainWindow::Landsat81Click},
    {"ASTERL1BTIR1", &TMainWindow::ASTERL1BTIR1Click},
    {"RapidEyeReflectance1", &TMainWindow::RapidEyeReflectance1Click},
    {"RapidEyeRadiance1", &TMainWindow::RapidEyeRadiance1Click},
    {"CalibrateWorldView2Band1", &TMainWindow::CalibrateWorldView2Band1Click},
    {"CalibrateEO1ALIBand1", &TMainWindow::CalibrateEO1ALIBand1Click},
    // Unsupervised classification
    {"ThreeBandDN2", &TMainWindow::ThreeBandDN2Click},
    {"SixBandDN1", &TMainWindow::SixBandDN1Click},
    {"EightBandLandsat71", &TMainWindow::EightBandLandsat71Click},
    {"SixBandReflectance1", &TMainWindow::SixBandReflectance1Click},
    {"ThreeBandLandsat8DN1", &TMainWindow::ThreeBandLandsat8DN1Click},
    {"EightBandLandsat8DN1", &TMainWindow::EightBandLandsat8DN1Click},
    {"FourBand1", &TMainWindow::FourBand1Click},
    {"FourBandDN2", &TMainWindow::FourBandDN2Click},
    {"ThreeDNBands1", &TMainWindow::ThreeDNBands1Click},
    {"SixBandDN2", &TMainWindow::SixBandDN2Click},
    {"ThreeBandDN1", &TMainWindow::ThreeBandDN1Click},
    {"EightBandDN1", &TMainWindow::EightBandDN1Click},
    {"ThreeBandDN4", &TMainWindow::ThreeBandDN4Click},
    {"NineBandDN1", &TMainWindow::NineBandDN1Click},
    {"ThreeBandDN3", &TMainWindow::ThreeBandDN13Click},
    {"FourBandDN1", &TMainWindow::FourBandDN31Click},
    {"SixBandLandsat71", &TMainWindow::SixBandLandsat71Click},
    {"Classify1", &TMainWindow::Classify1Click},
    {"N2DImageTransform1", &TMainWindow::N2DImageTransform1Click},
    {"MagnitudeFilter1", &TMainWindow::MagnitudeFilter1Click},
    {"AdjustableGaussianLowPassFilter1", &TMainWindow::AdjustableGaussianLowPassFilter1Click},
    {"FixedKernelSize51", &TMainWindow::FixedKernelSize51Click},
    {"VariableKernelSize1", &TMainWindow::VariableKernelSize1Click},
    {"Test1", &TMainWindow::Test1Click},
    // Sensor products: the SRTM index save and the spectrum-to-criteria items.
    {"SRTMDTED1File1", &TMainWindow::SRTMDTED1File1Click},
    // Decompose Bundles
    {"ThreeFileSPOTTiled1", &TMainWindow::ThreeFileSPOTTiled1Click},
    {"DecomposeFourFileGEOEYEBundle1", &TMainWindow::DecomposeFourFileGEOEYEBundle1Click},
    {"DecomposeFourFileNAIPData1", &TMainWindow::DecomposeFourFileNAIPData1Click},
    {"DecomposeSixFileLandsatBundle", &TMainWindow::DecomposeSixFileLandsatBundleClick},
    {"DecomposeFourFileDigitalGlobeBundle", &TMainWindow::DecomposeFourFileDigitalGlobeBundleClick},
    {"Saveas8Bit2", &TMainWindow::Saveas8Bit2Click},
    {"Saveas16Bit1", &TMainWindow::Saveas16Bit1Click},
    {"SaveAs8Bit1", &TMainWindow::SaveAs8Bit1Click},
    {"SaveAs16Bit2", &TMainWindow::SaveAs16Bit2Click},
    {"DecomposeLandsatGEOCOVER", &TMainWindow::DecomposeLandsatGEOCOVERClick},
    // Tiling
    {"CreateGrayscaleTiles", &TMainWindow::CreateGrayscaleTilesClick},
};

// Walks the table once and gives the item of each row its click callback. The menu items must
// exist before this runs, because they are looked up here and not at the click. Calling it again
// would assign the same callbacks anew and do no harm.
void TMainWindow::bindMenuHandlers() {
  // The row is taken by reference, as nothing in it changes; what the callback needs later is
  // copied out of it below.
  for (const MenuHandler& entry : menuHandlers) {
    // For the row On1 this finds the item named On1, and the assignment below makes a click on it
    // call On1Click.
    TMenuItem* item = findMenuItem(entry.item);
    // A row without its item is a mistake in the table or in the menu, so it stops the binding
    // with the name in the message instead of leaving a command that silently does nothing. Rows
    // before the bad one are already bound by then, and those after it are not.
    if (!item) throw std::logic_error(std::string("No menu item named ") + entry.item);
    // The method pointer is copied into the callback under the name handler, so the callback does
    // not depend on the loop's entry. The window is captured as a plain pointer and must therefore
    // outlive any click on the item. The sender is passed on unchanged, so a handler can tell
    // which item called it.
    item->OnClick = [this, handler = entry.handler](TObject* sender) { (this->*handler)(sender); };
  }
}
