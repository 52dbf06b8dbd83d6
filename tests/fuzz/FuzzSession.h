#pragma once
// What every reader fuzzer shares: the program started headless once, and
// each input written to a file for the reader to open.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/MainWindow.h"
#include "support/Harness.h"

inline Harness* fuzzHarness = nullptr;

// Qt and fontconfig set up caches on first use, some never freed; they are
// not the readers'. Hidden windows do not repaint after every row.
inline void startFuzzSession() {
  __lsan_disable();
  fuzzHarness = new Harness;
  MainWindow->Hide();
  __lsan_enable();
  // The session outlives the fuzzer's end; its folder does not.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(fuzzHarness->tempDir(), ignored);
  });
}

inline std::string writeFuzzInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = fuzzHarness->tempPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

// Messages, log and pending events of the input gone, so that each input
// starts alike.
inline void endFuzzInput() {
  fuzzHarness->messages.clear();
  fuzzHarness->modalForms.clear();
  MainWindow->Memo1->Clear();
  pumpMessages();
}

// The fuzzer's two entry points around read(data, size), which reads one
// input; warmUp runs once after the start.
#define TESSAVIR_READER_FUZZER(read, warmUp)                              \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                     \
    startFuzzSession();                                                    \
    warmUp;                                                                \
    return 0;                                                              \
  }                                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    read(data, size);                                                      \
    endFuzzInput();                                                        \
    return 0;                                                              \
  }
