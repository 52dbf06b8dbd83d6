// The SRTM DTED ASCII index file: a header naming the cell's south-west
// corner and its posting distances there, then one line per post.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "formats/dted/IODataManager.h"
#include "session/Feedback.h"
#include "writers/OutputFile.h"

namespace {

constexpr double pi = 3.141592653589793;

// Gets the length of one degree in kilometres from cosine series in the latitude, then divides by
// the n - 1 intervals between n postings, so n must be above 1. At latitude 0 with n = 1201 the
// latitude spacing is 110.56724 / 1200 x 1000, about 92.14 m, and the longitude spacing about
// 92.77 m. The cosines give a southern latitude the same spacings as its northern counterpart.
void writeHeader(std::ostream& out, double latitude, double longitude, int n) {
  const double phi = latitude * pi / 180;
  const double latitudeDegreeKm = 111.13209 - 0.56605 * std::cos(2 * phi) + 0.0012 * std::cos(4 * phi);
  const double longitudeDegreeKm =
      111.41513 * std::cos(phi) - 0.09455 * std::cos(3 * phi) + 0.00012 * std::cos(5 * phi);
  out << "ASCII Data File for SRTM DTED1 Format 1-Degree Quadrangle\n"
      << "SW Corner Coordinates: " << latitude << " degrees Latitude " << longitude
      << " degrees Longitude\n"
      << "Horizontal Datum: World Geodetic System (WGS 84)\n"
      << "Vertical Datum: MSL\n"
      << "Distance Between Latitude Postings (m) at SW corner is: "
      << latitudeDegreeKm / (n - 1) * 1000 << "\n"
      << "Distance Between Longitude Postings (m) at SW corner is: "
      << longitudeDegreeKm / (n - 1) * 1000 << "\n\n\n";
  for (const char* label :
       {"X Coordinate", "Y Coordinate", "Elevation (m)", "Latitude", "Longitude"})
    out << std::setw(16) << label;
  out << "\n";
  for (const char* rule : {"____________", "____________", "_____________", "________", "_________"})
    out << std::setw(16) << rule;
  out << "\n\n";
}

}  // namespace

bool IODataManager::writeSrtmIndexFile(const std::string& fileName, int32_t** elevations,
                                       int firstRow, int endRow, int firstColumn, int endColumn,
                                       double southWestLatitude, double southWestLongitude, int,
                                       int, int n) {
  Feedback& feedbackOut = feedback();
  OutputFile out;
  if (!out.open(fileName)) {
    if (!out.refusedAsInput()) feedbackOut.logLines({"could not open input file", " "});
    return false;
  }
  std::ostringstream text;
  // Hands the collected text to the file and empties the buffer, so that it holds no more than the
  // header or one grid row at a time.
  const auto flush = [&] {
    const std::string bytes = text.str();
    out.write(bytes.data(), bytes.size());
    text.str("");
  };
  // Limits the dialog let through are held within the grid.
  endRow = std::clamp(endRow, 0, n);
  // The ends are limited before the starts, since each start is then held at or below its end.
  // With n = 1201, rows 1300 to 1250 become 1201 to 1201, and the file gets its header without any
  // posts.
  endColumn = std::clamp(endColumn, 0, n);
  firstRow = std::clamp(firstRow, 0, endRow);
  firstColumn = std::clamp(firstColumn, 0, endColumn);
  feedbackOut.log(" ");
  feedbackOut.setProgressRange(endRow);
  feedbackOut.setProgressShown(true);
  writeHeader(text, southWestLatitude, southWestLongitude, n);
  flush();
  for (int i = firstRow; i < endRow && !out.failed(); ++i) {
    // Row 0 is the northern edge, one degree above the corner, and row n - 1 the corner's own
    // latitude. For a corner at 36 and n = 1201, row 300 lies at 37 - 0.25 = 36.75.
    const float latitude = float((southWestLatitude + 1) - double(i) / (n - 1));
    for (int j = firstColumn; j < endColumn; ++j) {
      const float longitude = float(southWestLongitude + double(j) / (n - 1));
      text << std::setw(16) << i << std::setw(16) << j << std::setw(16) << elevations[i][j]
           << std::setw(16) << latitude << std::setw(16) << longitude << '\n';
    }
    flush();
    processMessages();
    feedbackOut.stepProgress();
  }
  // Also reached when a failed write stopped the loop early; this result decides between success
  // and failure.
  const bool written = out.finish();
  feedbackOut.endProgress();
  if (!written) {
    feedbackOut.log("Error writing DTED File");
    return false;
  }
  feedbackOut.log("Done writing DTED File");
  return true;
}
