#include "geometry/SubsetDataEntryForm.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(TComponent* owner) : TForm(owner, "Form10") {
  setCaption("Subset Data Entry");
  setBorderIcons(biMinimize | biMaximize);
  setClientSize(318, 636);

  const struct {
    TEdit** edit;
    const char* name;
    int left, top;
    bool readOnly;
  } corners[] = {
      {&ulX, "ulX", 16, 160, false},
      {&ulY, "ulY", 16, 208, false},
      {&lrX, "lrX", 16, 256, false},
      {&lrY, "lrY", 16, 304, false},
      {&UL_CORNER_MAPX_Data, "UL_CORNER_MAPX_Data", 152, 160, true},
      {&UL_CORNER_MAPY_Data, "UL_CORNER_MAPY_Data", 152, 208, true},
      {&LR_CORNER_MAPX_Data, "LR_CORNER_MAPX_Data", 152, 256, true},
      {&LR_CORNER_MAPY_Data, "LR_CORNER_MAPY_Data", 152, 304, true},
  };
  for (const auto& entry : corners) {
    *entry.edit = new TEdit(this, entry.name);
    (*entry.edit)->setBounds(entry.left, entry.top, 120, 21);
    (*entry.edit)->setText("0");
    (*entry.edit)->setReadOnly(entry.readOnly);
  }

  const struct {
    TButton** button;
    const char* name;
    const char* caption;
    int top;
  } buttons[] = {
      {&EnterButton, "EnterButton", "Enter", 352},
      {&rubberBandButton, "rubberBandButton", "Rubber Band Box Select", 384},
      {&updateCoordinateButton1, "updateCoordinateButton1", "Accept Pixel Entries", 416},
      {&multiplierButton, "multiplierButton", "2X", 448},
  };
  for (const auto& entry : buttons) {
    *entry.button = new TButton(this, entry.name);
    (*entry.button)->setCaption(entry.caption);
    (*entry.button)->setBounds(16, entry.top, 180, 25);
  }
  EnterButton->setEnabled(false);

  pixelsRadioButton1 = new TRadioButton(this, "pixelsRadioButton1");
  pixelsRadioButton1->setCaption("Select by Pixels");
  pixelsRadioButton1->setBounds(16, 480, 130, 17);
  pixelsRadioButton1->setChecked(true);
  coordinatesRadioButton = new TRadioButton(this, "coordinatesRadioButton");
  coordinatesRadioButton->setCaption("Select by Coordinates");
  coordinatesRadioButton->setBounds(152, 480, 150, 17);
  imageDisplayCheckBox = new TCheckBox(this, "imageDisplayCheckBox");
  imageDisplayCheckBox->setCaption("Display Subset Images");
  imageDisplayCheckBox->setBounds(16, 504, 160, 17);
  imageDisplayCheckBox->setChecked(true);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Change Group Box");
  GroupBox1->setBounds(16, 530, 270, 90);
  changeCheckBox = new TCheckBox(GroupBox1, "changeCheckBox");
  changeCheckBox->setCaption("Select Change Subset");
  changeCheckBox->setBounds(12, 20, 160, 17);
  changeCheckBox->setEnabled(false);
  RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1");
  RadioButton1->setCaption("First Group");
  RadioButton1->setBounds(12, 44, 110, 17);
  RadioButton1->setChecked(true);
  RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2");
  RadioButton2->setCaption("Second Group");
  RadioButton2->setBounds(130, 44, 110, 17);
  RadioButton1->setVisible(false);
  RadioButton2->setVisible(false);

  EnterButton->OnClick = [this](TObject* s) { EnterButtonClick(s); };
  rubberBandButton->OnClick = [this](TObject* s) { rubberBandButtonClick(s); };
  updateCoordinateButton1->OnClick = [this](TObject* s) { updateCoordinateButton1Click(s); };
  multiplierButton->OnClick = [this](TObject* s) { multiplierButtonClick(s); };
  pixelsRadioButton1->OnClick = [this](TObject* s) { pixelsRadioButton1Click(s); };
  coordinatesRadioButton->OnClick = [this](TObject* s) { coordinatesRadioButtonClick(s); };
  changeCheckBox->OnClick = [this](TObject* s) { changeCheckBoxClick(s); };
}

void TForm10::resetForNewSession(bool clearCorners) {
  Close();
  TEdit* mapCorners[] = {UL_CORNER_MAPX_Data, UL_CORNER_MAPY_Data, LR_CORNER_MAPX_Data,
                         LR_CORNER_MAPY_Data};
  TEdit* pixelCorners[] = {ulX, ulY, lrX, lrY};
  for (TEdit* corner : mapCorners) corner->setEnabled(true);
  coordinatesRadioButton->setEnabled(true);
  updateCoordinateButton1->setEnabled(true);
  if (clearCorners) {
    for (TEdit* corner : mapCorners) corner->setText("0");
    for (TEdit* corner : pixelCorners) corner->setText("0");
  }
  for (TEdit* corner : pixelCorners) corner->setReadOnly(false);
  for (TEdit* corner : mapCorners) corner->setReadOnly(true);
  EnterButton->setEnabled(false);
  pixelsRadioButton1->setChecked(true);
  coordinatesRadioButton->setChecked(false);
  imageDisplayCheckBox->setChecked(true);
  rubberBandButton->setEnabled(true);
  changeCheckBox->setChecked(false);
  changeCheckBox->setEnabled(false);
  RadioButton1->setChecked(true);
  RadioButton2->setChecked(false);
}
