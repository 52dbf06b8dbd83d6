// Pre Process | Tasseled Cap Transformation: brightness, greenness and
// wetness of Landsat bands 1, 2, 3, 4, 5 and 7, shown as one RGB image and
// written as float band files when asked.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "formats/l1g/L1gReader.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceCommandFrame.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SaveFileNames.h"

using namespace enhance;

namespace {

// The gap form is borrowed for this command. Its search-extent bar becomes the sun's elevation, 0
// to 90 starting at 45, and its threshold bar the day of the year, 1 to 365 starting at 175. The
// two radio buttons become the choice between raw numbers and reflectance, with reflectance
// ticked. Controls that have no meaning here are hidden, and the closing step of the click handler
// puts the form's start controls back.
const std::vector<ControlSetting> tasseledCapSetUp = {
    {.control = "", .caption = "Tasseled Cap Data Entry Form"},
    {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 90, .position = 45},
    {.control = "Label2", .caption = "Solar Elevation Angle"},
    {.control = "gapThresholdTrackBar", .min = 1, .max = 365, .position = 175},
    {.control = "Label1", .caption = "Acquisition Date in Ordinal Days"},
    {.control = "LandsatETMRadioButton1",
     .checked = false,
     .caption = "Compute using DNs",
     .visible = true},
    {.control = "LandsatTMRadioButton1",
     .checked = true,
     .caption = "Compute using Reflectance",
     .visible = true},
    {.control = "writeBand1CheckBox1", .caption = "Write Float Band 1", .visible = true},
    {.control = "writeBand2CheckBox", .caption = "Write Float Band 2", .visible = true},
    {.control = "writeBand3CheckBox", .caption = "Write Float Band 3", .visible = true},
    {.control = "colorImageCheckBox", .checked = true},
    {.control = "comparisonRadiusTrackBar", .visible = false},
    {.control = "ScaleFactorTrackBar", .visible = false},
    {.control = "Label3", .visible = false},
    {.control = "Label4", .visible = false},
    {.control = "comparisonRadiusLabel", .visible = false},
    {.control = "ScaleFactorLabel", .visible = false},
    {.control = "OutputFloatToFileCheckBox", .checked = false, .visible = false},
    {.control = "RenderImageCheckBox", .visible = false},
    // An ASTER command leaves its gain group shown.
    {.control = "ASTERGroupBox", .visible = false},
};

// Owns the three result planes, so every return after their allocation, Cancel included, frees
// them without a call of its own. The destructor frees by row count, so rows must hold the
// allocated height.
struct ComponentPlanes {
  unsigned char** plane[3] = {};
  int rows = 0;
  ~ComponentPlanes() {
    for (auto& p : plane) freeBytes(p, rows);
  }
};

// Checks and loads the six bands, asks the form for the settings, then computes one plane per
// component. Any refusal returns at once: the TIFF controller, the menus and the form are put
// right by the closing function that the click handler passes to guarded.
void transform(TMainWindow& w) {
  std::vector<int> six = {1, 2, 3, 4, 5, 6};
  const Path path = choosePath(w, six, grayPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  const std::string* f = w.fileNameSlots;
  if (path == Path::tiff) {
    if (!grayTiffFiles(w, six)) return Refuse(incorrectTiff);
    // The controller is a global that outlives this function; the click handler's closing function
    // deletes it.
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    // With verification switched off, unequal sizes get past this test, but sameSize still refuses
    // them once the bands are loaded.
    if (!w.verifyFileSizes6(f[0], f[1], f[2], f[3], f[4], f[5]) && !w.fileVerificationOff)
      return Refuse("All three files must have the same row and column count");
    log(w, f[0]);
  } else if (path == Path::bitmap) {
    w.photometric = 1;
  }
  // The slot 4 loaders serve the pan band: bands 4, 5 and 7 go through slots 5 to 7.
  for (int slot = 6; slot >= 4; --slot) {
    // Runs from the top down so that each name is read before it is overwritten: index 5 goes to
    // 6, 4 to 5, 3 to 4. Upwards, index 3 would be copied into all three. Index 3 keeps its old
    // name but is not loaded.
    w.fileNameSlots[slot] = w.fileNameSlots[slot - 1];
    w.extensionSlots[slot] = w.extensionSlots[slot - 1];
  }
  // Slot numbers count from 1 and f counts from 0, so slots 5, 6 and 7 are f[4], f[5] and f[6]. f
  // points into the slot array and therefore sees the moved names.
  const std::vector<int> slots = {1, 2, 3, 5, 6, 7};
  std::optional<L1gSet> l1gSet;
  if (path == Path::l1g) {
    // Built for L1G input alone, and kept outside the if so that it lives through the loading
    // below.
    l1gSet.emplace(w, true);
    if (l1gFileSizes(w, slots).empty() ||
        !l1gReader->checkBandFileSizes6(f[0], f[1], f[2], f[4], f[5], f[6]))
      return Refuse(unexpectedSizes);
  }
  Bands bands;
  const bool loaded = loadSlots(w, path, slots, bands);
  // Every band is read at slot 1's size: bands of another size are refused.
  if (!loaded || !bands.filled(6, false) || !bands.sameSize(6)) {
    // A load that failed part way may have filled some bands. Unlike the component planes, bands
    // are released by hand on each way out from here.
    releaseBands(bands);
    return Refuse("All three files must have the same row and column count");
  }
  const int rows = bands.rows[0], columns = bands.columns[0];
  ComponentPlanes components;
  // Set before the first allocation, since the destructor needs it.
  components.rows = rows;
  AllocationManager manager;
  for (auto& plane : components.plane) {
    plane = manager.allocateByteRows(nullptr, rows, columns);
    // Cleared through the row pointers, so nothing depends on the rows lying next to each other in
    // memory.
    for (int r = 0; r < rows; ++r) std::memset(plane[r], 0, size_t(columns));
  }
  gapForm->ShowModal();
  // Cancel skips the computation: no file name is asked, nothing is drawn.
  if (!gapForm->getAccepted()) {
    releaseBands(bands);
    return EndCommandEarly();
  }
  TCheckBox* const writeBoxes[] = {gapForm->writeBand1CheckBox1, gapForm->writeBand2CheckBox,
                                   gapForm->writeBand3CheckBox};
  bool writes[3];
  // The ticks are remembered because they may be cleared below to stop the writing; they are put
  // back after the computation.
  for (int k = 0; k < 3; ++k) writes[k] = writeBoxes[k]->Checked();
  std::string baseName = "temp";
  if (writes[0] || writes[1] || writes[2]) {
    w.SaveDialog1->Filter = "BIN|*.bin";
    const bool chosen = w.SaveDialog1->Execute();
    // Only ticked components are asked about: with boxes 1 and 3 ticked, the list holds the names
    // made with "1.bin" and "3.bin".
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k)
      if (writes[k])
        names.push_back(bandFileName(w.SaveDialog1->FileName, std::to_string(k + 1) + ".bin"));
    // The dialog's answer is tested first, so a cancelled dialog brings no question about
    // replacing files.
    if (chosen && replacingConfirmed(names)) {
      baseName = w.SaveDialog1->FileName;
    } else {
      // No file chosen, or the files there are kept: nothing is written, and
      // nothing under a made-up name.
      for (TCheckBox* box : writeBoxes) box->setChecked(false);
    }
  }
  {
    // The bands are packed without the gap at slot 4: b[3] is band 4, read through slot 5, and
    // b[5] is band 7. tasseledCap gets neither the sun angle, the day nor the write ticks as
    // arguments, so the form must be settled before this loop.
    graphicsProcessor processor;
    unsigned char** const* b = bands.bytes;
    for (int component = 1; component <= 3; ++component)
      processor.tasseledCap(b[0], b[1], b[2], b[3], b[4], b[5], components.plane[component - 1],
                            rows, columns, component, baseName);
  }
  // The user's own ticks come back, also when the writing was called off.
  for (int k = 0; k < 3; ++k) writeBoxes[k]->setChecked(writes[k]);
  // The planes hold the whole result now, so the input bands can go before the image is shown.
  releaseBands(bands);
  if (gapForm->colorImageCheckBox->Checked())
    showColorResult(w, components.plane[0], components.plane[1], components.plane[2], rows,
                    columns);
  w.showCoordinateReadouts();
  enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2"});
}

}  // namespace

// Prepares the borrowed form and the window's state, then hands guarded two functions: the work
// and the closing. The clock starts before the dialogs, so the logged time includes the user's
// time in them.
void TMainWindow::TasseledCapTransformation1Click(TObject*) {
  const int64_t start = processorClock();
  if (informationMessagesOn)
    ShowMessage("This utility wants Landsat bands 1, 2, 3, 4, 5 and 7, in that order.");
  // The box is "Write Float Band 1" here: a retained tick is not that.
  gapForm->endRetain();
  applyControlSettings(gapForm, tasseledCapSetUp);
  // The set-up table ticks this box but does not say whether it shows, so that is settled after
  // the table is applied.
  gapForm->colorImageCheckBox->setVisible(colorImageBoxLeftShown);
  disableSixBandMenus();
  if (inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  inputBoxResetPending = false;
  // The bands are read as 8-bit bands, whatever depth an earlier command
  // set: with a deeper one the loaders would keep 16-bit bands alone.
  dataBitDepth = 0;
  guarded([&] { transform(*this); },
          [&] {
            // Only a TIFF run creates a controller; for other input the pointer may be null, which
            // delete accepts. Nulling it keeps a later closing from deleting it twice.
            delete geotiffFileController;
            geotiffFileController = nullptr;
            closeTwoFileCommand(*this, false);
            logElapsedTime(*this, start);
            restoreInterpolationChoice();
            DataEntryForm->computeResidualCheckBox->setChecked(false);
            DataEntryForm->computeResidualCheckBox->Hide();
            imageProcessingCheck->setChecked(false);
            restoreStartControls(gapForm, gapDataFormRestoreControls());
            // Cancel leaves this false, so it is set back for the next command that uses the form.
            gapForm->setAccepted(true);
            colorImageBoxLeftShown = true;
          });
}
