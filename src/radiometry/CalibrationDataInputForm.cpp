#include "radiometry/CalibrationDataInputForm.h"

#include <initializer_list>

#include "platform/TextConversions.h"

TForm27* Form27 = nullptr;

TForm27::TForm27(TComponent* owner) : TForm(owner, "Form27") {
  setCaption("Calibration Data Input");
  setBorderIcons(0);
  setFormStyle(fsStayOnTop);
  setClientSize(220, 230);
  const struct {
    TLabel** label;
    const char* name;
    const char* caption;
    int top;
    bool visible;
  } labels[] = {
      {&Label1, "Label1", "Absolute Calibration Factor", 16, false},
      {&brightnessAdjustLabel, "brightnessAdjustLabel", "Brightness Adjust", 16, false},
      {&Label2, "Label2", "Relative Bandwidth", 64, false},
      {&offsetLabel, "offsetLabel", "Offset", 64, false},
      {&Label3, "Label3", "Scale Factor", 112, true},
  };
  for (const auto& entry : labels) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setCaption(entry.caption);
    (*entry.label)->setBounds(16, entry.top, 180, 16);
    (*entry.label)->setVisible(entry.visible);
  }
  const struct {
    TEdit** edit;
    const char* name;
    int top;
    bool visible;
  } edits[] = {{&Edit1, "Edit1", 34, false}, {&Edit2, "Edit2", 82, true}, {&Edit3, "Edit3", 130, true}};
  for (const auto& entry : edits) {
    *entry.edit = new TEdit(this, entry.name);
    (*entry.edit)->setBounds(16, entry.top, 120, 21);
    (*entry.edit)->setVisible(entry.visible);
  }
  Edit3->setText(startScaleFactor);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(16, 180, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Cancel");
  Button2->setBounds(112, 180, 75, 25);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button1->Default = true;
  Button2->Cancel = true;
}

void TForm27::setWorldView2Mode(bool on) {
  if (on && aliMode_) showStartNumbers();
  worldView2Mode_ = on;
  if (on) aliMode_ = false;
}

void TForm27::setAliMode(bool on) {
  if (on && worldView2Mode_) showStartNumbers();
  aliMode_ = on;
  if (on) worldView2Mode_ = false;
}

void TForm27::showStartNumbers() {
  Edit1->setText("");
  Edit2->setText("");
  Edit3->setText(startScaleFactor);
}

bool TForm27::isNumberText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e')) return false;
  return isFloatText(text);
}

void TForm27::Button1Click(TObject*) {
  const std::string first = Edit1->Text(), second = Edit2->Text(), third = Edit3->Text();
  if (!isNumberText(first) || !isNumberText(second) || !isNumberText(third)) {
    ShowMessage("Please enter valid numbers only!");
    return;
  }
  if (worldView2Mode_) {
    // The bandwidth divides every pixel.
    if (StrToFloat(second) == 0) {
      ShowMessage("The relative bandwidth must not be 0.");
      return;
    }
    absoluteCalibrationFactor = float(StrToFloat(first));
    relativeBandwidth = float(StrToFloat(second));
    scaleFactor = float(StrToFloat(third));
    Edit1->setText("");
    Edit2->setText("");
  } else if (aliMode_) {
    aliBrightnessAdjust = float(StrToFloat(first));
    aliOffset = float(StrToFloat(second));
    scaleFactor = float(StrToFloat(third));
  }
  accepted = true;
  setModalResult(mrOk);
}

void TForm27::Button2Click(TObject*) {
  accepted = false;
  setModalResult(mrCancel);
}

