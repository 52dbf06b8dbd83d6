// Pre Process | Compute Radiometric Corrections and Compute Surface
// Temperatures: one band of one scene to TOA reflectance, radiance or
// brightness temperature, shown as a grey image (and a colour image of
// temperatures), optionally written as a float band file and a 16-bit GeoTIFF.
#include <string>

#include "app/CommandRun.h"
#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "formats/hdf/AsterBandSelectionForm.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/l1g/L1gReader.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/FileNames.h"
#include "platform/TextConversions.h"
#include "radiometry/RadiometricCorrectionCommands.h"
#include "radiometry/RadiometricModes.h"
#include "radiometry/RadiometricResults.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace radiometry {

// An empty result means that no file is wanted, whether the box was clear or the dialog was
// cancelled. Callers test for it before writing a GeoTIFF and hand it unchanged to the kernels as
// the float file name.
std::string askOutputName(TMainWindow& w, TCheckBox* box, const char* filter) {
  if (!box->Checked()) return std::string();
  w.SaveDialog1->Filter = filter;
  if (w.SaveDialog1->Execute()) return w.SaveDialog1->FileName;
  box->setChecked(false);
  return std::string();
}

void showGreyResult(TMainWindow& w, unsigned char** band, int rows, int columns) {
  {
    // The drawer lives just for this block, so it is destroyed before the form comes up.
    CREATE_BMP_IMAGE drawer;
    drawer.writeGray8ToImageForm(band, rows, columns);
  }
  w.use8BitDisplayBitmaps = true;
  w.colorImageShown = false;
  ImageForm->Show();
  ImageForm->BringToFront();
  for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1"}) w.findMenuItem(item)->setEnabled(true);
}

}  // namespace radiometry

using radiometry::Kernel;
using radiometry::RadiometricMode;

namespace {

// What one run carries from the dialog to the outputs.
struct RadiometricRun {
  // Null when the number has no row in the mode table. runKernel dereferences it without a test,
  // so its caller has to rule out null first.
  const RadiometricMode* mode = nullptr;
  std::string floatFileName;  // empty while "Output Float to File" is unchecked
  std::string geoTiffFileName;
  // Handed to greyFromResult and reported by restoreDialog. It stays 0 when a run stops early, and
  // for mode 77, which does not go through greyFromResult.
  int negatives = 0;
};

// Mode 77 is left out: its layout hides the scale controls, so the hint about the scale factor
// would not help there.
bool isAsterMode(int mode) { return mode == 6 || mode == 66 || mode == 7 || mode == 777; }

// Lays the dialog out in two layers, the common settings first and the mode's own on top, then
// refreshes the labels that depend on the divisors. It has to finish before a reader branch opens
// the dialog.
void setUpDialog(TMainWindow& w, int mode, const RadiometricMode* m) {
  if (isAsterMode(mode) && w.informationMessagesOn)
    ShowMessage("If your processed image is all white or all black try adjusting the scale factor "
                "up or down.");
  // Divisors go back to 1 first because the common layout holds plain whole values, such as an
  // elevation of 45 or day 175.
  gapForm->setThresholdDivisor(1);
  gapForm->setSearchExtentsDivisor(1);
  applyControlSettings(gapForm, radiometry::commonRadiometricSetUp());
  gapForm->setScaleFactorDivisor(1);
  // An unknown mode keeps the common layout and the run goes on; the reader branches test for the
  // null mode themselves.
  if (!m) {
    w.Memo1->Lines->Add("Unrecognized Index case.");
    gapForm->refreshScaleFactorLabel();
    return;
  }
  if (mode == 11) {
    // The factors as the kernel takes them; "E-02" beside the multiplicative one.
    gapForm->setThresholdDivisor(1000000);
    gapForm->setSearchExtentsDivisor(100);
  } else if (mode == 33) {
    // With these divisors the default position 500 stands for 0.5 on the threshold bar and 0.0005
    // on the extents bar. The two bars swap roles against mode 11, where the threshold bar carries
    // the multiplicative factor.
    gapForm->setThresholdDivisor(1000);
    gapForm->setSearchExtentsDivisor(1000000);
  }
  // Applied after the common rows so that the mode's values win: for mode 9 the common band range
  // 1 to 8 becomes 2 to 10.
  applyControlSettings(gapForm, m->setUp);
  gapForm->setScaleFactorDivisor(m->scaleDivisor);
  gapForm->refreshScaleFactorLabel();
  gapForm->refreshExtentsAndThresholdLabels();
  // A table depth of 0, as for mode 1, leaves the window's depth as it was. The flag below is
  // likewise raised here but not lowered.
  if (m->dataBitDepth) w.dataBitDepth = m->dataBitDepth;
  if (m->keepBoth8And16Bit) w.keepBoth8And16Bit = true;
  if (mode == 3) {
    // B61 files are the low-gain band, B62 the high-gain band.
    const std::string& path = w.fileNameSlots[0];
    // The gain digit sits just before a four-character extension. In B61.tif, seven characters
    // long, index 7 - 5 = 2 is '1', so low gain. A path under five characters yields a blank and
    // takes the default below.
    const char gain = path.size() >= 5 ? path[path.size() - 5] : ' ';
    if (gain == '1' || gain == '2') {
      gapForm->setThermalHighGain(gain == '2');
    } else {
      ShowMessage("Difficulty reading thermal band file.  Setting gain='high' as default");
      gapForm->setThermalHighGain(true);
    }
  }
}

// Runs once after whichever reader branch was taken, including refused and cancelled runs, so that
// the shared dialog is ready for its next user.
void restoreDialog(TMainWindow& w, const RadiometricRun& run) {
  restoreStartControls(gapForm, radiometry::radiometricRestore());
  // Set back to true so that a Cancel in this run does not carry over to a later one.
  gapForm->setAccepted(true);
  gapForm->setThresholdDivisor(1);
  gapForm->setSearchExtentsDivisor(1);
  gapForm->setScaleFactorDivisor(1);
  gapForm->refreshExtentsAndThresholdLabels();
  w.Memo1->Lines->Add("Number of negative reflectances computed is:  " + IntToStr(run.negatives));
  w.Memo1->Lines->Add("  ");
}

// Picks the kernel named by the mode and feeds it slot 1's bytes or words at the slot's size, so
// both must be set beforehand. The caller owns the float rows returned and frees them with
// freeFloatRows. Kernel::none gives null.
float** runKernel(TMainWindow& w, const RadiometricRun& run) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  const int mode = run.mode->mode;
  const std::string& name = run.floatFileName;
  graphicsProcessor processor;
  switch (run.mode->kernel) {
    case Kernel::toa8:
      return processor.toaReflectance8(w.bandSlot1Bytes, rows, columns, name, mode);
    case Kernel::temperature7:
      return processor.surfaceTemperatureLandsat7(w.bandSlot1Bytes, rows, columns, name);
    case Kernel::ali16:
      return processor.toaReflectanceAli16(w.bandSlot1Words, rows, columns,
                                           gapForm->comparisonRadiusTrackBar->Position(),
                                           mode == 9 ? 1 : 2);
    case Kernel::landsat8: {
      // The two readings are passed on for mode 11 alone. In mode 12 the extents bar still holds
      // the solar elevation from the common layout, not an additive factor, so that call gets 1.0
      // for both.
      const float additive = float(gapForm->number(gapForm->gapSearchExtentsTrackBar));
      const float multiplicative = float(gapForm->number(gapForm->gapThresholdTrackBar));
      return mode == 11 ? processor.toaLandsat8Band16(w.bandSlot1Words, rows, columns, name,
                                                      additive, multiplicative, 11)
                        : processor.toaLandsat8Band16(w.bandSlot1Words, rows, columns, name, 1.0f,
                                                      1.0f, 12);
    }
    case Kernel::temperature8:
      // The values 1000000 and 1000 match the divisors setUpDialog gives the two bars in mode 33;
      // a change in one place has to be checked against the other.
      return processor.surfaceTemperatureLandsat8Aster(w.bandSlot1Words, rows, columns, name,
                                                       1000000, 1000, 33, 0);
    case Kernel::rapidEye:
      // Mode 225 hides the band bar, so a fixed 1 is passed instead of a position the user cannot
      // see.
      return processor.toaReflectanceRapidEye16(
          w.bandSlot1Words, rows, columns, name, mode,
          mode == 224 ? gapForm->comparisonRadiusTrackBar->Position() : 1);
    case Kernel::none: break;
  }
  return nullptr;
}

// The probe of slot 1's own file: one gray (or one-sample planar) band of
// 8 or 16 bits, uncompressed, as deep as the mode's kernel reads.
bool acceptedInput(TMainWindow& w, const RadiometricMode* m) {
  // The probe comes first because the checks below read the header fields it leaves in the window,
  // among them bitsPerSample.
  w.probeTiffHeader(w.fileNameSlots[0]);
  if (!w.grayBandProbed(ProbedDepth::eightOrSixteen, ProbedPlanes::chunkyOrOnePlane, true)) {
    Refuse(onlyTiffInput);
    return false;
  }
  // The depth is compared when the mode has a kernel to feed. For mode 1, which reads bytes, a
  // 16-bit file is refused here. An unknown mode, or one without a kernel, passes at either depth.
  if (m && m->kernel != Kernel::none && m->sixteenBitInput != (w.bitsPerSample == 16)) {
    Refuse(m->sixteenBitInput ? "Input files must be 16-bit" : "Input files must be 8-bit");
    return false;
  }
  return true;
}

// Gives back slot 1's byte rows and leaves its word rows alone. It relies on bandSlot1Rows still
// describing the array, so call it before the size changes. Clearing the pointer makes a second
// call do nothing.
void freeSlot1(TMainWindow& w, GEOTIFF_FILE_CONTROLLER& controller) {
  if (w.bandSlot1Bytes) controller.releaseBandArray8(w.bandSlot1Bytes, w.bandSlot1Rows);
  w.bandSlot1Bytes = nullptr;
}

// Loads the band into slot 1, opens the dialog, then derives the GeoTIFF, the extremes, the
// temperature classes and the grey image from one float result. That result is freed after its
// last reader, and the controller is deleted last because it releases the slot's arrays.
void computeFromGeoTiff(TMainWindow& w, RadiometricRun& run) {
  if (!acceptedInput(w, run.mode)) {
    w.fileCounter = 0;
    w.findMenuItem("Close1")->setEnabled(true);
    return;
  }
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  // Calibration needs every pixel: the band is loaded at full size.
  const bool resampling = w.resamplingCheckBox->Checked();
  w.resamplingCheckBox->setChecked(false);
  const bool loaded = w.loadGeoTiffSlot1();
  // Put back right after the load, whether or not it succeeded, so the user's choice outlives the
  // forced full-size read.
  w.resamplingCheckBox->setChecked(resampling);
  // Pointers are taken, not pixels: slot 1 and the controller refer to the same rows, which is why
  // the release goes through the controller.
  w.bandSlot1Bytes = controller.band1Array;
  w.bandSlot1Words = controller.band1Array16;
  w.grayscaleCheck->setChecked(false);
  w.bandSlot1Rows = controller.getRows();
  w.bandSlot1Columns = controller.getColumns();
  // Tells whether the array of the depth this mode's kernel reads was filled.
  const bool inputThere = run.mode && (run.mode->sixteenBitInput ? w.bandSlot1Words != nullptr
                                                                 : w.bandSlot1Bytes != nullptr);

  // An unknown mode, or one without a kernel, is let in too: the dialog still opens and the memo
  // then says that the index was not recognized.
  if (loaded && (inputThere || !run.mode || run.mode->kernel == Kernel::none)) {
    gapForm->ShowModal();
    const bool accepted = gapForm->getAccepted();
    // A Cancel ends the run there: no file names are asked.
    if (!accepted) {
      w.ownsSlot1Words = false;
      EndCommandEarly();
    }
    // The cast comes before the division, so a position of 500 with a divisor of 1000 gives 0.5
    // and is not cut to 0.
    const float scale =
        float(gapForm->ScaleFactorTrackBar->Position()) / gapForm->scaleFactorDivisor;
    if (accepted) {
      run.floatFileName = radiometry::askOutputName(w, gapForm->OutputFloatToFileCheckBox, "BIN|*.bin");
      run.geoTiffFileName = radiometry::askOutputName(w, gapForm->writeBand3CheckBox, "TIFF|*.tif");
    }

    if (accepted && (!run.mode || run.mode->kernel == Kernel::none)) {
      w.Memo1->Lines->Add("Unrecognized Index case.");
    } else if (accepted) {
      const RadiometricMode& m = *run.mode;
      const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
      float** result = runKernel(w, run);
      // The name is empty when the box was clear or its save dialog was cancelled.
      if (m.writesGeoTiff && !run.geoTiffFileName.empty())
        w.saveFloatGeoTiff16(result, run.geoTiffFileName, m.reflectance);
      // Rows of the mode table that name a maximum line also name a minimum line, so one test
      // covers both.
      if (m.maxLine) {
        graphicsProcessor extremes;
        w.Memo1->Lines->Add(m.maxLine + FloatToStr(extremes.shownMaxValueFloat(result, rows, columns)));
        w.Memo1->Lines->Add(m.minLine + FloatToStr(extremes.shownMinValueFloat(result, rows, columns)));
      }
      if (m.temperature && gapForm->colorImageCheckBox->Checked()) {
        gapForm->LandsatTMRadioButton1->Show();
        gapForm->LandsatETMRadioButton1->Show();
        radiometry::drawTemperatureClasses(result, rows, columns);
      }
      // The words can go before the grey image is made, since greyFromResult takes the float
      // result and the byte rows. What remains to show is 8-bit, hence the new depth.
      if (m.releasesWords) {
        controller.releaseBandArray16(w.bandSlot1Words, rows);
        w.bandSlot1Words = nullptr;
        w.ownsSlot1Words = false;
        w.dataBitDepth = 8;
      }
      // The result may be the byte rows passed in or a different array. The old rows are freed
      // when the pointers differ; freeing them otherwise would leave slot 1 pointing at released
      // memory.
      unsigned char** grey = radiometry::greyFromResult(m.grey, result, w.bandSlot1Bytes, rows,
                                                        columns, scale, run.negatives);
      if (grey != w.bandSlot1Bytes) freeSlot1(w, controller);
      w.bandSlot1Bytes = grey;
      AllocationManager().freeFloatRows(result, rows);
      if (gapForm->RenderImageCheckBox->Checked()) {
        // The drawing has to happen here, because freeSlot1 gives the rows back below.
        radiometry::showGreyResult(w, w.bandSlot1Bytes, rows, columns);
        if (m.temperature)
          ShowMessage("If your grayscal thermal image is all white, decrease the graphics scale "
                      "factor");
      }
    }
    // Cancelled or not, the band loaded for the run goes: nothing later reads
    // it, and the next run would load over it.
    freeSlot1(w, controller);
  } else if (loaded) {
    // The mode cannot be null here: a loaded band with a null mode takes the first branch.
    Refuse(run.mode->sixteenBitInput ? "Input files must be 16-bit" : "Input files must be 8-bit");
  } else {
    // The loader's reader said why the band could not be read.
    EndCommandEarly();
  }
  // Deleted after the last freeSlot1, which still needs the controller.
  delete geotiffFileController;
  geotiffFileController = nullptr;
  w.findMenuItem("Close1")->setEnabled(true);
}

// The band selection form's entry of an ASTER band number (band 3: the nadir
// or the backward-looking one, as the dialog's 3N/3B buttons say). The
// entries run VNIR 1, 2, 3N, 3B, then SWIR 4-9 and TIR 10-14.
const char* asterDataSet(int band) {
  // Turns a band number into a place in the 15-entry list. Band 2 gives 1, band 3 gives 2 or, with
  // 3B chosen, 3.
  int index = band - 1;
  if (band == 3 && gapForm->Radio3B->Checked()) index = 3;
  // From band 4 on, the extra entry for 3B makes up for counting from zero, so band 4 is entry 4
  // and band 14 is entry 14.
  if (band >= 4) index = band;
  // Keeps the index within 0 to 14 whatever band number comes in.
  return TForm49::bandNames[index < 0 ? 0 : index > 14 ? 14 : index];
}

// Reads one band out of an HDF file into local word and byte rows, which this function frees
// itself. Unlike the GeoTIFF path, slot 1 receives the size but not the arrays.
void computeFromAsterHdf(TMainWindow& w, RadiometricRun& run) {
  const std::string& path = w.fileNameSlots[0];
  if (path.find("AST_L1B") == std::string::npos) {
    Refuse("Apparently not an ASTER L1B HDF format file");
    return;
  }
  w.use8BitDisplayBitmaps = true;
  gapForm->ShowModal();
  // An unknown mode becomes 0, which fails the test below and ends the command early.
  const int mode = run.mode ? run.mode->mode : 0;
  const bool asterMode = mode == 66 || mode == 777 || mode == 77;
  if (gapForm->getAccepted() && asterMode) {
    const int band = gapForm->comparisonRadiusTrackBar->Position();
    // Must be set before the read, because readAsterL1bBand is given no band argument.
    Form49->bandBox->setText(asterDataSet(band));
    run.floatFileName =
        radiometry::askOutputName(w, gapForm->OutputFloatToFileCheckBox, "BIN|*.bin");
    run.geoTiffFileName = radiometry::askOutputName(w, gapForm->writeBand3CheckBox, "TIFF|*.tif");
    const float scale =
        float(gapForm->ScaleFactorTrackBar->Position()) / gapForm->scaleFactorDivisor;

    hdfFileController = new HDF_FILE_CONTROLLER;
    int rows = 0, columns = 0;
    uint16_t** words = hdfFileController->readAsterL1bBand(path, &rows, &columns, false);
    // The conversion is passed no source rows, so it is tried just when the read has succeeded.
    unsigned char** bytes = words ? hdfFileController->asterArrayTo8Bit(nullptr, rows, columns)
                                  : nullptr;
    if (!words || !bytes) {
      Refuse("Failed to open HDF file.");
    } else {
      w.bandSlot1Rows = rows;
      w.bandSlot1Columns = columns;
      graphicsProcessor processor;
      const bool writeGeoTiff = !run.geoTiffFileName.empty();
      // The table gives mode 77 no kernel, so its temperatures are computed by a direct call here
      // and not through runKernel.
      if (mode == 77) {
        float** temperatures = processor.surfaceTemperatureLandsat8Aster(
            words, rows, columns, run.floatFileName, 1.0f, 1000, 77, band);
        if (writeGeoTiff) w.saveFloatGeoTiff16(temperatures, run.geoTiffFileName, false);
        if (gapForm->colorImageCheckBox->Checked()) {
          RGBForm->legendLabels[8]->Show();
          radiometry::drawTemperatureClasses(temperatures, rows, columns);
        }
        AllocationManager().freeFloatRows(temperatures, rows);
        if (gapForm->RenderImageCheckBox->Checked()) {
          // The thermal band itself, stretched, beside the temperatures.
          radiometry::showGreyResult(w, bytes, rows, columns);
          w.showGrayThumbnail();
          for (const char* item :
               {"FlipImageNS1", "RotateImage180Degrees1", "ZoomOut", "EnterCornerCoordinatesandScale"})
            w.findMenuItem(item)->setEnabled(true);
          w.ZoomFactorTag->Show();
          w.zoomFactorValue->Show();
        }
      } else {
        float** result = processor.toaReflectance8(bytes, rows, columns, run.floatFileName, mode);
        if (writeGeoTiff) w.saveFloatGeoTiff16(result, run.geoTiffFileName, mode == 66);
        if (mode == 66) {
          w.Memo1->Lines->Add("Band1 Max Reflectane Value is: " +
                              FloatToStr(processor.shownMaxValueFloat(result, rows, columns)));
          w.Memo1->Lines->Add("Band1 Min Reflectane Value is: " +
                              FloatToStr(processor.shownMinValueFloat(result, rows, columns)));
        }
        // The return value is dropped because the overlay is drawn into the bytes passed in, and
        // those same rows are shown below.
        radiometry::greyFromResult(radiometry::GreyRule::overlay, result, bytes, rows, columns,
                                   scale, run.negatives);
        AllocationManager().freeFloatRows(result, rows);
        if (gapForm->RenderImageCheckBox->Checked())
          radiometry::showGreyResult(w, bytes, rows, columns);
        w.findMenuItem("Close1")->setEnabled(true);
      }
    }
    // Each array is tested by itself, since the words may exist when the conversion to bytes has
    // failed.
    if (bytes) AllocationManager().freeByteRows(bytes, rows);
    if (words) AllocationManager().freeUInt16Rows(words, rows);
    // Cleared before the delete so that the controller does not keep a pointer to rows freed just
    // above.
    hdfFileController->bandArray16 = nullptr;
    delete hdfFileController;
    hdfFileController = nullptr;
  } else {
    // Cancelled, or not an ASTER item: only those read an HDF band.
    EndCommandEarly();
  }
  w.showCoordinateReadouts();
}

// The band's size by the digit before ".L1G" ('1' in B10.L1G): the pan size
// for band 8, the thermal size for band 6 (the band size when the metadata
// gave none), the band size for the reflective bands. Another digit is told
// and leaves the sizes as they are.
void takeL1gBandSize(TMainWindow& w, char digit) {
  int lines = w.l1gBandLines, samples = w.l1gBandSamples;
  if (digit == '8') {
    lines = w.l1gPanLines;
    samples = w.l1gPanSamples;
  } else if (digit == '6') {
    if (w.metaThermalLines > 0 && w.metaThermalSamples > 0) {
      lines = w.metaThermalLines;
      samples = w.metaThermalSamples;
    }
  } else if (std::string("123457").find(digit) == std::string::npos) {
    ShowMessage("Probably not a valid L1G Landsat file");
    return;
  }
  // One size goes to the session, the L1G fields and slot 1, so the three agree. For band 8 this
  // replaces l1gBandLines with the pan size, which is where computeFromL1g picks it up.
  w.currentRows = w.l1gBandLines = w.bandSlot1Rows = lines;
  w.currentColumns = w.l1gBandSamples = w.bandSlot1Columns = samples;
}

// Headerless Landsat 7 bands: reflectance, radiance or band 6 temperature,
// shown in grey (every pixel written) and, for temperatures, in eight classes.
void computeFromL1g(TMainWindow& w, RadiometricRun& run) {
  const std::string& path = w.fileNameSlots[0];
  // Sixth character from the end: in B61.L1G, index 7 - 6 = 1 is '6', the band. The gain digit
  // read in setUpDialog is the one after it.
  const char digit = path.size() >= 6 ? path[path.size() - 6] : '\0';
  // A thermal size from an earlier scene must not size this one.
  w.metaThermalLines = w.metaThermalSamples = 0;
  // The metadata is loaded before takeL1gBandSize, which chooses among the sizes it supplies.
  w.l1gMetadataOk = w.loadL1gMetadata();
  takeL1gBandSize(w, digit);
  const int rows = w.l1gBandLines, columns = w.l1gBandSamples;
  L1G_READER reader;
  // Nothing has been allocated yet, so this early return leaves nothing to free.
  if (!w.l1gMetadataOk || !reader.hasBandSize(path, rows, columns)) {
    Refuse("Unexpected row and column sizes.  Check your input files.");
    return;
  }
  AllocationManager manager;
  // The band stays in local rows and is not stored in slot 1; it is freed at the end on both the
  // accepted and the cancelled path.
  unsigned char** band = manager.allocateByteRows(nullptr, rows, columns);
  // The file goes into the reader's own buffer first, and the next call spreads that buffer over
  // the rows.
  reader.readWholeFile(path);
  reader.copyBufferToRows(band, rows, columns);

  // No GeoTIFF is written from L1G bands.
  gapForm->writeBand3CheckBox->setChecked(false);
  gapForm->writeBand3CheckBox->Hide();
  gapForm->ShowModal();
  const bool accepted = gapForm->getAccepted();
  const float scale =
      float(gapForm->ScaleFactorTrackBar->Position()) / gapForm->scaleFactorDivisor;
  // A Cancel ends the run there: no file name is asked.
  if (!accepted) EndCommandEarly();
  if (accepted) run.floatFileName = radiometry::askOutputName(w, gapForm->OutputFloatToFileCheckBox, "BIN|*.bin");
  // Needed even after takeL1gBandSize, which returns without setting slot 1's size when the digit
  // is not a known band.
  w.bandSlot1Rows = rows;
  w.bandSlot1Columns = columns;
  const int mode = run.mode ? run.mode->mode : 0;
  if (accepted) {
    graphicsProcessor processor;
    // Stays null for a mode this format does not handle, which skips the grey image below.
    float** result = nullptr;
    if (mode == 1 || mode == 2) {
      result = processor.toaReflectance8(band, rows, columns, run.floatFileName, mode);
    } else if (mode == 3) {
      result = processor.surfaceTemperatureLandsat7(band, rows, columns, run.floatFileName);
      if (gapForm->colorImageCheckBox->Checked())
        radiometry::drawTemperatureClasses(result, rows, columns, 8);
    } else {
      w.Memo1->Lines->Add("Unrecognized Index case.");
    }
    if (result) {
      // No rows are passed in, so the grey image is an array separate from the input band and each
      // is freed on its own.
      unsigned char** grey = radiometry::greyFromResult(radiometry::GreyRule::fresh, result,
                                                        nullptr, rows, columns, scale,
                                                        run.negatives);
      manager.freeFloatRows(result, rows);
      if (gapForm->RenderImageCheckBox->Checked())
        radiometry::showGreyResult(w, grey, rows, columns);
      manager.freeByteRows(grey, rows);
    }
  }
  manager.freeByteRows(band, rows);
  w.findMenuItem("Close1")->setEnabled(true);
}

}  // namespace

// The common route behind the menu items: look up the mode, lay out the dialog, let the file
// extension choose the reader branch, then restore the dialog. The branches return normally after
// a refusal or a Cancel, so the restore is reached in those cases too.
void TMainWindow::computeRadiometricCorrection(int mode) {
  if (informationMessagesOn)
    ShowMessage("This utility wants a single Landsat 7, Landsat 8, SPOT, RapidEye or ASTER band");
  disableOneBandMenus();
  resetGapDataForm();
  findMenuItem("T1")->setEnabled(false);
  RadiometricRun run;
  run.mode = radiometry::findRadiometricMode(mode);
  imageProcessingCheck->setChecked(false);
  imageProcessingCheck->setEnabled(false);
  showCoordinateReadouts();
  setUpDialog(*this, mode, run.mode);

  const std::string& extension = extensionSlots[0];
  if (extension == ".tif" || extension == ".TIF") {
    computeFromGeoTiff(*this, run);
  } else if (extension == ".hdf" || extension == ".HDF") {
    computeFromAsterHdf(*this, run);
  } else if (extension == ".L1G") {
    computeFromL1g(*this, run);
  } else {
    Refuse("Input files are not acceptable TIFF or L1G format");
  }
  restoreDialog(*this, run);
}

// Each handler passes the number of a row in the mode table, and the layout and the kernel follow
// from that row. A number given here without a row would end in the unrecognized-index message.
void TMainWindow::ComputeLandsatTOAReflectanceClick(TObject*) { computeRadiometricCorrection(1); }
void TMainWindow::ComputeLandsatTOARadianceClick(TObject*) { computeRadiometricCorrection(2); }
void TMainWindow::Landsat8TOAReflectance1Click(TObject*) { computeRadiometricCorrection(12); }
void TMainWindow::Landsat8TOARadiance1Click(TObject*) { computeRadiometricCorrection(11); }
void TMainWindow::ComputeSPOTTOAReflectance1Click(TObject*) { computeRadiometricCorrection(4); }
void TMainWindow::ComputeSPOTTOARadiance1Click(TObject*) { computeRadiometricCorrection(5); }
void TMainWindow::EO1ALIReflectanceClick(TObject*) { computeRadiometricCorrection(9); }
void TMainWindow::EO1ALIRadianceClick(TObject*) { computeRadiometricCorrection(10); }
void TMainWindow::Landsat71Click(TObject*) { computeRadiometricCorrection(3); }
void TMainWindow::Landsat81Click(TObject*) { computeRadiometricCorrection(33); }
// This mode yields temperatures from an HDF file. A GeoTIFF gets as far as the dialog, then the
// unrecognized-index message, as the mode has no kernel.
void TMainWindow::ASTERL1BTIR1Click(TObject*) { computeRadiometricCorrection(77); }
void TMainWindow::RapidEyeReflectance1Click(TObject*) { computeRadiometricCorrection(224); }
void TMainWindow::RapidEyeRadiance1Click(TObject*) { computeRadiometricCorrection(225); }

// ASTER bands come as GeoTIFF files or inside L1B HDF files.
static void asterCorrection(TMainWindow& w, int tiffMode, int hdfMode) {
  const std::string& extension = w.extensionSlots[0];
  if (extension == ".hdf" || extension == ".HDF") {
    // HDF input has its own mode numbers, because computeFromAsterHdf accepts 66 and 777 but not 6
    // and 7.
    w.computeRadiometricCorrection(hdfMode);
  } else if (extension == ".tif" || extension == ".TIF") {
    w.computeRadiometricCorrection(tiffMode);
  } else {
    Refuse("Wrong file type");
  }
}

void TMainWindow::ComputeASTERTOAReflectance1Click(TObject*) { asterCorrection(*this, 6, 66); }
void TMainWindow::ComputeASTERTOARadiance1Click(TObject*) { asterCorrection(*this, 7, 777); }
