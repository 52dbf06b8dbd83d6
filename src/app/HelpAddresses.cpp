/*
 * Turns the name of a Help menu item into something that can be opened. helpAddress searches a
 * fixed table; a web address is returned unchanged, while a document path is joined to the folder
 * that programDocumentsFolder finds by climbing from the running program. That folder is searched
 * for anew on each such request, and nothing is cached but the table.
 */
#include "app/HelpAddresses.h"

#include <filesystem>
#include <system_error>

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Item names must match the strings the menu handlers pass, letter for letter.
const std::vector<HelpAddress>& helpAddresses() {
  static const std::vector<HelpAddress> table = {
      // Data portals and viewers.
      {"Launch1", "https://glovis.usgs.gov/"},
      {"LaunchEarthExplorer1", "https://earthexplorer.usgs.gov/"},
      {"LaunchGeoBase1", "https://open.canada.ca/en/open-maps"},
      {"Ll1", "http://www.landcover.org/"},
      {"LaunchGeoGratis1", "https://geogratis.gc.ca/"},
      {"LaunchLPDAAC1", "https://e4ftl01.cr.usgs.gov/"},
      {"LaunchNASAEchoReverb1", "https://search.earthdata.nasa.gov/"},
      {"LaunchLandsatWebSite1", "https://www.usgs.gov/landsat-missions"},
      // Reference pages and tools.
      {"LaunchBandCombinations1",
       "https://www.usgs.gov/media/images/common-landsat-band-combinations"},
      {"NasaOrdinalDateConverter1", "https://landweb.modaps.eosdis.nasa.gov/browse/calendar.html"},
      {"LaunchMultispecHDFConverter1",
       "https://engineering.purdue.edu/~biehl/MultiSpec/download_win.html"},
      {"LaunchGIMP1", "https://www.gimp.org/"},
      {"LaunchLandsat7DataUsersHandbook1",
       "https://www.usgs.gov/media/files/landsat-7-data-users-handbook"},
      {"LandsatCoordinatetoPathRowConverter1",
       "https://landsat.usgs.gov/wrs-2-pathrow-latitudelongitude-converter"},
      {"LaunchNasaWorldwindSDK1", "https://worldwind.arc.nasa.gov/web/examples/"},
      {"LaunchCoordinateConverter1", "https://www.ngs.noaa.gov/NCAT/"},
      // Spectral libraries.
      {"Source11", "https://www.usgs.gov/labs/spectroscopy-lab/science/spectral-library"},
      {"Source21", "https://pubs.usgs.gov/ds/1035/"},
      {"USGSSpectroscopyLab1", "https://www.usgs.gov/labs/spectroscopy-lab"},
      {"L1", "https://speclib.jpl.nasa.gov/"},
      // The program's own pages.
      {"LaunchProductWebSite1", "README.md"},
      {"Manual", "docs/manual.md"},
      {"PanSharpening1", "docs/sample-data.md"},
      {"GapFilling1", "docs/sample-data.md"},
      {"LaunchTESSAVIRVideoWebPage1", "docs/tutorials.md"},
      {"DisplayOneBandFile1", "docs/tutorials.md"},
      {"DisplayRGBImage1", "docs/tutorials.md"},
      {"PanSharpen11", "docs/tutorials.md"},
      {"PanSharpen21", "docs/tutorials.md"},
      {"SubsetImages2", "docs/tutorials.md"},
      {"DownloadLandsatData1", "docs/tutorials.md"},
  };
  return table;
}

namespace {
// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool isWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}
}  // namespace

// Installed, the pages are in share/doc/tessavir beside bin/; the build folder
// holds a copy at the same place, above the program and the test programs.
std::string programDocumentsFolder() {
  namespace fs = std::filesystem;
  // The overloads taking an error code keep a missing or unreadable path from throwing.
  std::error_code error;
  // On Linux this link names the running executable, so the pages are found whatever the working
  // directory.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const fs::path programFolder = error ? fs::current_path(error) : program.parent_path();
  const fs::path pages = fs::path("share") / "doc" / "tessavir";
  // From /opt/x/bin it tries /opt/x/bin/share/doc/tessavir, then /opt/x/share/doc/tessavir, and so
  // on upwards.
  for (fs::path folder = programFolder; !folder.empty(); folder = folder.parent_path()) {
    const fs::path candidate = folder / pages;
    // Both must exist, so a folder with just part of the pages is passed over.
    if (fs::exists(candidate / "README.md", error) && fs::is_directory(candidate / "docs", error))
      return candidate.string();
    // The root is its own parent; without this the loop would never end.
    if (folder == folder.root_path()) break;
  }
  // Nothing found: the installed place is named anyway, so the caller's message can say where the
  // page was expected.
  return (programFolder.parent_path() / pages).string();
}

std::string helpAddress(const std::string& item) {
  for (const HelpAddress& entry : helpAddresses()) {
    if (item != entry.item) continue;
    if (isWebAddress(entry.address)) return entry.address;
    return programDocumentsFolder() + "/" + entry.address;
  }
  return "";
}
