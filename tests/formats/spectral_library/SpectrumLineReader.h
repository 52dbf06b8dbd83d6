#pragma once
// A text-file line reader with the metadata parser's rules (text mode, a
// line feed ends a line, carriage returns dropped, at most 255 characters
// kept), for driving the spectral-library lookups.
#include <fstream>
#include <string>

struct SpectrumLineReader {
  std::ifstream inputStream;
  char lineBuffer[256] = {};
  int opens = 0, closes = 0;

  bool openMetafile(const std::string& name) {
    ++opens;
    inputStream.open(name);
    return inputStream.is_open();
  }
  void closeMetafile() {
    ++closes;
    inputStream.close();
  }
  bool readLine() {
    int length = 0;
    bool any = false;
    char c;
    while (inputStream.get(c)) {
      any = true;
      if (c == '\n') break;
      if (c == '\r') continue;
      if (length < 255) lineBuffer[length++] = c;
    }
    lineBuffer[length] = '\0';
    return any;
  }
  void rewind() {
    inputStream.clear();
    inputStream.seekg(0);
  }
};
