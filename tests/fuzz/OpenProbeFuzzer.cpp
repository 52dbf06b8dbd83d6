// Every input is written as a TIFF file and probed as File | Open probes the
// files it opens: the header probe of slot 1 (with its layout copied into the
// session), the probe on a command's controller and the size probe. The
// input's last byte says whether slot 1 is a TIFF or a picture with a TIFF
// in slot 2. Any crash, leak, sanitizer report, hang or exit is a finding.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/MainWindow.h"
#include "platform/SystemHooks.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

Harness* harness = nullptr;

void probe(const uint8_t* data, size_t size) {
  const std::string path = harness->tempPath("input.tif");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const bool pictureFirst = size > 0 && (data[size - 1] & 1);
  MainWindow->extensionSlots[0] = pictureFirst ? ".png" : ".tif";
  MainWindow->extensionSlots[1] = ".tif";
  try {
    MainWindow->probeTiffHeader(path);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    MainWindow->probeTiffHeaderWithController(path);
    MainWindow->probeTiffSize(path);
    delete geotiffFileController;
    geotiffFileController = nullptr;
  } catch (const ProcessExitRequested& exit) {
    std::fprintf(stderr, "the program asked to exit with code %d\n", exit.code);
    std::abort();
  }
  // What a probe leaves for the session's Close to free.
  delete[] MainWindow->geoKeyBuffer;
  MainWindow->geoKeyBuffer = nullptr;
  MainWindow->geoKeyBufferSize = 0;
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
  probe(warmUp, sizeof warmUp);
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  probe(data, size);
  return 0;
}
