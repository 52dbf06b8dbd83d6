#include "app/BandLoaderSteps.h"

#include <algorithm>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/Resample.h"
#include "display/ResampleInputBox.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"

unsigned char** reduceBand(TMainWindow& w, unsigned char** band, int& rows, int& columns,
                           bool askFactor) {
  if (askFactor) ResampleInputBox->ShowModal();
  const int factor = std::max(1, StrToInt(ResampleInputBox->resampleComboBox->Text()));
  if (askFactor) w.resampleFactor = factor;
  resampler = new RESAMPLE;
  unsigned char** reduced = resampler->resampleBand(band, rows, columns, factor);
  delete resampler;
  resampler = nullptr;
  AllocationManager().freeByteRows(band, rows);
  rows /= factor;
  columns /= factor;
  return reduced;
}

namespace loader_windows {
TForm* noWindow() { return nullptr; }
TForm* window1() { return ImageForm; }
TForm* window2() { return ImageForm2; }
TForm* window3() { return ImageForm3; }
TForm* window4() { return ImageForm4; }
TForm* window5() { return ImageForm5; }
TForm* window6() { return ImageForm6; }
}  // namespace loader_windows
