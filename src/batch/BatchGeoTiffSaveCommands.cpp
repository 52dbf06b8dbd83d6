// The batch GeoTIFF outputs, through the main window's GeoTIFF saves.
#include "app/MainWindow.h"
#include "batch/BatchWriters.h"
#include "batch/BatchForm.h"
#include "writers/OutputFile.h"

namespace {

// Builds the output name, refuses it if it is an input file, saves and logs the outcome. The plain
// function pointer takes only lambdas without captures, so these reach the window through the
// global MainWindow.
bool saveRun(TForm11& form, const std::string& text, bool (*save)(const std::string&)) {
  form.outputPath = batchOutputName(form.outputBasePath, text);
  // This must come before the save, which would otherwise replace a source band.
  if (form.isInputFile(form.outputPath)) {
    ShowMessage(outputIsInputMessage(form.outputPath));
    return form.logGroupFailed("(output would overwrite an input file)");
  }
  if (!save(form.outputPath)) return form.logGroupFailed("(" + form.outputPath + " not written)");
  form.logGroupWritten(form.outputPath);
  return true;
}

}  // namespace

bool saveRgbGeoTiffRun(TForm11& form) {
  return saveRun(form, "-" + std::to_string(form.runNumber),
                 [](const std::string& path) { return MainWindow->saveRgbGeoTiff(path); });
}

bool saveBandGeoTiffRun(TForm11& form) {
  // The band number tells the three files of one gap-fill group apart: "-3", "-2", then "-1".
  return saveRun(form, "-" + std::to_string(form.gapOutputBandNumber), [](const std::string& path) {
    return MainWindow->saveBandGeoTiff("", path, 1);
  });
}
