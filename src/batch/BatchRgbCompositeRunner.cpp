// One group of three bands (red, green, blue) drawn as a colour composite in
// the RGB window and written under the run's output name.
#include "app/ImageProcessingInputBox.h"
#include "batch/BatchGroup.h"
#include "batch/BatchL1gMetadata.h"
#include "batch/BatchLoaders.h"
#include "batch/BatchRunSteps.h"
#include "batch/BatchRunners.h"
#include "batch/BatchWriters.h"
#include "display/CreateBmpImage.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gReader.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "writers/ShownImages.h"

namespace {

const char* const kNotSameSize = "All three grayscale images are not the same size!  Please try again.";

bool sizeRefused(TForm11& form) {
  form.Memo1->Lines->Add(kNotSameSize);
  return form.logGroupFailed("(band sizes differ)");
}

// The run's result by the output suffix. The composite lives in the RGB
// window, which the GeoTIFF save reads while "Display Pansharpend Image" is checked.
bool writeComposite(TForm11& form) {
  Session& s = session();
  const std::string& suffix = form.outputSuffix;
  if (suffix == ".tif" || suffix == ".TIF") {
    s.setSlot1Rows(form.slotRows[1]);
    s.setSlot1Columns(form.slotColumns[1]);
    // A pan-sharpening group before may have left a ratio flag: the composite is not pan-sized.
    s.setPanRatio2X(false);
    s.setPanRatio3X(false);
    s.setPanRatio4X(false);
    s.setPanRatio6X(false);
    // The box is checked for the length of the save and cleared whatever the result, so the next
    // group does not start with it on.
    PanSharpenForm->panImageCheckBox->setChecked(true);
    const bool written = saveRgbGeoTiffRun(form);
    PanSharpenForm->panImageCheckBox->setChecked(false);
    return written;
  }
  if (suffix == ".jpg") return saveRgbJpegFromWindow(form);
  if (suffix == ".png") return saveRgbPngFromWindow(form);
  ShowMessage("Unexpected file suffix");
  return form.logGroupFailed("(unexpected output suffix " + suffix + ")");
}

// Draws slots 1-3 as red, green and blue and writes them; the bands are freed after the draw.
bool drawAndWrite(TForm11& form, int rows, int columns) {
  bool drawn;
  {
    // The inner block ends the drawer before the bands are freed.
    CREATE_BMP_IMAGE drawer;
    // The drawer's first plane is the picture's blue byte.
    drawn = drawer.writeRgb24ToRGBFormLogged(form.bandArrays[3], form.bandArrays[2],
                                             form.bandArrays[1], rows, columns);
  }
  // The picture is in the window now and writeComposite works from there, so the bands and the
  // reader can go early. A failed draw is reported only after this clean-up.
  releaseBatchGroup(form);
  // writeComposite passes this size to the session, so it must match the drawn picture.
  form.slotRows[1] = rows;
  form.slotColumns[1] = columns;
  session().setRgbFormShown(true);
  if (!drawn) return form.logGroupFailed("(the composite could not be drawn)");
  if (form.DisplayRGBImageCheckBox->Checked()) {
    RGBForm->Show();
    RGBForm->BringToFront();
    feedback().setMenuItemEnabled("Close1", true);
  }
  const bool written = writeComposite(form);
  // Comes after the write, because the writers read the picture from this window.
  closeAndEmptyWindow(RGBForm);
  return written;
}

// Refusals return through logGroupFailed and leave the clean-up to runBatchRgbComposite, which
// releases the group on every path.
bool tiffComposite(TForm11& form, const BatchGroup& group, int64_t start) {
  if (!probeFirstBand(form, group)) {
    ShowMessage("Incorrect .tiff file type.  Possibly incompatible bit depth or did you mean to "
                "select 'Display One Color Composite Image?'");
    return form.logGroupFailed("(" + group.names[0] + " is no 8- or 16-bit gray TIFF band)");
  }
  batchGeotiffFileController = std::make_unique<GEOTIFF_FILE_CONTROLLER>();
  if (!checkBandFileSizes3(form, group.names[0], group.names[1], group.names[2])) {
    ShowMessage("All three grayscale images are not acceptable TIF format! Check your input files.");
    feedback().setMenuItemEnabled("Open1", false);
    return form.logGroupFailed("(band file sizes differ)");
  }
  form.Memo1->Lines->Add("verified  ");
  bool (*const loaders[3])(TForm11&, const std::string&) = {loadTiffSlot1, loadTiffSlot2, loadTiffSlot3};
  // names[i] goes to slot i + 1, so files in the order red, green, blue fill slots 1, 2 and 3.
  for (int i = 0; i < 3; ++i)
    if (!loaders[i](form, group.names[size_t(i)]))
      return form.logGroupFailed("(" + group.names[size_t(i)] + " could not be read)");
  const Session& s = session();
  form.pixelScaleX = s.getPixelScaleX();
  form.pixelScaleY = s.getPixelScaleY();
  form.upperLeftX = s.getUpperLeftX();
  form.upperLeftY = s.getUpperLeftY();
  form.projectedCsCode = int(s.getProjectedCsCode());
  // Files of equal byte length can still differ in shape, such as 100 x 200 against 200 x 100.
  // Slots 2 and 3 are therefore compared with slot 1 before the drawer, which receives a single
  // size for all three, walks the rows.
  const int rows = form.slotRows[1], columns = form.slotColumns[1];
  if (rows <= 0 || columns <= 0 || form.slotRows[2] != rows || form.slotRows[3] != rows ||
      form.slotColumns[2] != columns || form.slotColumns[3] != columns)
    return sizeRefused(form);
  const bool written = drawAndWrite(form, rows, columns);
  form.Memo1->Lines->Add(elapsedTimeLine(start));
  return written;
}

// The metadata comes first because it sets l1gRows and l1gColumns, which the size tests and
// loaders below depend on.
bool l1gComposite(TForm11& form, const BatchGroup& group) {
  if (!readBatchL1gMetadata(form)) return form.logGroupFailed("(no band size for the L1G files)");
  batchL1gReader = std::make_unique<L1G_READER>();
  ++form.l1gRunCount;
  // All three files are measured before any is loaded, so a short blue file is refused without
  // loading red and green. At 100 rows by 200 columns each file needs at least 20000 bytes.
  for (int i = 0; i < 3; ++i)
    if (!batchL1gReader->hasBandSize(group.names[size_t(i)], form.l1gRows, form.l1gColumns))
      return form.logGroupFailed("(" + group.names[size_t(i)] + " holds less than " +
                                 std::to_string(form.l1gRows) + " x " +
                                 std::to_string(form.l1gColumns) + " bytes)");
  if (!batchL1gReader->checkBandFileSizes3(group.names[0], group.names[1], group.names[2]))
    return sizeRefused(form);
  bool (*const loaders[3])(TForm11&, const std::string&) = {loadL1gSlot1, loadL1gSlot2, loadL1gSlot3};
  for (int i = 0; i < 3; ++i)
    if (!loaders[i](form, group.names[size_t(i)]))
      return form.logGroupFailed("(" + group.names[size_t(i)] + " could not be read)");
  // The slots need no comparison here, since each L1G band was loaded at this one size.
  return drawAndWrite(form, form.l1gRows, form.l1gColumns);
}

}  // namespace

bool runBatchRgbComposite(TForm11& form, const BatchGroup& group) {
  form.Memo1->Lines->Add("Memory in is: " + std::to_string(availableMemoryLow32()));
  form.panSizeOutput = 0;
  // Moves on for TIFF groups too, and before anything can fail, so the next group finds its own
  // metadata entry. readBatchL1gMetadata steps back the same 3.
  form.metadataCursor += 3;
  // The dispatcher has already moved groupCursor past this group, so 3 means the first one. The
  // options are asked for once, and later groups reuse the slider positions.
  if (form.groupCursor == 3 && form.ImageProcessingCheckbox->Checked()) {
    TimageProcessingInputBox* box = imageProcessingInputBox;
    // The options chain reads none of these controls, so they are hidden.
    for (TControl* control : {static_cast<TControl*>(box->xiongTrackBar), static_cast<TControl*>(box->xiongScaleFactorLabel),
                              static_cast<TControl*>(box->xiongScaleFactorValue), static_cast<TControl*>(box->ndviValue),
                              static_cast<TControl*>(box->ndviScaleFactorCaption), static_cast<TControl*>(box->ndviTrackBar)})
      control->setVisible(false);
    box->ShowModal();
  }
  // Started after the dialog, so the time spent in it is not counted.
  int64_t start = processorClock();
  bool written;
  // The group must be all of one kind: one .tif beside two .L1G files ends in the last branch.
  if (groupIsTiff(group)) {
    written = tiffComposite(form, group, start);
  } else if (groupIsL1g(group)) {
    start = processorClock();
    written = l1gComposite(form, group);
  } else {
    written = form.logGroupFailed("(the three files are neither all GeoTIFF nor all L1G)");
  }
  form.Memo1->Lines->Add(elapsedTimeLine(start));
  // Cleans up after every outcome; following a draw it finds the slots already empty.
  releaseBatchGroup(form);
  form.Memo1->Lines->Add("Memory out is: " + std::to_string(availableMemoryLow32()));
  return written;
}
