/*
 * Builds the dialog shown before a pan-sharpening run and turns its buttons into a go or stop
 * answer. OK checks the iteration count, copies it to the image-processing dialog and closes with
 * mrOk; closing the modal form in another way clears proceedFlag. The handlers never set the flag
 * back to true, so a caller has to set it before showing the form and read it afterwards.
 */
#include "pansharpen/PanSharpenForm.h"

#include "app/ImageProcessingInputBox.h"
#include "platform/TypedWholeNumbers.h"

TPanSharpenForm* PanSharpenForm = nullptr;

TPanSharpenForm::TPanSharpenForm(TComponent* owner) : TForm(owner, "PanSharpenForm") {
  setCaption("PanSharpenForm");
  setBounds(309, 147, 232, 285);
  setBorderIcons(0);
  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("Number of interpolation iterations");
  Label1->setBounds(16, 16, 200, 13);
  ComboBox1 = new TComboBox(this, "ComboBox1");
  ComboBox1->setBounds(16, 36, 100, 21);
  for (const char* iterations : {"10", "20", "40", "100", "200", "400"})
    ComboBox1->Items()->Add(iterations);
  ComboBox1->setText("10");
  ComboBox1->setHint("Select the number of nearest neighbor iterations");
  const struct {
    TCheckBox** box;
    const char* name;
    const char* caption;
    const char* hint;
    int top;
  } boxes[] = {
      {&panImageCheckBox, "panImageCheckBox", "Display Pansharpend Image",
       "Check to display the image or uncheck to save RAM", 72},
      {&LandsatEnhancementCheckBox, "LandsatEnhancementCheckBox", "Landsat Color Enhancement",
       "Check for color enhancement option", 96},
      {&localOptimizationCheckBox, "localOptimizationCheckBox", "ELIN Local Optimization ",
       "Switch OFF for Landsat 8 Processing", 120},
  };
  // Each table row's member gets its new check box here, so the pointers are valid only after this
  // loop and the three calls below depend on it.
  for (const auto& entry : boxes) {
    *entry.box = new TCheckBox(this, entry.name);
    (*entry.box)->setCaption(entry.caption);
    (*entry.box)->setHint(entry.hint);
    (*entry.box)->setBounds(16, entry.top, 200, 17);
  }
  panImageCheckBox->setChecked(true);
  localOptimizationCheckBox->setEnabled(false);
  LandsatEnhancementCheckBox->setVisible(false);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setHint("Click to accept  and proceed");
  Button1->setBounds(16, 200, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Cancel");
  Button2->setHint("Cancel this run");
  Button2->setBounds(120, 200, 75, 25);
  Button2->setVisible(false);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button1->Default = true;
  Button2->Cancel = true;
  // Closed without OK (the window manager's close, Escape on Cancel), the
  // command that showed the form does not run.
  OnClose = [this](TObject*, TCloseAction&) {
    // Button1Click sets mrOk before it closes, so only closing without OK clears the flag; a form
    // that is not modal leaves it as it was.
    if (isModal() && ModalResult() != mrOk) proceedFlag = false;
  };
  // Escape closes it so too, though it shows no Cancel and no close box.
  OnKeyPress = [this](TObject*, char& key) {
    if (key != VK_ESCAPE || !isModal()) return;
    key = 0;
    Close();
  };
}

void TPanSharpenForm::Button1Click(TObject*) {
  // A count the drivers cannot take keeps the form open; a box the person
  // cannot change is not held against them.
  if (ComboBox1->Enabled()) {
    // An empty refusal means the text is accepted: 0 passes, -1 does not.
    const std::string refusal = wholeNumberRefusal(ComboBox1->Text(), 0);
    if (!refusal.empty()) {
      ShowMessage(refusal);
      ComboBox1->SetFocus();
      return;
    }
  }
  imageProcessingInputBox->laplacianComboBox->setText(ComboBox1->Text());
  setModalResult(mrOk);
  Close();
}

void TPanSharpenForm::Button2Click(TObject*) {
  // Cleared here as well as in OnClose, because OnClose does nothing when the form is not modal.
  proceedFlag = false;
  Close();
}

