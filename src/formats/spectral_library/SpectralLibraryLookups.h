#pragma once
// Reflectance lookups in the ASCII spectral-library files, one wavelength at
// a time, over a line reader of the metadata-file kind: `readLine()` into
// `lineBuffer` (a line feed ends a line, carriage returns dropped, at most
// 255 characters), `rewind()`, and its `inputStream`. Only the stream
// position is shared between calls. A failed lookup gives -1000.
#include <string>

#include "formats/spectral_library/NumberFields.h"
#include "session/Feedback.h"
#include "platform/TextConversions.h"
#include "vcl/Application.h"

namespace spectral_library {

constexpr float lookupFailed = -1000;
inline const char* const readProblem =
    "Problem reading reflectance value.  Make sure you are reading a valid USGS ASCII spectral "
    "file.";
inline const char* const endOfFileProblem =
    "Problem reading reflectance value.  Make sure you are reading a valid USGS ASCII spectral "
    "file.  You may have over run the end of the file without finding a match.";

// Blank: any character up to and including the space.
inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline std::string withoutLeadingBlanks(const std::string& line) {
  size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  return line.substr(at);
}
// count characters from 1-based position start, fewer at the end of the text.
inline std::string field(const std::string& text, int start, int count) {
  const size_t from = size_t(start - 1);
  return from < text.size() ? text.substr(from, size_t(count)) : std::string();
}

// The 13 header lines of a USGS file, read from the start.
template <class Parser>
void skipUsgsHeader(Parser& parser) {
  parser.rewind();
  for (int line = 0; line < 13; ++line) parser.readLine();
}

// Back to the start, then on to ASTER data line 1 (the first line whose
// first non-blank character is a digit), which the next read returns.
template <class Parser>
void skipToFirstDataLine(Parser& parser) {
  parser.rewind();
  while (!parser.inputStream.eof()) {
    const auto lineStart = parser.inputStream.tellg();
    parser.readLine();
    const std::string data = withoutLeadingBlanks(parser.lineBuffer);
    if (!data.empty() && isDigit(data[0])) {
      parser.inputStream.clear();
      parser.inputStream.seekg(lineStart);
      return;
    }
  }
}

// Whether the wavelengths of the next two lines do not decrease; a line that
// does not convert has its message and counts as ascending.
template <class Parser>
bool wavelengthsAscend(Parser& parser, int fieldStart, int fieldWidth) {
  double wavelengths[2] = {};
  bool converted = true;
  for (double& wavelength : wavelengths) {
    parser.readLine();
    if (!parseLibraryNumber(field(withoutLeadingBlanks(parser.lineBuffer), fieldStart, fieldWidth),
                            wavelength)) {
      ShowMessage(readProblem);
      converted = false;
    }
  }
  return !converted || float(wavelengths[0]) <= float(wavelengths[1]);
}

// The reflectance of the first USGS data line from here on whose wavelength
// (columns 8 to 15) is at or above the one asked; columns 23 to 30 hold it.
template <class Parser>
float usgsReflectanceAt(Parser& parser, float wavelength) {
  while (!parser.inputStream.eof()) {
    parser.readLine();
    const std::string line = parser.lineBuffer;
    const std::string wavelengthField = field(line, 8, 8);
    bool dataLine = true;
    for (int k = 0; k < 5 && dataLine; ++k) {
      if (size_t(k) >= wavelengthField.size()) {
        ShowMessage(readProblem);
        return lookupFailed;
      }
      dataLine = isDigit(wavelengthField[k]) || wavelengthField[k] == '.';
    }
    if (!dataLine) continue;
    double lineWavelength = 0;
    if (!parseLibraryNumber(wavelengthField, lineWavelength)) {
      ShowMessage(readProblem);
      return lookupFailed;
    }
    if (wavelength > float(lineWavelength)) continue;
    const std::string reflectanceField = field(line, 23, 8);
    feedback().log("Wavelength:  " + wavelengthField + "    Reflectance:  " + reflectanceField);
    double reflectance = 0;
    if (!parseLibraryNumber(reflectanceField, reflectance)) {
      ShowMessage(readProblem);
      return lookupFailed;
    }
    return float(reflectance);
  }
  return lookupFailed;
}

// The reflectance fraction of the first ASTER data line from here on whose
// wavelength is at or above (ascending) or at or below the one asked.
template <class Parser>
float asterReflectanceAt(Parser& parser, float wavelength, int fieldStart, int fieldWidth,
                         bool ascending) {
  while (!parser.inputStream.eof()) {
    parser.readLine();
    const std::string data = withoutLeadingBlanks(parser.lineBuffer);
    std::string wavelengthField = field(data, fieldStart, fieldWidth);
    bool dataLine = true;
    for (int k = 0; k < 5 && dataLine; ++k) {
      if (size_t(k) >= wavelengthField.size()) {
        ShowMessage(endOfFileProblem);
        return lookupFailed;
      }
      const char c = wavelengthField[k];
      dataLine = isDigit(c) || c == '.' || (k > 0 && (c == ' ' || c == '\t'));
    }
    if (!dataLine) continue;
    const size_t tab = wavelengthField.find('\t');
    if (tab < 5) wavelengthField.resize(tab);
    double lineWavelength = 0;
    if (!parseLibraryNumber(wavelengthField, lineWavelength)) {
      ShowMessage(endOfFileProblem);
      return lookupFailed;
    }
    if (ascending ? wavelength > float(lineWavelength) : wavelength < float(lineWavelength))
      continue;
    size_t at = data.find_first_of(" \t");
    at = at == std::string::npos ? data.size() : data.find_first_not_of(" \t", at);
    const std::string reflectanceText = at == std::string::npos ? "" : data.substr(at, 5);
    double percent = 0;
    if (!parseLibraryNumber(reflectanceText, percent)) {
      ShowMessage(readProblem);
      return lookupFailed;
    }
    const double fraction = percent * 0.01;
    feedback().log("Wavelength:  " + wavelengthField + "    Reflectance:  " + FloatToStr(fraction));
    return float(fraction);
  }
  return lookupFailed;
}

}  // namespace spectral_library
