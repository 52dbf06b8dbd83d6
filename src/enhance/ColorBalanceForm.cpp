/*
 * Lets the user try red, green and blue offsets on a small piece of the RGB window's picture
 * before applying them to the whole. setUpFromRgbImage starts an adjustment by creating
 * colorBalanceBmpImage and copying the centre piece into both chips. Moving or updating previews
 * the track bar offsets on the adjust chip, always starting from a saved copy. Apply and Cancel
 * both finish in endAdjustment, which frees the buffer and the object. chipBufferHeld and
 * firstChipUpdate record whether that copy exists and must change together with it.
 */
#include "enhance/ColorBalanceForm.h"

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/RGBForm.h"
#include "platform/TextConversions.h"

TColorBalanceForm* ColorBalanceForm = nullptr;
// Null means no adjustment is open; the handlers test it before use, because the form can outlive
// an adjustment.
CREATE_BMP_IMAGE* colorBalanceBmpImage = nullptr;

namespace {

// The step equals the width and height of a chip, so one click moves to the adjoining piece. Half
// of it is the nearest a chip's centre may come to the picture's edge.
constexpr int chipStep = 256;
constexpr int halfChip = 128;

TLabel* makeLabel(TWinControl* parent, const char* name, const char* caption, int left, int top) {
  auto* label = new TLabel(parent, name);
  label->setCaption(caption);
  label->setBounds(left, top, 80, 16);
  return label;
}

// A bitmap of zero size clears the picture while keeping the image control for the next
// adjustment.
void emptyChip(TImage* chip) {
  TBitmap* bitmap = chip->Picture()->Bitmap();
  bitmap->setWidth(0);
  bitmap->setHeight(0);
  bitmap->Modified();
}

}  // namespace

TColorBalanceForm::TColorBalanceForm(TComponent* owner) : TForm(owner, "ColorBalanceForm") {
  setCaption("Color Balance Form");
  // Without a close box the user leaves through Apply or Cancel, which both end the adjustment
  // properly.
  setBorderIcons(0);
  // Above the other windows.
  setFormStyle(fsStayOnTop);
  setClientSize(560, 448);
  baseImage = new TImage(this, "baseImage");
  baseImage->setBounds(16, 8, 256, 256);
  adjustImage = new TImage(this, "adjustImage");
  adjustImage->setBounds(288, 8, 256, 256);
  Label1 = makeLabel(this, "Label1", "Base Image", 16, 268);
  Label2 = makeLabel(this, "Label2", "Adjust Image", 288, 268);

  colorBalanceGroupBox = new TGroupBox(this, "colorBalanceGroupBox");
  colorBalanceGroupBox->setCaption("Color Balance");
  colorBalanceGroupBox->setBounds(16, 290, 360, 150);
  // Each row holds the addresses of the form's own pointers, so the loop below both creates the
  // controls and stores them in the members. A further bar needs only a row here, and room in the
  // group box.
  const struct {
    TTrackBar** bar;
    const char* name;
    TLabel** caption;
    const char* captionName;
    TLabel** value;
    const char* valueName;
  } bars[] = {
      {&TrackBarRed, "TrackBarRed", &Red, "Red", &redValue, "redValue"},
      {&TrackBarGreen, "TrackBarGreen", &Green, "Green", &greenValue, "greenValue"},
      {&TrackBarBlue, "TrackBarBlue", &Blue, "Blue", &blueValue, "blueValue"},
  };
  int top = 20;
  for (const auto& entry : bars) {
    *entry.caption = makeLabel(colorBalanceGroupBox, entry.captionName, entry.captionName, 8, top + 6);
    *entry.bar = new TTrackBar(colorBalanceGroupBox, entry.name);
    (*entry.bar)->setBounds(56, top, 220, 33);
    (*entry.bar)->setRange(-255, 255);
    (*entry.bar)->setPosition(0);
    *entry.value = makeLabel(colorBalanceGroupBox, entry.valueName, "", 288, top + 6);
    (*entry.bar)->setValueLabel(*entry.value, [](int position) { return IntToStr(position); });
    top += 40;
  }

  // The same pattern, with a member function pointer for each click; the lambda copies it, since
  // the table is gone once the constructor returns.
  const struct {
    TButton** button;
    const char* name;
    const char* caption;
    void (TColorBalanceForm::*click)(TObject*);
  } buttons[] = {
      {&Button1, "Button1", "Update Color Chip", &TColorBalanceForm::Button1Click},
      {&Button2, "Button2", "Apply To Image", &TColorBalanceForm::Button2Click},
      {&Button3, "Button3", "Cancel", &TColorBalanceForm::Button3Click},
  };
  top = 296;
  for (const auto& entry : buttons) {
    *entry.button = new TButton(this, entry.name);
    (*entry.button)->setCaption(entry.caption);
    (*entry.button)->setBounds(392, top, 150, 25);
    (*entry.button)->OnClick = [this, click = entry.click](TObject* sender) { (this->*click)(sender); };
    top += 34;
  }
  // Enter applies and Escape cancels.
  Button2->Default = true;
  Button3->Cancel = true;

  navigateLabel = makeLabel(this, "navigateLabel", "Navigate Image", 392, 404);
  horizontalButton = new TUpDown(this, "horizontalButton");
  horizontalButton->setBounds(496, 400, 17, 24);
  horizontalButton->OnClickButton = [this](TObject* sender, TUDBtnType button) {
    horizontalButtonClick(sender, button);
  };
  verticalButton = new TUpDown(this, "verticalButton");
  verticalButton->setBounds(520, 400, 17, 24);
  verticalButton->OnClickButton = [this](TObject* sender, TUDBtnType button) {
    verticalButtonClick(sender, button);
  };
  // Starting values only; setUpFromRgbImage sets the real limits from the picture.
  for (TUpDown* button : {horizontalButton, verticalButton}) {
    button->setMin(0);
    button->setPosition(10);
  }
}

// Starts an adjustment on the picture now in the RGB window. It has to run before the form is
// shown and before the caller positions the arrows, whose limits are set here.
void TColorBalanceForm::setUpFromRgbImage() {
  // An adjustment that was neither applied nor cancelled is dropped.
  if (colorBalanceBmpImage) {
    // The buffer is freed through the object, so this must come before the delete.
    if (chipBufferHeld) colorBalanceBmpImage->freeColorBalanceBuffer();
    delete colorBalanceBmpImage;
    colorBalanceBmpImage = nullptr;
    firstChipUpdate = 1;
    chipBufferHeld = 0;
  }
  colorBalanceBmpImage = new CREATE_BMP_IMAGE;
  const TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  rgbImageWidth = picture->Width();
  rgbImageHeight = picture->Height();
  centreColumn = rgbImageWidth / 2;
  centreRow = rgbImageHeight / 2;
  horizontalButton->Increment = chipStep;
  horizontalButton->setMin(halfChip);
  // For a picture 1000 wide the centre column may run from 128 to 872; a start at 500 moves to 756
  // with one click.
  horizontalButton->setMax(rgbImageWidth - halfChip);
  // Its up arrow moves the chip towards the top of the picture.
  verticalButton->Increment = -chipStep;
  verticalButton->setMin(halfChip);
  verticalButton->setMax(rgbImageHeight - halfChip);
  colorBalanceBmpImage->copyColorBalanceBaseImage(centreRow, centreColumn);
  colorBalanceBmpImage->copyColorBalanceAdjustImage();
  // Offsets an open adjustment left on the bars are what Apply would add:
  // the adjust chip shows them from the start.
  if (TrackBarBlue->Position() || TrackBarGreen->Position() || TrackBarRed->Position())
    previewOffsets();
}

// Saves the untouched adjust chip once per adjustment. Later calls return at once; saving again
// would store a chip that already carries offsets, and the next preview would add to them.
void TColorBalanceForm::saveFirstChip() {
  if (!firstChipUpdate) return;
  colorBalanceBmpImage->saveColorBalanceAdjustImage();
  chipBufferHeld = 1;
  firstChipUpdate = 0;
}

// The offsets always act on the saved chip, so repeated updates do not add up.
void TColorBalanceForm::previewOffsets() {
  saveFirstChip();
  colorBalanceBmpImage->applyColorBalanceOffsets(TrackBarBlue->Position(),
                                                 TrackBarGreen->Position(), TrackBarRed->Position());
  adjustImage->Refresh();
}

void TColorBalanceForm::Button1Click(TObject*) {
  if (colorBalanceBmpImage) previewOffsets();
}

void TColorBalanceForm::horizontalButtonClick(TObject*, TUDBtnType) {
  if (!colorBalanceBmpImage) return;
  // The row comes first, from the vertical button, then the column.
  colorBalanceBmpImage->copyColorBalanceBaseImage(verticalButton->Position(),
                                                  horizontalButton->Position());
  // The buffer must exist before the base chip is saved. After a move the offsets have to act on
  // the new piece, so the base chip is saved before previewOffsets runs.
  saveFirstChip();
  colorBalanceBmpImage->saveColorBalanceBaseImage();
  previewOffsets();
}

// Either arrow rereads both positions, so one handler serves both.
void TColorBalanceForm::verticalButtonClick(TObject* sender, TUDBtnType button) {
  horizontalButtonClick(sender, button);
}

// Can be called with no adjustment open: the buffer is freed only when held, and deleting null
// does nothing. Raising firstChipUpdate makes the next adjustment save its own chip.
void TColorBalanceForm::endAdjustment() {
  if (colorBalanceBmpImage && chipBufferHeld) colorBalanceBmpImage->freeColorBalanceBuffer();
  chipBufferHeld = 0;
  delete colorBalanceBmpImage;
  colorBalanceBmpImage = nullptr;
  firstChipUpdate = 1;
  emptyChip(baseImage);
  emptyChip(adjustImage);
}

// The offsets are applied first, while the object still exists and the bars still hold their
// values. The bars go to zero last, so the next adjustment does not open with offsets already
// applied to this picture.
void TColorBalanceForm::Button2Click(TObject*) {
  if (colorBalanceBmpImage)
    colorBalanceBmpImage->applyColorBalanceToRGBForm(
        TrackBarBlue->Position(), TrackBarGreen->Position(), TrackBarRed->Position());
  endAdjustment();
  enableMenuItems(*MainWindow, {"jpg2", "bmp1", "png1"});
  RGBForm->Refresh();
  RGBForm->BringToFront();
  Close();
  resetTrackBars();
}

// Previews touched only the chips, so dropping them leaves the RGB window's picture as it was.
void TColorBalanceForm::Button3Click(TObject*) {
  endAdjustment();
  enableMenuItems(*MainWindow, {"jpg2", "bmp1", "png1"});
  RGBForm->BringToFront();
  Close();
  resetTrackBars();
}

void TColorBalanceForm::resetTrackBars() {
  TrackBarBlue->setPosition(0);
  TrackBarGreen->setPosition(0);
  TrackBarRed->setPosition(0);
}

void TColorBalanceForm::resetForNewSession() { endAdjustment(); }
