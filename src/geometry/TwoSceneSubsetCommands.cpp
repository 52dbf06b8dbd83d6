// Subset Utilities | "Compute Maximum Common Extents" and Subset Images |
// "Subset Six Bands": the common rectangle of two scenes, and three bands of
// each scene brought to one pixel size and held for a box given by map
// corners.
#include <utility>

#include "app/CommandRun.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "geometry/AwaitSubsetBox.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using Controller = GEOTIFF_FILE_CONTROLLER;

bool bothTiff(const TMainWindow& w, int first, int second) {
  return isOneOf(w.extensionSlots[size_t(first)], {".tif", ".TIF"}) &&
         isOneOf(w.extensionSlots[size_t(second)], {".tif", ".TIF"});
}

void report(const std::string& line) { Form20->Memo1->Lines->Add(line); }

// One scene's header previewed: its pixel scales and corners into the
// session (corners k..k+3 of extentCorners), logged to both memos.
void previewScene(TMainWindow& w, Controller& c, int slot, int scene) {
  // The preview leaves the corners in the controller and the pixel scales in the session, where
  // the next preview overwrites them, so both are copied to the scene's own places at once.
  c.previewTiffHeader(w.fileNameSlots[size_t(slot)].c_str(), scene);
  // Scene 0 fills entries 0 to 3 and scene 1 entries 4 to 7, in the order upper left X, upper left
  // Y, lower right X, lower right Y.
  double* corners = w.extentCorners + 4 * scene;
  corners[0] = c.upperLeftX;
  corners[1] = c.upperLeftY;
  corners[2] = c.lowerRightX;
  corners[3] = c.lowerRightY;
  (scene == 0 ? w.extentScaleX1 : w.extentScaleX2) = w.pixelScaleX;
  (scene == 0 ? w.extentScaleY1 : w.extentScaleY2) = w.pixelScaleY;
  w.Memo1->Lines->Add(w.fileNameSlots[size_t(slot)]);
  report(w.fileNameSlots[size_t(slot)]);
  // Scenes count from 0 in the code and from 1 in the report; the first scene's scales carry no
  // number.
  const std::string n = scene == 0 ? "1" : "2";
  const std::string scale = scene == 0 ? "" : "2";
  report(" ");
  report("ULX" + n + " is:   " + FloatToStr(corners[0]));
  report("ULY" + n + " is:   " + FloatToStr(corners[1]));
  report("LRX" + n + " is:   " + FloatToStr(corners[2]));
  report("LRY" + n + " is:   " + FloatToStr(corners[3]));
  report("xScale" + scale + " is:   " + FloatToStr(w.pixelScaleX));
  report("yScale" + scale + " is:   " + FloatToStr(w.pixelScaleY));
  report(" ");
}

}  // namespace

// Previews both headers, works out the common rectangle and puts it into Form10's map edits,
// ImageForm's subset corners and both memos. The menu command passes slots 0 and 1; loadTwoScenes
// passes 0 and 3 and goes on to use the extentCorners and extentScale values left here. Nothing is
// returned, so a caller that depends on the result must test the layout itself.
void TMainWindow::computeCommonExtents(int firstSlot, int secondSlot) {
  disableTwoBandMenus();
  enableMenuItems(*this, {"XIONGAlgorithm", "SubtractTwoBands", "BandRatio", "HistogramMatch1"},
                  false);
  if (bothTiff(*this, firstSlot, secondSlot)) {
    // In TIFF terms: one sample a pixel, black as zero, uncompressed, 8 or 16 bits. These session
    // fields are tested before the previews below, so they must already be filled at the call.
    const bool layout = photometric == 1 && compression == 1 &&
                        (bitsPerSample == 8 || bitsPerSample == 16) && bitsPerSampleCount == 1 &&
                        (planarConfiguration == 1 || planarConfiguration == 2);
    if (!layout) {
      Refuse("The grayscale images are not acceptable TIF format! Check your input files.");
    } else {
      resetSubsetCornersOnClose = false;
      Memo1->Lines->Add(fileNameSlots[size_t(firstSlot)]);
      Controller extents;
      previewScene(*this, extents, firstSlot, 0);
      // Scene 2 comes last because the shared controller then holds its row and column counts,
      // which getRows and getColumns hand over below.
      previewScene(*this, extents, secondSlot, 1);
      ImageForm->setSecondImageUpperLeftX(extentCorners[4]);
      ImageForm->setSecondImageUpperLeftY(extentCorners[5]);
      ImageForm->setSecondImageLowerRightX(extentCorners[6]);
      ImageForm->setSecondImageLowerRightY(extentCorners[7]);
      ImageForm->setSecondImageRows(extents.getRows());
      ImageForm->setSecondImageColumns(extents.getColumns());

      // The intersection (Y grows northwards); a tie is taken from scene 2.
      report("Maximum Extents Coordinates:");
      Memo1->Lines->Add(" ");
      Memo1->Lines->Add("Common extents coordinates:  ");
      Memo1->Lines->Add(" ");
      const struct {
        int index;
        // Whether the larger of the two values bounds the common rectangle: yes for the left and
        // bottom edges, no for the top and right.
        bool larger;
        TEdit* edit;
        const char* logLabel;
        void (TImageForm::*store)(double);
        const char* reportLabel;
      } corners[] = {
          {0, true, Form10->UL_CORNER_MAPX_Data, "ULX is:  ", &TImageForm::setSubsetUpperLeftX,
           "upperLeftX is:   "},
          {1, false, Form10->UL_CORNER_MAPY_Data, "ULY is:  ", &TImageForm::setSubsetUpperLeftY,
           "upperLeftY is:   "},
          {2, false, Form10->LR_CORNER_MAPX_Data, "LRX is:  ", &TImageForm::setSubsetLowerRightX,
           "lowerRightX is:  "},
          {3, true, Form10->LR_CORNER_MAPY_Data, "LRY is:  ", &TImageForm::setSubsetLowerRightY,
           "lowerRightY is:  "},
      };
      // With X from 300000 to 500000 in scene 1 and 350000 to 550000 in scene 2, upper left X
      // takes the larger 350000 and lower right X the smaller 500000. With Y from 4200000 down to
      // 4000000 and from 4150000 down to 3950000, the result runs from 4150000 down to 4000000.
      for (const auto& k : corners) {
        const double one = extentCorners[k.index], two = extentCorners[4 + k.index];
        // On a tie the value is the same either way; only the log label of the upper left X
        // depends on the choice.
        const bool fromFirst = k.larger ? one > two : one < two;
        const double value = fromFirst ? one : two;
        // EnterButtonClick parses these texts and then overwrites the corners stored below, so a
        // text changed by the user wins over the computed value.
        k.edit->setText(FloatToStr(value));
        // Scene 2's upper-left X is logged with one blank more.
        const std::string label =
            k.index == 0 && !fromFirst ? std::string("ULX is:   ") : std::string(k.logLabel);
        Memo1->Lines->Add(label + FloatToStr(value));
        (ImageForm->*k.store)(value);
        report(k.reportLabel + FloatToStr(value));
      }
      Memo1->Lines->Add(" ");
      report(" ");
      grayscaleCheck->setChecked(false);
      Form20->Show();
      Form20->BringToFront();
    }
    // Reached after a refused layout too, but not for files other than TIFF.
    fileCounter = 0;
    enableMenuItems(*this, {"Close1"});
  } else {
    Refuse(onlyTiffInput);
  }
  enableMenuItems(*this, {"ComputeMaximumCommonExtents1"}, false);
}

// Returns the band itself when it cannot be rescaled and then leaves rescaledRows and
// rescaledColumns untouched, which is how rescaleScene tells a failure. Each size changes by the
// band's own scale over the target scale.
unsigned char** TMainWindow::rescaleBandToPixelSize(unsigned char** band, int rows,
                                                    double targetScaleY, double targetScaleX,
                                                    double ownScaleY, double ownScaleX,
                                                    int columns) {
  // 16-bit files hand over 8-bit arrays too: they are rescaled like the
  // others, so that every array keeps the size the caller takes.
  const bool layout = isOneOf(extensionSlots[0], {".tif", ".TIF"}) && photometric == 1 &&
                      compression == 1 && (bitsPerSample == 8 || bitsPerSample == 16) &&
                      bitsPerSampleCount == 1 && planarConfiguration == 1;
  // A target scale of 0 would divide by zero below.
  if (!layout || targetScaleX <= 0 || targetScaleY <= 0) return band;
  // 6000 rows at scale 10 brought to scale 20 become 6000 * 10 / 20 = 3000; a fraction is cut off,
  // so 5001 rows become 2500.
  rescaledRows = int(rows * ownScaleY / targetScaleY);
  rescaledColumns = int(columns * ownScaleX / targetScaleX);
  return graphicsProcessor().scaleNearest8(band, rows, columns, rescaledRows, rescaledColumns);
}

// Takes one band from each scene, in the first two slots.
void TMainWindow::ComputeMaximumCommonExtents2Click(TObject*) { computeCommonExtents(0, 1); }

namespace {

const char* const unexpectedSizes = "Unexpected row and column sizes.  Check your input files.";

// The three bands of a scene rescaled to the other's pixel size; false when
// the rescale could not be made (the arrays then keep their size).
bool rescaleScene(TMainWindow& w, int firstSlot, double targetY, double targetX, double ownY,
                  double ownX) {
  // Pointers to session members, row 0 for scene 1 and row 1 for scene 2, so that the loop can
  // replace each array where it is held.
  unsigned char** Session::*const bands[3][3] = {
      {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes, &Session::bandSlot3Bytes},
      {&Session::bandSlot4Bytes, &Session::bandSlot5Bytes, &Session::bandSlot6Bytes}};
  // References, so the new size written at the end lands in the session.
  int& rows = firstSlot == 0 ? w.bandSlot1Rows : w.bandSlot4Rows;
  int& columns = firstSlot == 0 ? w.bandSlot1Columns : w.bandSlot4Columns;
  // -1 marks that no rescale has been made; one that is made puts sizes of 0 or more here.
  w.rescaledRows = w.rescaledColumns = -1;
  for (unsigned char** Session::*band : bands[firstSlot == 0 ? 0 : 1])
    w.*band = w.rescaleBandToPixelSize(w.*band, rows, targetY, targetX, ownY, ownX, columns);
  if (w.rescaledRows < 0) return false;
  // Stored only after the loop, because all three bands must be scaled from the old size.
  rows = w.rescaledRows;
  columns = w.rescaledColumns;
  w.pixelScaleX = targetX;
  w.pixelScaleY = targetY;
  return true;
}

// The six bands loaded, checked and brought to one pixel size; true when
// they wait for the box.
bool loadTwoScenes(TMainWindow& w) {
  // SubsetSixBands1Click creates the controller before this call and deletes it afterwards, so the
  // arrays needed later are taken out of it here.
  Controller& c = *geotiffFileController;
  w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
  w.verifyFileSizes3(w.fileNameSlots[3], w.fileNameSlots[4], w.fileNameSlots[5]);
  // Slots 0 and 3 are the first bands of the two scenes; this fills the corners and scales used
  // further down.
  w.computeCommonExtents(0, 3);
  w.sixBandSubsetPending = true;
  w.dataBitDepth = 8;
  w.resamplingCheckBox->setChecked(false);
  // computeCommonExtents gives no sign when it refuses, so the same layout test here is what stops
  // the load.
  const bool layout = w.photometric == 1 && w.compression == 1 &&
                      (w.bitsPerSample == 8 || w.bitsPerSample == 16) &&
                      w.bitsPerSampleCount == 1 &&
                      (w.planarConfiguration == 1 || w.planarConfiguration == 2);
  if (!layout) {
    Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
    return false;
  }
  if (!w.loadGeoTiffSlot1()) return false;
  // Moves the array to the session and leaves null behind, so the controller no longer points at
  // it when it is deleted.
  w.bandSlot1Bytes = std::exchange(c.band1Array, nullptr);
  w.grayscaleCheck->setChecked(false);
  // The first loader that fails stops the ones after it.
  const bool loaded = w.loadGeoTiffSlot2() && w.loadGeoTiffSlot3() && w.loadGeoTiffPanSlot4() &&
                      w.loadGeoTiffSlot5() && w.loadGeoTiffSlot6();
  // Taken over before the result is looked at, so that after a failed load releaseSixBands finds
  // what had been read.
  w.bandSlot2Bytes = std::exchange(c.band2Array, nullptr);
  w.bandSlot3Bytes = std::exchange(c.band3Array, nullptr);
  w.bandSlot4Bytes = std::exchange(c.band4Array, nullptr);
  w.bandSlot5Bytes = std::exchange(c.band5Array, nullptr);
  w.bandSlot6Bytes = std::exchange(c.band6Array, nullptr);
  if (!loaded) return false;
  // The pan loader keeps slot 4's size as the pan size.
  w.bandSlot4Rows = w.panRows;
  w.bandSlot4Columns = w.panColumns;
  // Sizes must agree within a scene but not between the scenes, and none may be empty.
  const bool same = w.bandSlot1Rows == w.bandSlot2Rows && w.bandSlot2Rows == w.bandSlot3Rows &&
                    w.bandSlot1Columns == w.bandSlot2Columns &&
                    w.bandSlot2Columns == w.bandSlot3Columns &&
                    w.bandSlot4Rows == w.bandSlot5Rows && w.bandSlot5Rows == w.bandSlot6Rows &&
                    w.bandSlot4Columns == w.bandSlot5Columns &&
                    w.bandSlot5Columns == w.bandSlot6Columns && w.bandSlot1Rows > 0 &&
                    w.bandSlot1Columns > 0 && w.bandSlot4Rows > 0 && w.bandSlot4Columns > 0;
  if (!same) {
    Refuse(unexpectedSizes);
    return false;
  }
  // The finer scene is brought to the coarser one's pixel size.
  const double x1 = w.extentScaleX1, y1 = w.extentScaleY1;
  const double x2 = w.extentScaleX2, y2 = w.extentScaleY2;
  bool rescaled = true;
  // Scales of 10 and 20 bring scene 1 to 20; scales of 30 and 20 bring scene 2 to 30. If scene 1
  // is finer in one direction and coarser in the other, this first branch wins and it takes both
  // scales of scene 2.
  if (x1 < x2 || y1 < y2) {
    // The Y scale goes before the X scale in each pair.
    rescaled = rescaleScene(w, 0, y2, x2, y1, x1);
  } else if (x2 < x1 || y2 < y1) {
    rescaled = rescaleScene(w, 3, y1, x1, y2, x2);
  } else {
    // Nothing to rescale, but the session's pixel scale is still set to the common one, as
    // rescaleScene does in the other branches.
    w.pixelScaleX = x1;
    w.pixelScaleY = y1;
  }
  if (!rescaled) {
    Refuse(unexpectedSizes);
    return false;
  }
  // The band window shows scene 1 and holds its corners; the scenes' sizes
  // bound the boxes.
  ImageForm->setUpperLeftX(w.extentCorners[0]);
  ImageForm->setUpperLeftY(w.extentCorners[1]);
  ImageForm->setLowerRightX(w.extentCorners[2]);
  ImageForm->setLowerRightY(w.extentCorners[3]);
  // Sizes are read after the rescale, so they count pixels of the common size.
  ImageForm->setFirstSceneRows(w.bandSlot1Rows);
  ImageForm->setFirstSceneColumns(w.bandSlot1Columns);
  ImageForm->setImageRows(w.bandSlot1Rows);
  ImageForm->setImageColumns(w.bandSlot1Columns);
  ImageForm->setSecondSceneRows(w.bandSlot4Rows);
  ImageForm->setSecondSceneColumns(w.bandSlot4Columns);
  // Replaces the counts computeCommonExtents took from the file, which are those before any
  // rescale.
  ImageForm->setSecondImageRows(w.bandSlot4Rows);
  ImageForm->setSecondImageColumns(w.bandSlot4Columns);
  Form10->setImageHeight(w.bandSlot1Rows);
  Form10->setImageWidth(w.bandSlot1Columns);
  withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeGray24ToImageForm(w.bandSlot1Bytes, w.bandSlot1Rows, w.bandSlot1Columns);
  });
  ImageForm->Show();
  ImageForm->BringToFront();
  awaitSubsetBox();
  // ImageForm gets all six arrays while the session keeps its pointers too. The one size passed is
  // scene 1's; scene 2's went in through the setters above.
  ImageForm->setSixBandSubsetInputs(w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes,
                                    w.bandSlot4Bytes, w.bandSlot5Bytes, w.bandSlot6Bytes,
                                    w.bandSlot1Rows, w.bandSlot1Columns);
  // Called directly, as the handler ignores its sender: it makes the map edits, already filled
  // with the common corners, editable and turns Enter on.
  Form10->coordinatesRadioButtonClick(nullptr);
  enableMenuItems(w, {"Close1"});
  w.fileCounter = 0;
  return true;
}

// Called when the load fails; after a good one the bands stay held for the cut.
void releaseSixBands(TMainWindow& w) {
  AllocationManager manager;
  for (unsigned char** Session::*band :
       {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes, &Session::bandSlot3Bytes,
        &Session::bandSlot4Bytes, &Session::bandSlot5Bytes, &Session::bandSlot6Bytes}) {
    manager.freeByteRows(w.*band, 0);
    // Null keeps a freed array from being used or freed again through the session.
    w.*band = nullptr;
  }
}

}  // namespace

// Checks the six file types, loads the bands and leaves them waiting for a box; the cut itself
// comes later, in cutPendingBands, when Enter is clicked.
void TMainWindow::SubsetSixBands1Click(TObject*) {
  if (informationMessagesOn)
    ShowMessage("This utility wants six input files, three from Landsat or SPOT Scene #1 and three "
                "from Landsat or SPOT Scene #2 ");
  Form10->changeCheckBox->setEnabled(true);
  // This subset takes its box as map corners, so the pixel controls are off until cutPendingBands
  // turns them on again after the cut.
  for (TControl* control : std::initializer_list<TControl*>{
           Form10->pixelsRadioButton1, Form10->rubberBandButton, Form10->updateCoordinateButton1,
           Form10->multiplierButton})
    control->setEnabled(false);
  disableSixBandMenus();
  // Comes before the load, so that the corners previewScene reports appear under this heading.
  Form20->startRun("Subsetting Bands ");
  disableThreeBandMenus();
  resetSubsetCornersOnClose = false;
  imageProcessingCheck->setEnabled(false);
  imageProcessingCheck->setChecked(false);
  enableMenuItems(*this, {"fourFiles", "BroveyTransform"}, false);
  Form20->Show();
  Form20->BringToFront();
  showCoordinateReadouts();

  bool all = true;
  // Slots 0 to 2 hold scene 1 and slots 3 to 5 scene 2; one wrong type refuses the whole set.
  for (int slot = 0; slot < 6; ++slot)
    all = all && isOneOf(extensionSlots[size_t(slot)], {".tif", ".TIF"});
  if (!all) {
    Refuse("You have selected a file type that TESSAVIR does not recognize.  Please make sure "
           "you have selected the correct file type");
  } else {
    geotiffFileController = new Controller;
    // cutPendingBands tests this flag, so Enter cuts the six bands only after a complete load.
    sixBandSubsetActive = loadTwoScenes(*this);
    if (!sixBandSubsetActive) {
      // Also where a loader failed without a word: nothing waits for a box.
      EndCommandEarly();
      releaseSixBands(*this);
      sixBandSubsetPending = false;
    }
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  // No branch above returns early, so these steps follow a refusal as well.
  grayscaleCheck->setChecked(false);
  for (int index : {imageFormIndex, imageForm2Index, imageForm3Index}) imageFormShown[index] = true;
  imageProcessingCheck->setVisible(false);
  resamplingCheckBox->setVisible(false);
  enableMenuItems(*this, {"Open1"}, false);
}
