// The Help menu's web launches, the About box and File | Exit.
#include <filesystem>
#include <system_error>

#include "app/AboutBox.h"
#include "app/ExitForm.h"
#include "app/HelpAddresses.h"
#include "app/MainWindow.h"
#include "batch/BatchForm.h"
#include "platform/SystemHooks.h"

// One of the program's own pages that is not there, or a page no program
// could be started to show (no browser), is reported. A page the browser
// cannot reach (no network) is the browser's to report.
void TMainWindow::launchHelpAddress(const std::string& item) {
  const std::string address = helpAddress(item);
  std::error_code error;
  if (address.starts_with("/") && !std::filesystem::is_regular_file(address, error)) {
    Refuse("The page " + address + " cannot be opened: it is not where the program expects its pages.");
    return;
  }
  if (!shellOpen(address))
    Refuse("The page " + address +
           " cannot be opened: no program to show it could be started on this computer.");
}

void TMainWindow::Launch1Click(TObject*) { launchHelpAddress("Launch1"); }
void TMainWindow::LaunchEarthExplorer1Click(TObject*) { launchHelpAddress("LaunchEarthExplorer1"); }
void TMainWindow::LaunchBandCombinations1Click(TObject*) {
  launchHelpAddress("LaunchBandCombinations1");
}
void TMainWindow::ManualClick(TObject*) { launchHelpAddress("Manual"); }
void TMainWindow::NasaOrdinalDateConverter1Click(TObject*) {
  launchHelpAddress("NasaOrdinalDateConverter1");
}
void TMainWindow::LaunchProductWebSite1Click(TObject*) {
  launchHelpAddress("LaunchProductWebSite1");
}
void TMainWindow::LaunchGeoBase1Click(TObject*) { launchHelpAddress("LaunchGeoBase1"); }
void TMainWindow::Ll1Click(TObject*) { launchHelpAddress("Ll1"); }
void TMainWindow::LaunchGeoGratis1Click(TObject*) { launchHelpAddress("LaunchGeoGratis1"); }
void TMainWindow::LaunchLPDAAC1Click(TObject*) { launchHelpAddress("LaunchLPDAAC1"); }
void TMainWindow::LaunchMultispecHDFConverter1Click(TObject*) {
  launchHelpAddress("LaunchMultispecHDFConverter1");
}
void TMainWindow::LaunchGIMP1Click(TObject*) { launchHelpAddress("LaunchGIMP1"); }
void TMainWindow::LaunchNASAEchoReverb1Click(TObject*) {
  launchHelpAddress("LaunchNASAEchoReverb1");
}
void TMainWindow::LaunchLandsat7DataUsersHandbook1Click(TObject*) {
  launchHelpAddress("LaunchLandsat7DataUsersHandbook1");
}
void TMainWindow::LaunchLandsatWebSite1Click(TObject*) {
  launchHelpAddress("LaunchLandsatWebSite1");
}
void TMainWindow::LandsatCoordinatetoPathRowConverter1Click(TObject*) {
  launchHelpAddress("LandsatCoordinatetoPathRowConverter1");
}
void TMainWindow::LaunchNasaWorldwindSDK1Click(TObject*) {
  launchHelpAddress("LaunchNasaWorldwindSDK1");
}
void TMainWindow::Source11Click(TObject*) { launchHelpAddress("Source11"); }
void TMainWindow::Source21Click(TObject*) { launchHelpAddress("Source21"); }
void TMainWindow::USGSSpectroscopyLab1Click(TObject*) { launchHelpAddress("USGSSpectroscopyLab1"); }
void TMainWindow::L1Click(TObject*) { launchHelpAddress("L1"); }
void TMainWindow::LaunchCoordinateConverter1Click(TObject*) {
  launchHelpAddress("LaunchCoordinateConverter1");
}
void TMainWindow::PanSharpening1Click(TObject*) { launchHelpAddress("PanSharpening1"); }
void TMainWindow::GapFilling1Click(TObject*) { launchHelpAddress("GapFilling1"); }
void TMainWindow::DisplayOneBandFile1Click(TObject*) { launchHelpAddress("DisplayOneBandFile1"); }
void TMainWindow::DisplayRGBImage1Click(TObject*) { launchHelpAddress("DisplayRGBImage1"); }
void TMainWindow::PanSharpen11Click(TObject*) { launchHelpAddress("PanSharpen11"); }
void TMainWindow::PanSharpen21Click(TObject*) { launchHelpAddress("PanSharpen21"); }
void TMainWindow::SubsetImages2Click(TObject*) { launchHelpAddress("SubsetImages2"); }
void TMainWindow::DownloadLandsatData1Click(TObject*) { launchHelpAddress("DownloadLandsatData1"); }
void TMainWindow::LaunchTESSAVIRVideoWebPage1Click(TObject*) {
  launchHelpAddress("LaunchTESSAVIRVideoWebPage1");
}

void TMainWindow::About1Click(TObject*) { aboutBox->ShowModal(); }

// Only asks; the confirmation window's "Yes" ends the program.
void TMainWindow::Exit1Click(TObject*) {
  if (Application->commandRunning())
    askToQuitDuringCommand();
  else
    Form42->Show();
}

// While a command runs, File | Exit and the main window's close box ask in
// the confirmation window shown modally, as the readers that cannot go on
// do: "Yes" ends the program there and then, the command with it; closing
// the window lets the command go on.
void TMainWindow::askToQuitDuringCommand() {
  if (Form42->isModal()) return;
  // Shown again, so that it comes up modal.
  Form42->Hide();
  Form42->ShowModal();
}

// The main window closed while a command runs. The batch form waiting for
// the person between its runs holds no work under way: the program ends as
// it does between commands. Else the person is asked first.
void TMainWindow::closedDuringCommand() {
  if (Form11->waitsForThePerson())
    Application->Terminate();
  else
    askToQuitDuringCommand();
}

// Going back to the File menu withdraws the exit question.
void TMainWindow::File1Click(TObject*) { Form42->Hide(); }
