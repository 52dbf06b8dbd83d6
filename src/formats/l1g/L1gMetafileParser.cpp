/*
 * Reads single values from a text metadata file whose name is derived from a band file's path.
 * Each value method passes a key to findValue, which scans the file from the top and cuts the
 * value out by its distance from the end of the line. Numbers then go through numericText before
 * conversion, while the datum and projection are returned as cut. The methods share one stream and
 * one line buffer, so openMetafile must succeed before any value is read.
 */
#include "formats/l1g/L1gMetafileParser.h"

#include <algorithm>
#include <cstring>

#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

L1G_METAFILE_PARSER* l1gMetafileParser = nullptr;

// A key line: four blanks and the key name, the value `taken` characters
// long ending `left` characters before the end of the line. Every size takes
// five characters, so that sizes of 10000 and more are read whole.
struct L1G_METAFILE_PARSER::Key {
  const char* text;
  int taken;
  int left;
  bool logTaken;  // "tempString is:  " with the characters taken
};

namespace {

using Key = L1G_METAFILE_PARSER::Key;

const Key kLinesPan{"    PRODUCT_LINES_PAN", 5, 0, true};
const Key kSamplesPan{"    PRODUCT_SAMPLES_PAN", 5, 0, false};
const Key kLinesRef{"    PRODUCT_LINES_REF", 5, 0, false};
const Key kSamplesRef{"    PRODUCT_SAMPLES_REF", 5, 0, false};
const Key kLinesThm{"    PRODUCT_LINES_THM", 5, 0, false};
const Key kSamplesThm{"    PRODUCT_SAMPLES_THM", 5, 0, false};
const Key kUlMapX{"    PRODUCT_UL_CORNER_MAPX", 10, 2, false};
const Key kLrMapX{"    PRODUCT_LR_CORNER_MAPX", 10, 2, false};
const Key kUlMapY{"    PRODUCT_UL_CORNER_MAPY", 11, 2, false};
const Key kLrMapY{"    PRODUCT_LR_CORNER_MAPY", 11, 2, false};
const Key kZone{"    ZONE_NUMBER", 3, 0, false};
const Key kDatum{"    REFERENCE_DATUM", 5, 2, false};
// A line ending in 15.0000000 loses its last 4 characters, and the 6 before them give 15.000.
const Key kCellPan{"    GRID_CELL_SIZE_PAN", 6, 4, false};
const Key kCellRef{"    GRID_CELL_SIZE_REF", 6, 4, false};
// Leaving one character off drops a closing quote: a line ending in "UTM" gives UTM.
const Key kProjection{"    MAP_PROJECTION", 3, 1, false};

// Without leading and trailing blanks and control characters.
std::string trimmed(const std::string& text) {
  // The cast keeps bytes above 127, which a signed char would make negative and so count as
  // blanks.
  const auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  const auto first = std::find_if(text.begin(), text.end(), kept);
  const auto last = std::find_if(text.rbegin(), text.rend(), kept).base();
  // For text with nothing to keep, first is the end and last the beginning, so the test fails and
  // the result is empty.
  return first < last ? std::string(first, last) : std::string();
}

// The trimmed value when it passes the integer-string test; otherwise the
// message box, and "1".
std::string numericText(const std::string& taken) {
  std::string text = trimmed(taken);
  if (L1G_METAFILE_PARSER::isIntegerString(text)) return text;
  ShowMessage("Encountered illegal integer string. Assigning default value=1");
  return "1";
}

}  // namespace

// Replaces the last 7 characters of the path, so that a path ending in _B61.L1G ends in
// _MTL_L1G.mht, and then sets the 31st character from the end to '1'. Returns an empty name for a
// path under 27 characters; from 7 characters on, bandCharacter has been set even then.
std::string L1G_METAFILE_PARSER::makeMetafileName(const std::string& bandPath) {
  const size_t length = bandPath.size();
  if (length < 7) return "";
  bandCharacter = bandPath[length - 6];
  std::string name = bandPath.substr(0, length - 7) + "MTL_L1G.mht";
  if (name.size() < 31) return "";
  name[name.size() - 31] = '1';
  return name;
}

bool L1G_METAFILE_PARSER::openMetafile(const std::string& name) {
  inputStream.open(name);
  if (!inputStream.is_open()) {
    feedback().log("could not open metadata file");
    return false;
  }
  feedback().log("File opened successfully");
  return true;
}

void L1G_METAFILE_PARSER::closeMetafile() { inputStream.close(); }

bool L1G_METAFILE_PARSER::readLine() {
  int length = 0;
  bool any = false;
  char c;
  while (inputStream.get(c)) {
    // Set before the newline test, so a blank line counts as a line and only the end of the file
    // returns false. A last line without a newline is still delivered.
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    // Characters beyond the buffer are read and dropped, so the next call starts at the next line
    // and not in the middle of this one.
    if (length < lineCapacity - 1) lineBuffer[length++] = c;
  }
  lineBuffer[length] = '\0';
  return any;
}

void L1G_METAFILE_PARSER::rewind() {
  // Reading to the end leaves the stream in a failed state in which seekg does nothing, so the
  // flags are cleared first.
  inputStream.clear();
  inputStream.seekg(0);
}

// Every search starts at the top, so keys can be asked for in any order and the first matching
// line wins. The result is empty when no line matches.
std::string L1G_METAFILE_PARSER::findValue(const Key& key) {
  const size_t n = std::strlen(key.text);
  std::string taken;
  rewind();
  while (readLine()) {
    const size_t length = std::strlen(lineBuffer);
    if (length > n + 80 || std::strncmp(lineBuffer, key.text, n) != 0) continue;
    // Both minimums keep the unsigned subtractions from wrapping below zero on a line shorter than
    // the key's counts.
    const size_t end = length - std::min<size_t>(length, size_t(key.left));
    const size_t start = end - std::min<size_t>(end, size_t(key.taken));
    taken.assign(lineBuffer + start, lineBuffer + end);
    break;
  }
  if (key.logTaken) feedback().log("tempString is:  " + taken);
  return taken;
}

int L1G_METAFILE_PARSER::readInt(const Key& key) { return StrToInt(numericText(findValue(key))); }

double L1G_METAFILE_PARSER::readDouble(const Key& key) {
  return double(StrToFloat(numericText(findValue(key))));
}

bool L1G_METAFILE_PARSER::isIntegerString(const std::string& text) {
  // The range from '-' to '9' covers the minus sign, the point, the slash and the digits;
  // readDouble relies on the point being let through. Empty text passes too.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '-' && c <= '9'; });
}

int L1G_METAFILE_PARSER::readProductLinesPan() { return readInt(kLinesPan); }
int L1G_METAFILE_PARSER::readProductSamplesPan() { return readInt(kSamplesPan); }
int L1G_METAFILE_PARSER::readProductLinesRef() { return readInt(kLinesRef); }
int L1G_METAFILE_PARSER::readProductSamplesRef() { return readInt(kSamplesRef); }
int L1G_METAFILE_PARSER::readProductLinesThm() { return readInt(kLinesThm); }
int L1G_METAFILE_PARSER::readProductSamplesThm() { return readInt(kSamplesThm); }
double L1G_METAFILE_PARSER::readUlCornerMapX() { return readDouble(kUlMapX); }
double L1G_METAFILE_PARSER::readLrCornerMapX() { return readDouble(kLrMapX); }
double L1G_METAFILE_PARSER::readUlCornerMapY() { return readDouble(kUlMapY); }
double L1G_METAFILE_PARSER::readLrCornerMapY() { return readDouble(kLrMapY); }
int L1G_METAFILE_PARSER::readZoneNumber() { return readInt(kZone); }
// Text values skip numericText, which would replace letters with "1".
std::string L1G_METAFILE_PARSER::readReferenceDatum() { return findValue(kDatum); }
double L1G_METAFILE_PARSER::readGridCellSizePan() { return readDouble(kCellPan); }
double L1G_METAFILE_PARSER::readGridCellSizeRef() { return readDouble(kCellRef); }
std::string L1G_METAFILE_PARSER::readMapProjection() { return findValue(kProjection); }
