// The metadata parser's line reader serves the spectral-library lookups.
#include "formats/l1g/L1gMetafileParser.h"
#include "formats/spectral_library/SpectralLibraryLookups.h"

// Rewinds before skipping, so it can be called again at any time to restart a search.
void L1G_METAFILE_PARSER::skipUsgsHeader() { spectral_library::skipUsgsHeader(*this); }

void L1G_METAFILE_PARSER::skipToFirstDataLine() { spectral_library::skipToFirstDataLine(*this); }

// Uses up two lines, so call skipToFirstDataLine again before a lookup that must see them.
bool L1G_METAFILE_PARSER::wavelengthsAscend(int fieldStart, int fieldWidth) {
  return spectral_library::wavelengthsAscend(*this, fieldStart, fieldWidth);
}

// Searches forward from the current position; a wavelength below the last one asked needs
// skipUsgsHeader first.
float L1G_METAFILE_PARSER::usgsReflectanceAt(float wavelength) {
  return spectral_library::usgsReflectanceAt(*this, wavelength);
}

float L1G_METAFILE_PARSER::asterReflectanceAt(float wavelength, int fieldStart, int fieldWidth,
                                               bool ascending) {
  return spectral_library::asterReflectanceAt(*this, wavelength, fieldStart, fieldWidth, ascending);
}
