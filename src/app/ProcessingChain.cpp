// The image-processing options chain on one 8-bit band: up to six
// operations, always in this order, each when its box in the options
// dialog is checked.
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "imageops/GraphicsProcessor.h"

unsigned char** TMainWindow::applyInputBoxProcessing(unsigned char** band, int rows, int columns,
                                                     float brightness, float contrast,
                                                     float sharpness, int clippingLevel,
                                                     int desaturationLevel) {
  const TimageProcessingInputBox* box = imageProcessingInputBox;
  currentGraphicsProcessor = new graphicsProcessor;
  graphicsProcessor& processor = *currentGraphicsProcessor;
  // An operation that ran leaves a picture the 8-bit display path does not show.
  auto ran = [this](unsigned char** result) {
    use8BitDisplayBitmaps = false;
    return result;
  };
  if (box->sharpnessCheckBox->Checked())
    band = ran(processor.sharpen8(band, rows, columns, sharpness));
  if (box->contrastAdjustCheckBox->Checked())
    band = ran(processor.adjustContrast8(band, rows, columns, 2100.0f - contrast));
  if (box->saturationCheckBox->Checked())
    band = ran(processor.adjustSaturation8(band, rows, columns, clippingLevel, desaturationLevel));
  if (box->enableRGBCheckBox->Checked())
    band = ran(processor.adjustBrightness8(band, rows, columns, brightness));
  if (box->contrastStretchCheckBox->Checked())
    band = ran(processor.proportionalStretch8(band, rows, columns));
  if (box->HistogramStretchCheckBox->Checked())
    band = ran(processor.linearStretch8(band, rows, columns));
  delete currentGraphicsProcessor;
  currentGraphicsProcessor = nullptr;
  return band;
}
