/*
 * Connects the batch form and one dispatched group to the procedure that every pan-sharpening
 * runner shares. Each public function pairs the group with its runner row, and runGroup builds a
 * short-lived FormHost and hands both to runPanSharpenBatchGroup, which calls back through the
 * host. Loads leave a band and its size in the form's slot arrays, and the host then moves the
 * pixel pointer out to the group. The readers live outside the host, in batchL1gReader and
 * batchGeotiffFileController, so one has to be opened before the group's files are read and closed
 * afterwards.
 */
#include "batch/PanSharpenBatchRunners.h"

#include <utility>

#include "batch/BatchL1gMetadata.h"
#include "batch/BatchLoaders.h"
#include "batch/BatchWriters.h"
#include "batch/PanSharpenBatchCommand.h"
#include "formats/l1g/L1gReader.h"
#include "batch/BatchForm.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

// The batch form and the dispatched group, as the pan-sharpening steps use them.
class FormHost : public PanSharpenBatchHost {
 public:
  FormHost(TForm11& form, const BatchGroup& group) : form_(form), group_(group) {}

  std::vector<std::string> groupPaths() const override {
    // Takes only the first size names, so the group must hold at least that many.
    return {group_.names.begin(), group_.names.begin() + group_.size};
  }
  // The dispatched group's own extensions: the extension cursor of an earlier
  // run may point elsewhere in this run's list.
  std::vector<std::string> groupExtensions() const override {
    return {group_.extensions.begin(), group_.extensions.begin() + group_.size};
  }
  bool firstGroup() const override { return group_.firstIndex == 0; }
  void advanceMetadataCursor(int by) override { form_.metadataCursor += by; }
  void advanceExtensionCursor(int by) override { form_.extensionCursor += by; }
  void usePanSizeForOutput() override { form_.panSizeOutput = 1; }
  void setSlotSize(int slot, int rows, int columns) override {
    form_.slotRows[size_t(slot)] = rows;
    form_.slotColumns[size_t(slot)] = columns;
  }
  void logBatch(const std::string& line) override { form_.Memo1->Lines->Add(line); }
  void logGroupFailed(const std::string& reason) override { form_.logGroupFailed(reason); }
  bool imageProcessingChecked() const override { return form_.ImageProcessingCheckbox->Checked(); }
  void checkImageProcessing() override { form_.ImageProcessingCheckbox->setChecked(true); }
  void endBatchAfterThisGroup() override {
    // The index passed is the first file after this group: a group of 5 starting at index 10 gives
    // 15.
    form_.endBatch(group_.firstIndex + group_.size, "a band does not fit its scene");
  }

  void openGroupFiles(bool l1g) override {
    if (l1g)
      batchL1gReader = std::make_unique<L1G_READER>();
    else
      batchGeotiffFileController = std::make_unique<GEOTIFF_FILE_CONTROLLER>();
  }
  void closeGroupFiles() override {
    // Resetting an empty pointer does nothing, so both can be reset without knowing which reader
    // was opened.
    batchGeotiffFileController.reset();
    batchL1gReader.reset();
  }

  bool tiffHeaderAccepted(const std::string& path) override {
    // The probe has to come first: the format check gets only the form, not the path, and is
    // skipped when the probe fails.
    return probeTiffHeader(form_, path) && batchBandFormatAccepted(form_);
  }
  bool tiffSizesAgree(const std::vector<std::string>& p) override {
    // Any count other than three is read as four, so the caller must pass three or four paths.
    return p.size() == 3 ? checkBandFileSizes3(form_, p[0], p[1], p[2])
                         : checkBandFileSizes4(form_, p[0], p[1], p[2], p[3]);
  }
  bool loadTiff(int slot, const std::string& path, BatchBand& band) override {
    // Indexed directly by slot, so the order is fixed and slot must be 1 to 5; entry 0 is null and
    // must not be called.
    static bool (*const loaders[6])(TForm11&, const std::string&) = {
        nullptr, loadTiffSlot1, loadTiffSlot2, loadTiffSlot3, loadTiffPan, loadTiffSlot5};
    return take(loaders[slot](form_, path), slot, band);
  }
  bool readL1gMetadata(int& rows, int& columns, int& panRows, int& panColumns) override {
    const bool read = readBatchL1gMetadata(form_);
    // The sizes are copied even when the read failed, so the caller must test the result before
    // using them.
    rows = form_.l1gRows;
    columns = form_.l1gColumns;
    panRows = form_.panRows;
    panColumns = form_.panColumns;
    return read;
  }
  bool l1gHasBandSize(const std::string& path, int rows, int columns) override {
    // Without an open L1G reader the answer is false, and the pointer is not followed.
    return batchL1gReader && batchL1gReader->hasBandSize(path, rows, columns);
  }
  bool l1gSizesAgree(const std::vector<std::string>& p) override {
    if (!batchL1gReader) return false;
    return p.size() == 3 ? batchL1gReader->checkBandFileSizes3(p[0], p[1], p[2])
                         : batchL1gReader->checkBandFileSizes4(p[0], p[1], p[2], p[3]);
  }
  bool loadL1g(int slot, const std::string& path, BatchBand& band) override {
    static bool (*const loaders[6])(TForm11&, const std::string&) = {
        nullptr, loadL1gSlot1, loadL1gSlot2, loadL1gSlot3, loadL1gPan, loadL1gSlot5};
    return take(loaders[slot](form_, path), slot, band);
  }

  std::string outputSuffix() const override { return form_.outputSuffix; }
  bool saveRgbGeoTiffRun() override { return ::saveRgbGeoTiffRun(form_); }
  bool saveRgbJpegFromScratch() override { return ::saveRgbJpegFromScratch(form_); }
  bool saveRgbPngFromScratch() override { return ::saveRgbPngFromScratch(form_); }

 private:
  // The loaded band leaves the form for the group; the form keeps its size.
  bool take(bool loaded, int slot, BatchBand& band) {
    // A failed load leaves the caller's band as it was.
    if (!loaded) return false;
    // Nulling the form's pointer in the same step leaves the group as the only holder of the
    // pixels.
    band.bytes = std::exchange(form_.bandArrays[size_t(slot)], nullptr);
    band.rows = form_.slotRows[size_t(slot)];
    band.columns = form_.slotColumns[size_t(slot)];
    return true;
  }

  // Both are references, so the host must not outlive the form or the group; runGroup keeps it on
  // the stack for one call.
  TForm11& form_;
  const BatchGroup& group_;
};

bool runGroup(const PanSharpenRunner& runner, TForm11& form, const BatchGroup& group) {
  FormHost host(form, group);
  return runPanSharpenBatchGroup(runner, host);
}

}  // namespace

bool runBatchStandardFourFile(TForm11& form, const BatchGroup& group) {
  return runGroup(fourFileHsiRunner, form, group);
}

bool runBatchXiongFiveFile(TForm11& form, const BatchGroup& group) {
  return runGroup(xiongFiveFileRunner, form, group);
}

bool runBatchAjisaneFiveFile(TForm11& form, const BatchGroup& group) {
  return runGroup(ajisaneFiveFileRunner, form, group);
}
