#pragma once
// A library spectrum as target reflectances: the reflectance at each band
// centre of a sensor's band set moves that band's criteria track bar.
#include <algorithm>
#include <exception>
#include <string>

#include "formats/spectral_library/SpectralLibraryLookups.h"
#include "formats/spectral_library/SpectrumModes.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace spectral_library {

inline const char* const openProblem =
    "Problem opening or processing spectrum file.  Enter data manually.";

// Reads the file named through parser (openMetafile, closeMetafile and the
// line reader) and sets the track bars of spectralCriteriaForm. Every lookup
// starts at the first data line, so none of them misses it. The log says
// the form is populated once the file was read, also when it held no value
// at the set's first wavelength and no bar moved. False when no bar was set.
template <class Parser>
bool readSpectrumIntoCriteria(Parser& parser, const SpectrumMode& mode,
                              const std::string& fileName) {
  Feedback& out = feedback();
  bool read = false, set = false;
  out.logLines({"  ", "Spectrum file is: " + fileName, "  "});
  try {
    if (!parser.openMetafile(fileName)) {
      Refuse(openProblem);
    } else {
      bool ascending = true;
      if (mode.asterFormat) {
        skipToFirstDataLine(parser);
        ascending = wavelengthsAscend(parser, 1, 5);
      } else {
        skipUsgsHeader(parser);
      }
      out.log("  ");
      std::vector<int> positions;
      for (const SpectrumBand& band : mode.bands) {
        float reflectance = lookupFailed;
        if (mode.asterFormat) {
          skipToFirstDataLine(parser);
          reflectance = asterReflectanceAt(parser, band.wavelength, 1, 5, ascending);
        } else {
          reflectance = usgsReflectanceAt(parser, band.wavelength);
        }
        if (positions.empty() && !(reflectance > lookupFailed)) break;
        positions.push_back(trackBarPosition(reflectance));
      }
      std::vector<size_t> order(positions.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      if (mode.barsInNumberOrder)
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
          return mode.bands[a].trackBar < mode.bands[b].trackBar;
        });
      for (size_t i : order) spectralCriteriaForm->trackBar(mode.bands[i].trackBar)->setPosition(positions[i]);
      read = true;
      set = !positions.empty();
    }
  } catch (const std::exception&) {
    Refuse(openProblem);
  }
  parser.closeMetafile();
  if (read) out.logLines({"  ", "Spectrial Criteria form is populated."});
  return set;
}

}  // namespace spectral_library
