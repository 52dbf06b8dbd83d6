// Every input is written as a TIFF file and probed as File | Open probes the
// files it opens: the header probe of slot 1 (with its layout copied into the
// session), the probe on a command's controller and the size probe. The
// input's last byte says whether slot 1 is a TIFF or a picture with a TIFF
// in slot 2. Any crash, leak, sanitizer report, hang or exit is a finding.
#include <cstdint>
#include <string>

#include "FuzzedProgram.h"
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

void probe(const uint8_t* data, size_t size) {
  const std::string path = writeInput(data, size, "input.tif");
  const bool pictureFirst = size > 0 && (data[size - 1] & 1);
  MainWindow->extensionSlots[0] = pictureFirst ? ".png" : ".tif";
  MainWindow->extensionSlots[1] = ".tif";
  readGuarded([&] {
    MainWindow->probeTiffHeader(path);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    MainWindow->probeTiffHeaderWithController(path);
    MainWindow->probeTiffSize(path);
    delete geotiffFileController;
    geotiffFileController = nullptr;
  });
  // What a probe leaves for the session's Close to free.
  delete[] MainWindow->geoKeyBuffer;
  MainWindow->geoKeyBuffer = nullptr;
  MainWindow->geoKeyBufferSize = 0;
  fuzzHarness().messages.clear();
  MainWindow->Memo1->Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const uint8_t warmUp[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  startFuzzedProgram([] { probe(warmUp, sizeof warmUp); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  probe(data, size);
  return 0;
}
