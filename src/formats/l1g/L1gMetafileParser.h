#pragma once
// The metadata text file of a Landsat L1G scene, read one key at a time by
// fixed character positions at the end of the key's line. The same line
// reader serves the ASCII spectral-library files. A caller makes one parser
// with new for one command and deletes it.
#include <fstream>
#include <string>

class L1G_METAFILE_PARSER {
 public:
  static constexpr int lineCapacity = 256;  // at most 255 characters and the NUL

  std::ifstream inputStream;
  char lineBuffer[lineCapacity] = {};
  char bandCharacter = 0;

  // The metadata file beside a band file: "..._B10.L1G" names "..._MTL_L1G.mht"
  // with the 31st character from the end of the result made "1". Also keeps
  // the band digit. A name too short for the pattern gives "" (no file).
  std::string makeMetafileName(const std::string& bandPath);
  bool openMetafile(const std::string& name);
  void closeMetafile();

  // The next line into lineBuffer: up to the next line feed, carriage returns
  // dropped, characters beyond 255 lost. False at the end of the file.
  bool readLine();
  // Back to the first line, whatever an earlier search left.
  void rewind();

  // The key readers. A value of other characters than digits, '-', '.' and
  // '/' shows a message box and gives 1; a value that passes but does not
  // convert (a missing key among them) raises EConvertError.
  int readProductLinesPan();
  int readProductSamplesPan();
  int readProductLinesRef();
  int readProductSamplesRef();
  int readProductLinesThm();
  int readProductSamplesThm();
  double readUlCornerMapX();
  double readLrCornerMapX();
  double readUlCornerMapY();
  double readLrCornerMapY();
  int readZoneNumber();
  std::string readReferenceDatum();
  double readGridCellSizePan();
  double readGridCellSizeRef();
  std::string readMapProjection();

  // The ASCII spectral-library lookups (wavelengths in micrometres; a failed
  // lookup gives -1000).
  void skipUsgsHeader();
  void skipToFirstDataLine();
  bool wavelengthsAscend(int fieldStart, int fieldWidth);
  float usgsReflectanceAt(float wavelength);
  float asterReflectanceAt(float wavelength, int fieldStart, int fieldWidth, bool ascending);

  bool isNotPanBand() const { return bandCharacter != '8'; }
  static bool isIntegerString(const std::string& text);

  struct Key;

 private:
  // The characters of the first line matching the key; "" when none does.
  std::string findValue(const Key& key);
  int readInt(const Key& key);
  double readDouble(const Key& key);
};

// The parser of the running command, null otherwise.
extern L1G_METAFILE_PARSER* l1gMetafileParser;
