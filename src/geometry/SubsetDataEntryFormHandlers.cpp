// The handlers of the subset dialog (TForm10): how the box is given, Enter, which
// cuts the bands of the pending subset or starts the batch subset, and the batch
// subset's step that cuts and saves one run.
#include <limits>

#include "app/CommandRun.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "geometry/SubsetDataEntryForm.h"
#include "batch/BatchForm.h"
#include "platform/TextConversions.h"

namespace {

const char* const invalidNumbers = "All numerical values are not valid";
const char* const noArea =
    "The subset box has no area.  Select the upper left corner, then the lower right corner of "
    "the area of interest.";

// The six windows of a change subset named by the chosen group.
void captionChangeGroups(TForm10& dialog) {
  const bool first = dialog.RadioButton1->Checked();
  const char* const bands[2][3] = {{"1", "2", "3"}, {"4", "5", "7"}};
  TForm* const windows[] = {ImageForm, ImageForm2, ImageForm3, ImageForm4, ImageForm5, ImageForm6};
  for (int k = 0; k < 6; ++k)
    windows[k]->setCaption(std::string("Group") + (k < 3 ? "1" : "2") + " Band " +
                           bands[first ? 0 : 1][k % 3]);
}

// The one- or three-band cut of the box that stands in the band window; the
// four- and five-band subsets keep the box for their save.
void cutPendingBands(TForm10& dialog, TMainWindow& w) {
  if (w.sixBandSubsetActive && dialog.coordinatesRadioButton->Checked()) {
    if (w.informationMessagesOn)
      ShowMessage("In order to save *and* display your subset images, select 'File' | 'Save "
                  "Subset Images'");
    ImageForm->subsetTwoScenes();
    // The subset saves write the cut bands: there are some only now.
    enableMenuItems(w, {"jpg31", "bmp2", "GeoTiff3"});
    for (TButton* button : {dialog.rubberBandButton, dialog.updateCoordinateButton1,
                            dialog.multiplierButton})
      button->setEnabled(true);
    dialog.pixelsRadioButton1->setEnabled(true);
    if (dialog.changeCheckBox->Checked()) captionChangeGroups(dialog);
  } else if (w.threeBandSubsetShown) {
    ImageForm->subsetDisplayedBand();
    ImageForm->subsetImageForm2Band();
    ImageForm->subsetImageForm3Band();
  } else if (w.fourBandSubsetActive || w.fourBandSubsetLoaded || w.fiveBandSubsetActive) {
    // These bands are cut by the Save Subset Images items, with the box the window holds.
    if (w.informationMessagesOn)
      ShowMessage("In order to save *and* display your subset images, select 'File' | 'Save "
                  "Subset Images'");
    ImageForm->Hide();
  } else if (w.oneBandSubsetActive) {
    if (dialog.use8BitDisplayBitmaps) {
      ImageForm->subsetDisplayedBand8();
    } else {
      ImageForm->subsetDisplayedBand();
    }
    w.oneBandSubsetActive = false;
  } else {
    return;
  }
  // The cut, drawn or kept out of sight for the saves, or the box kept for
  // them, is the run's result; closing the form ends the run.
  awaitedStepDone();
  dialog.Close();
}

}  // namespace

bool TForm10::isNumericText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '-' || c > '9') return false;
  return true;
}

bool TForm10::mapEntriesValid() const {
  bool anyNotZero = false;
  for (TEdit* edit : {LR_CORNER_MAPY_Data, LR_CORNER_MAPX_Data, UL_CORNER_MAPY_Data,
                      UL_CORNER_MAPX_Data}) {
    if (!isNumericText(edit->Text()) || !isFloatText(edit->Text())) return false;
    anyNotZero = anyNotZero || edit->Text() != "0";
  }
  return anyNotZero;
}

bool TForm10::pixelEntries(int (&values)[4]) const {
  TEdit* const edits[] = {ulX, ulY, lrX, lrY};
  constexpr int notWhole = std::numeric_limits<int>::min();
  for (int i = 0; i < 4; ++i) {
    values[i] = StrToIntDef(edits[i]->Text(), notWhole);
    if (!isNumericText(edits[i]->Text()) || values[i] == notWhole) {
      ShowMessage(invalidNumbers);
      return false;
    }
  }
  return true;
}

void TForm10::rubberBandButtonClick(TObject*) {
  ImageForm->setDrawBox(true);
  updateCoordinateButton1->setEnabled(false);
  EnterButton->setEnabled(true);
  rubberBandButton->setEnabled(false);
}

void TForm10::pixelsRadioButton1Click(TObject*) {
  pixelsRadioButton1->setChecked(true);
  EnterButton->setEnabled(false);
  rubberBandButton->setEnabled(false);
  updateCoordinateButton1->setEnabled(true);
  coordinatesRadioButton->setChecked(false);
  for (TEdit* e : {ulX, ulY, lrX, lrY}) e->setReadOnly(false);
  for (TEdit* e : {UL_CORNER_MAPX_Data, UL_CORNER_MAPY_Data, LR_CORNER_MAPX_Data, LR_CORNER_MAPY_Data})
    e->setReadOnly(true);
}

void TForm10::coordinatesRadioButtonClick(TObject*) {
  coordinatesRadioButton->setChecked(true);
  pixelsRadioButton1->setChecked(false);
  updateCoordinateButton1->setEnabled(false);
  rubberBandButton->setEnabled(false);
  EnterButton->setEnabled(true);
  for (TEdit* e : {ulX, ulY, lrX, lrY}) e->setReadOnly(true);
  for (TEdit* e : {UL_CORNER_MAPX_Data, UL_CORNER_MAPY_Data, LR_CORNER_MAPX_Data, LR_CORNER_MAPY_Data})
    e->setReadOnly(false);
}

void TForm10::updateCoordinateButton1Click(TObject*) {
  int values[4] = {};
  // Refused entries leave Enter off: it would cut the box accepted before,
  // not the one the edits show.
  if (!pixelEntries(values)) {
    EnterButton->setEnabled(false);
    return;
  }
  updateCoordinateButton1->setEnabled(false);
  EnterButton->setEnabled(true);
  rubberBandButton->setEnabled(false);
  ImageForm->boxUpperLeftX[0] = values[0];
  ImageForm->boxUpperLeftY[0] = values[1];
  ImageForm->boxLowerRightX[0] = values[2];
  ImageForm->boxLowerRightY[0] = values[3];
}

// Doubled corners that would lie off the band window's picture are refused,
// as the box would be cut to another than the form shows.
void TForm10::multiplierButtonClick(TObject*) {
  int values[4] = {};
  if (!pixelEntries(values)) return;
  const TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  for (int i = 0; i < 4; ++i) {
    const int64_t doubled = 2 * int64_t(values[i]), limit = i % 2 ? picture->Height() : picture->Width();
    if (doubled < 0 || doubled > limit) {
      ShowMessage("Doubled, the corners would lie outside the image of " + std::to_string(picture->Width()) +
                  " x " + std::to_string(picture->Height()) + " pixels.");
      return;
    }
  }
  TEdit* const edits[] = {ulX, ulY, lrX, lrY};
  for (int i = 0; i < 4; ++i) edits[i]->setText(std::to_string(2 * values[i]));
}

// A pixel corner typed or doubled since the box was accepted: Enter would
// cut the box accepted before, not the one the form shows, so it waits for
// "Accept Pixel Entries" again. The band window's picks write the box and
// its corners together and leave Enter as it is.
void TForm10::pixelEntryChange(TObject* Sender) {
  if (!pixelsRadioButton1->Checked()) return;
  TEdit* const edits[] = {ulX, ulY, lrX, lrY};
  const int accepted[] = {ImageForm->boxUpperLeftX[0], ImageForm->boxUpperLeftY[0],
                          ImageForm->boxLowerRightX[0], ImageForm->boxLowerRightY[0]};
  constexpr int notWhole = std::numeric_limits<int>::min();
  for (int i = 0; i < 4; ++i) {
    if (edits[i] != Sender) continue;
    const int shown = isNumericText(edits[i]->Text()) ? StrToIntDef(edits[i]->Text(), notWhole) : notWhole;
    if (shown == notWhole || shown != accepted[i]) {
      EnterButton->setEnabled(false);
      updateCoordinateButton1->setEnabled(true);
    }
  }
}

void TForm10::changeCheckBoxClick(TObject*) {
  RadioButton1->setVisible(changeCheckBox->Checked());
  RadioButton2->setVisible(changeCheckBox->Checked());
}

// The georeference of the subset is set by the cut itself (the image's
// corner moved by the cut's first row and column), not by the typed text.
void TForm10::EnterButtonClick(TObject*) {
  EnterButton->setEnabled(false);
  TMainWindow& w = *MainWindow;
  const bool batchFirstBox =
      Form11->subsetSixBandsMode && Form11->isFirstSubsetPending() && Form11->fileCount > 0;
  // The cuts that take the box standing in the band window.
  const bool bandWindowCut = batchFirstBox || w.threeBandSubsetShown || w.oneBandSubsetActive ||
                             w.fourBandSubsetActive || w.fourBandSubsetLoaded ||
                             w.fiveBandSubsetActive;
  if (coordinatesRadioButton->Checked()) {
    if (!mapEntriesValid()) {
      ShowMessage(invalidNumbers);
      EnterButton->setEnabled(true);
      return;
    }
    cornerUpperLeftX = double(StrToFloat(UL_CORNER_MAPX_Data->Text()));
    cornerUpperLeftY = double(StrToFloat(UL_CORNER_MAPY_Data->Text()));
    cornerLowerRightX = double(StrToFloat(LR_CORNER_MAPX_Data->Text()));
    cornerLowerRightY = double(StrToFloat(LR_CORNER_MAPY_Data->Text()));
    ImageForm->setSubsetUpperLeftX(cornerUpperLeftX);
    ImageForm->setSubsetUpperLeftY(cornerUpperLeftY);
    ImageForm->setSubsetLowerRightX(cornerLowerRightX);
    ImageForm->setSubsetLowerRightY(cornerLowerRightY);
    // The corners are converted once, for whichever cut follows.
    if (bandWindowCut || w.sixBandSubsetActive) ImageForm->cornersFromMapCoordinates();
  }
  // A box without area would replace the band by an empty subset; the band
  // stays and the box may be given again.
  if (bandWindowCut && !ImageForm->subsetBoxHasArea()) {
    ShowMessage(noArea);
    if (pixelsRadioButton1->Checked()) {
      rubberBandButton->setEnabled(true);
      updateCoordinateButton1->setEnabled(true);
    } else {
      EnterButton->setEnabled(true);
    }
    return;
  }
  // A batch subset's first box: the batch form cuts every group with it.
  if (batchFirstBox) {
    Form11->setFirstSubsetPending(false);
    Form11->runBatchSubsetGroups();
    if (isModal()) setModalResult(mrOk);
    return;
  }
  cutPendingBands(*this, w);
}

std::vector<std::pair<std::string, bool>> TForm10::subsetBandsAndSaveRun(int run) {
  ImageForm->subsetDisplayedBand();
  ImageForm->subsetImageForm2Band();
  ImageForm->subsetImageForm3Band();
  ImageForm->subsetPanBand();
  ImageForm->subsetImageForm5Band();
  ImageForm->subsetImageForm6Band();
  return MainWindow->saveSubsetRunGeoTiffs(run);
}
