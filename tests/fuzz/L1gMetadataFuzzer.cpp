// Every input is written as a scene's metadata file and, whole, as the band
// file beside it; then the metadata is loaded and the band shown as the
// single-band display's L1G path does. The input's last byte chooses the
// band digit (reflective, thermal or pan), the scratch-file way and
// down-sampling. Any crash, leak, sanitizer report or process exit is a finding.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSession.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ResampleInputBox.h"
#include "platform/SystemHooks.h"

namespace {

const char kWarmUp[] =
    "    PRODUCT_LINES_PAN =     4\n    PRODUCT_SAMPLES_PAN =     4\n"
    "    PRODUCT_LINES_REF =     2\n    PRODUCT_SAMPLES_REF =     2\n"
    "    ZONE_NUMBER = -13\n    REFERENCE_DATUM = \"WGS84\"\n";

void loadAndDisplay(const uint8_t* data, size_t size) {
  const unsigned char choice = size > 0 ? data[size - 1] : 0;
  const char digits[] = {'1', '6', '8', '4'};
  writeFuzzInput("L71012031_03120000814_MTL_L1G.mht", data, size);
  const std::string band =
      writeFuzzInput(std::string("L72012031_03120000814_B") + digits[choice & 3] + "0.L1G", data, size);
  TMainWindow* w = MainWindow;
  w->fileNameSlots[0] = band;
  w->extensionSlots[0] = ".L1G";
  w->installedMemoryKb = (choice & 4) ? 1000 : 8000000;
  w->resamplingCheckBox->setChecked(choice & 8);
  try {
    displayL1gBand(*w);
  } catch (const ProcessExitRequested& exit) {
    std::fprintf(stderr, "the program asked to exit with code %d\n", exit.code);
    std::abort();
  }
  // Back to the state before the input.
  ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  delete[] w->geoKeyBuffer;
  w->geoKeyBuffer = nullptr;
  w->geoKeyBufferSize = 0;
  endFuzzInput();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startFuzzSession();
  // What the first display sets up for good is not the reader's.
  __lsan_disable();
  // The factor a person picks when down-sampling is asked for.
  ResampleInputBox->resampleComboBox->setText("4");
  loadAndDisplay(reinterpret_cast<const uint8_t*>(kWarmUp), sizeof kWarmUp - 1);
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loadAndDisplay(data, size);
  return 0;
}
