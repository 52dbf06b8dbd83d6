// The metadata parser's line reader serves the spectral-library lookups.
#include "formats/l1g/L1gMetafileParser.h"
#include "formats/speclib/SpectralLibraryLookups.h"

// Hands this parser to the speclib function of the same name, which reads through it; the members
// below do the same and add no checks of their own.
void L1G_METAFILE_PARSER::skipUsgsHeader() { speclib::skipUsgsHeader(*this); }

void L1G_METAFILE_PARSER::skipToFirstDataLine() { speclib::skipToFirstDataLine(*this); }

bool L1G_METAFILE_PARSER::wavelengthsAscend(int fieldStart, int fieldWidth) {
  return speclib::wavelengthsAscend(*this, fieldStart, fieldWidth);
}

// The result passes through unchanged, so a caller must test for -1000 before using it as a
// reflectance.
float L1G_METAFILE_PARSER::usgsReflectanceAt(float wavelength) {
  return speclib::usgsReflectanceAt(*this, wavelength);
}

float L1G_METAFILE_PARSER::asterReflectanceAt(float wavelength, int fieldStart, int fieldWidth,
                                               bool ascending) {
  return speclib::asterReflectanceAt(*this, wavelength, fieldStart, fieldWidth, ascending);
}
