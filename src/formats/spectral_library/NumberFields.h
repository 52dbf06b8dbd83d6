#pragma once
// Numbers in the fields of the ASCII spectral-library files.
#include <string>

// Optional spaces, an optional sign, digits with at most one point (a lone
// point is 0), an optional exponent (E or e, optional sign, digits) and
// optional spaces; nothing else, tabs included. False when the text is not one.
bool parseLibraryNumber(const std::string& text, double& value);
