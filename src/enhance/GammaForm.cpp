/*
 * Runs a dialog of three track bars whose positions, times 0.01, are the gammas tried on a
 * thumbnail. The caller sets the preview size, then passes its planes to setPreviewPlanes, which
 * keeps uncorrected copies. From then on a bar change goes through barChanged, which may move the
 * other bars, then recompute, which corrects from the copies into the caller's planes, then
 * drawPreview. releasePreview ends this state, and later bar changes draw nothing. The bar
 * positions outlast the dialog, so the command can read them.
 */
#include "enhance/GammaForm.h"

#include <algorithm>

#include "display/CreateBmpImage.h"
#include "display/ThumbnailForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"

TgammaForm* gammaForm = nullptr;

TgammaForm::TgammaForm(TComponent* owner) : TForm(owner, "gammaForm") {
  setCaption("Gamma Adjust");
  setFormStyle(fsStayOnTop);
  // No Cancel: closed by its close box or Escape, the command reads the
  // positions as after OK.
  ClosingGoesOn = true;
  setClientSize(330, 250);
  // The references let the loop fill the form's own members while it builds each bar with its
  // value label.
  const struct {
    TTrackBar*& bar;
    const char* name;
    TLabel*& value;
    const char* valueName;
  } bars[] = {{blueChannelTrackBar, "blueChannelTrackBar", Label1, "Label1"},
              {greenChannelTrackBar, "greenChannelTrackBar", Label3, "Label3"},
              {redChannelTrackBar, "redChannelTrackBar", Label4, "Label4"}};
  int top = 24;
  for (int k = 0; k < 3; ++k) {
    TTrackBar*& bar = bars[k].bar;
    bar = new TTrackBar(this, bars[k].name);
    bar->setBounds(16, top, 240, 33);
    bar->setRange(10, 800);
    // Set before OnChange is attached: barChanged reads bars_ and lockChannels, which are not
    // ready yet.
    bar->setPosition(10);
    bar->OnChange = [this, k](TObject*) { barChanged(Channel(k)); };
    bar->OnEnter = [this, k](TObject*) { entered(Channel(k)); };
    bars[k].value = new TLabel(this, bars[k].valueName);
    bars[k].value->setBounds(264, top + 8, 50, 16);
    bar->setValueLabel(bars[k].value, [](int position) { return FloatToStr(position * 0.01L); });
    bars_[k] = bar;
    top += 56;
  }
  // Caption tops lie 16 pixels above the bar tops: 8, 64 and 120 against 24, 80 and 136.
  const struct {
    TLabel*& label;
    const char* name;
    const char* caption;
    int top;
  } captions[] = {{Label2, "Label2", "Blue Gamma Value", 8},
                  {Label5, "Label5", " Green Gamma Value", 64},
                  {Label6, "Label6", "Red Gamma Value", 120}};
  for (const auto& c : captions) {
    c.label = new TLabel(this, c.name);
    c.label->setCaption(c.caption);
    c.label->setBounds(16, c.top, 140, 16);
  }
  lockChannels = new TCheckBox(this, "lockChannels");
  lockChannels->setCaption("Lock Channels");
  lockChannels->setBounds(16, top, 120, 17);
  lockChannels->setChecked(true);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(200, top, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

TgammaForm::~TgammaForm() { releasePreview(); }

void TgammaForm::setPreviewPlanes(unsigned char** blueRows, unsigned char** greenRows,
                                  unsigned char** redRows) {
  releasePreview();
  unsigned char** planes[3] = {blueRows, greenRows, redRows};
  AllocationManager manager;
  for (int k = 0; k < 3; ++k) {
    preview_[k] = planes[k];
    source_[k] = manager.allocateByteRows(nullptr, previewRows, previewColumns);
    // Copied before the first recompute, which overwrites the caller's planes. Correcting from the
    // copy keeps successive gammas from piling up.
    for (int r = 0; r < previewRows; ++r) std::copy_n(planes[k][r], previewColumns, source_[k][r]);
  }
  previewProcessor = std::make_unique<graphicsProcessor>();
  previewDrawer = std::make_unique<CREATE_BMP_IMAGE>();
  for (Channel k : {blue, green, red}) recompute(k);
  drawPreview();
}

// Hiding does not reset the green and red bars or the lock: a locked blue bar still moves them.
void TgammaForm::setLayout(bool grayscale) {
  grayscaleLayout_ = grayscale;
  Label2->setCaption(grayscale ? "Grayscale Gamma Value" : "Blue Gamma Value");
  for (TControl* c : std::initializer_list<TControl*>{
           Label5, Label3, Label6, Label4, greenChannelTrackBar, redChannelTrackBar, lockChannels})
    c->setVisible(!grayscale);
}

void TgammaForm::setGrayscaleLayout() { setLayout(true); }
void TgammaForm::setColorLayout() { setLayout(false); }

// Marks one bar as the one being moved and takes its position as the base for the next shift.
void TgammaForm::entered(Channel channel) {
  lastPosition_[channel] = bars_[channel]->Position();
  for (int k = 0; k < 3; ++k) entered_[k] = k == channel;
}

void TgammaForm::blueChannelTrackBarEnter(TObject*) { entered(blue); }
void TgammaForm::greenChannelTrackBarEnter(TObject*) { entered(green); }
void TgammaForm::redChannelTrackBarEnter(TObject*) { entered(red); }
void TgammaForm::blueChannelTrackBarChange(TObject*) { barChanged(blue); }
void TgammaForm::greenChannelTrackBarChange(TObject*) { barChanged(green); }
void TgammaForm::redChannelTrackBarChange(TObject*) { barChanged(red); }

// A locked change moves the other two bars by the same step (each held to
// 10..800); the bar moved redraws the preview once all three have moved, also
// when the others stayed at a limit. A locked preview recomputes all three
// planes. In the grayscale layout the blue bar is the one gamma, so all three
// planes take it, as OK will correct the band, whatever the hidden lock.
void TgammaForm::barChanged(Channel channel) {
  // setPosition on the other bars can come back here through their OnChange; without this test
  // each would redraw the preview halfway through the move.
  if (shifting_) return;
  const bool locked = lockChannels->Checked();
  if (entered_[channel] && locked) {
    // With blue entered at 100 and now at 120 the shift is 20: red at 790 stops at 800, green at
    // 10 goes to 30.
    const int shift = bars_[channel]->Position() - lastPosition_[channel];
    // The order the others move in: blue moves red then green; green and red
    // move each other, then blue.
    const Channel others[3][2] = {{red, green}, {red, blue}, {green, blue}};
    shifting_ = true;
    for (Channel other : others[channel])
      bars_[other]->setPosition(std::clamp(bars_[other]->Position() + shift, 10, 800));
    shifting_ = false;
    // The next change is measured from here. Were blue's base left at 100, going on to 125 would
    // add 25 on top of the 20 already applied.
    for (int k = 0; k < 3; ++k) lastPosition_[k] = bars_[k]->Position();
  }
  if (!previewProcessor) return;
  if (locked || grayscaleLayout_) {
    for (Channel k : {blue, green, red}) recompute(k);
  } else {
    recompute(channel);
  }
  drawPreview();
}

void TgammaForm::recompute(Channel channel) {
  const TTrackBar* bar = grayscaleLayout_ ? bars_[blue] : bars_[channel];
  previewProcessor->gammaCorrect8(preview_[channel], source_[channel], previewRows, previewColumns,
                                  float(bar->Position() * 0.01L), 0);
}

void TgammaForm::drawPreview() {
  previewDrawer->writeRgb24ToThumbnail(preview_[blue], preview_[green], preview_[red]);
}

// Can be called repeatedly, since cleared pointers are skipped. previewRows must still be the
// height the sources were allocated with, as they are freed by it. The planes in preview_ belong
// to the caller and are only forgotten.
void TgammaForm::releasePreview() {
  AllocationManager manager;
  for (auto& plane : source_)
    if (plane) {
      manager.freeByteRows(plane, previewRows);
      plane = nullptr;
    }
  for (auto& plane : preview_) plane = nullptr;
  previewProcessor.reset();
  previewDrawer.reset();
}

// The bars stay where they are, and their positions become the new bases.
void TgammaForm::resetForNewSession() {
  releasePreview();
  for (int k = 0; k < 3; ++k) {
    entered_[k] = false;
    lastPosition_[k] = bars_[k]->Position();
  }
  grayscaleLayout_ = false;
}

// Puts the colour layout back for the next opening and drops the preview before the command goes
// on. The bars are left alone, because the command reads them after ShowModal returns.
void TgammaForm::Button1Click(TObject*) {
  setColorLayout();
  releasePreview();
  if (thumbnailForm) {
    thumbnailForm->setHeight(0);
    thumbnailForm->setWidth(0);
    thumbnailForm->Hide();
  }
  setModalResult(mrOk);
  Close();
}
