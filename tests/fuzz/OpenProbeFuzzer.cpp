// Every input is opened through File | Open as the file type its last byte
// picks, so that the TIFF header probe, the layout rules and the menus run on
// it as they run on a person's file; Close then ends the session.
// Any crash, leak, sanitizer report, hang or process exit is a finding.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/MainWindow.h"
#include "platform/SystemHooks.h"
#include "support/Harness.h"

namespace {

Harness* harness = nullptr;

void openThroughFileOpen(const uint8_t* data, size_t size) {
  const char* const extensions[] = {".tif", ".TIF", ".tiff", ".png", ".jpg", ".bmp"};
  const unsigned char choice = size > 0 ? data[size - 1] : 0;
  const std::string path = harness->tempPath(std::string("input") + extensions[choice % std::size(extensions)]);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  try {
    harness->open({path});
    harness->click("Close1");
  } catch (const ProcessExitRequested& exit) {
    std::fprintf(stderr, "the program asked to exit with code %d\n", exit.code);
    std::abort();
  }
  harness->messages.clear();
  MainWindow->Memo1->Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt and fontconfig set up caches on first use, some never freed.
  __lsan_disable();
  harness = new Harness;
  MainWindow->Hide();
  const uint8_t warmUp[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  openThroughFileOpen(warmUp, sizeof warmUp);
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  openThroughFileOpen(data, size);
  return 0;
}
