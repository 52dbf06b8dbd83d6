#include "app/BandLoaderSteps.h"

#include <algorithm>

#include "app/MainWindow.h"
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
