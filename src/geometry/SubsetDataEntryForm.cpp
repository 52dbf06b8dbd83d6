/*
 * Builds the dialog in which a subset box is given by mouse, by pixel corners or by map corners.
 * The constructor creates the corner edits and the buttons from two tables, sets the form to pixel
 * mode with Enter off, and only then attaches the handlers. Those handlers pass the box on to
 * ImageForm, and Enter starts the cut. Pixel and map entries take turns at being editable, and
 * Enter is switched on by whichever way of giving the box is used.
 */
#include "geometry/SubsetDataEntryForm.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(TComponent* owner) : TForm(owner, "Form10") {
  setCaption("Subset Data Entry");
  setBorderIcons(biMinimize | biMaximize);
  setBounds(742, 8, 311, 769);

  Label1 = new TLabel(this, "Label1");
  Label1->setWordWrap(true);
  Label1->setCaption(
      "Click 'Rubber Band Box Select'.  Then, using the mouse and the left mouse button, select "
      "your subset area by selecting first the upper left corner, then the lower right corner of "
      "the area of interest in the blue band window.");
  Label1->setBounds(8, 8, 295, 96);
  Label6 = new TLabel(this, "Label6");
  Label6->setWordWrap(true);
  Label6->setCaption(
      "Alternatively, enter the upper left and lower right X and Y pixel values into the text "
      "boxes by using the mouse to click on the corners of the subset area.  You can enter the "
      "exact UTM coordinates by clicking the 'Select by Coordinates' Radio Button.");
  Label6->setBounds(8, 112, 295, 112);

  dataBox = new TGroupBox(this, "dataBox");
  dataBox->setCaption("Manual Subset Data Entry  Panel");
  dataBox->setBounds(4, 232, 303, 220);
  // Pixel corners on the left, their map coordinates on the right, each
  // under its caption.
  const struct {
    // Address of the form's own pointer, which is still unset here; the loop stores the new
    // control through it.
    TEdit** edit;
    TLabel** label;
    const char* name;
    const char* labelName;
    const char* caption;
    int column, row;
    // Pixel corners start editable and map corners read-only, in step with pixelsRadioButton1
    // being checked below; the two radio handlers swap this.
    bool readOnly;
  } corners[] = {
      {&ulX, &ulXLabel, "ulX", "ulXLabel", "Upper Left X", 0, 0, false},
      {&ulY, &ulYLabel, "ulY", "ulYLabel", "Upper Left Y", 0, 1, false},
      {&lrX, &lrXLabel, "lrX", "lrXLabel", "Lower Right X", 0, 2, false},
      {&lrY, &lrYLabel, "lrY", "lrYLabel", "Lower Right Y", 0, 3, false},
      {&UL_CORNER_MAPX_Data, &ulMapXLabel, "UL_CORNER_MAPX_Data", "ulMapXLabel",
       "Upper Left UTM Longitude", 1, 0, true},
      {&UL_CORNER_MAPY_Data, &ulMapYLabel, "UL_CORNER_MAPY_Data", "ulMapYLabel",
       "Upper Left  UTM Latitude", 1, 1, true},
      {&LR_CORNER_MAPX_Data, &lrMapXLabel, "LR_CORNER_MAPX_Data", "lrMapXLabel",
       "Lower Right UTM Longitude", 1, 2, true},
      {&LR_CORNER_MAPY_Data, &lrMapYLabel, "LR_CORNER_MAPY_Data", "lrMapYLabel",
       "Lower Right UTM Latitude", 1, 3, true},
  };
  for (const auto& entry : corners) {
    // Column 1 starts at 128, clear of the pixel edits, which end at 8 + 112 = 120.
    const int left = entry.column ? 128 : 8, width = entry.column ? 166 : 112;
    // Rows are 48 apart: row 3 has its caption at 22 + 48 * 3 = 166 and its edit at 184, ending at
    // 205 inside the box's height of 220.
    const int top = 22 + 48 * entry.row;
    *entry.label = new TLabel(dataBox, entry.labelName);
    (*entry.label)->setCaption(entry.caption);
    (*entry.label)->setBounds(left, top, width, 16);
    *entry.edit = new TEdit(dataBox, entry.name);
    (*entry.edit)->setBounds(left, top + 18, width, 21);
    (*entry.edit)->setText("0");
    (*entry.edit)->setReadOnly(entry.readOnly);
  }

  const struct {
    TButton** button;
    const char* name;
    const char* caption;
    int top;
  } buttons[] = {
      {&EnterButton, "EnterButton", "Enter", 460},
      {&rubberBandButton, "rubberBandButton", "Rubber Band Box Select", 492},
      {&updateCoordinateButton1, "updateCoordinateButton1", "Accept Pixel Entries", 524},
      {&multiplierButton, "multiplierButton", "2X", 556},
  };
  for (const auto& entry : buttons) {
    *entry.button = new TButton(this, entry.name);
    (*entry.button)->setCaption(entry.caption);
    (*entry.button)->setBounds(16, entry.top, 180, 25);
  }
  // Off until a box is given: rubberBandButtonClick, updateCoordinateButton1Click and
  // coordinatesRadioButtonClick turn it on.
  EnterButton->setEnabled(false);

  pixelsRadioButton1 = new TRadioButton(this, "pixelsRadioButton1");
  pixelsRadioButton1->setCaption("Select by Pixels");
  pixelsRadioButton1->setBounds(16, 590, 130, 17);
  pixelsRadioButton1->setChecked(true);
  coordinatesRadioButton = new TRadioButton(this, "coordinatesRadioButton");
  coordinatesRadioButton->setCaption("Select by Coordinates");
  coordinatesRadioButton->setBounds(152, 590, 150, 17);
  imageDisplayCheckBox = new TCheckBox(this, "imageDisplayCheckBox");
  imageDisplayCheckBox->setCaption("Display Subset Images");
  imageDisplayCheckBox->setBounds(16, 614, 160, 17);
  imageDisplayCheckBox->setChecked(true);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Change Group Box");
  GroupBox1->setBounds(16, 640, 270, 90);
  changeCheckBox = new TCheckBox(GroupBox1, "changeCheckBox");
  changeCheckBox->setCaption("Select Change Subset");
  changeCheckBox->setBounds(12, 20, 160, 17);
  // Stays off until the six-band subset, SubsetSixBands1Click, turns it on.
  changeCheckBox->setEnabled(false);
  RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1");
  RadioButton1->setCaption("First Group");
  RadioButton1->setBounds(12, 44, 110, 17);
  // The group captionChangeGroups uses for the window captions unless the user picks the second.
  RadioButton1->setChecked(true);
  RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2");
  RadioButton2->setCaption("Second Group");
  RadioButton2->setBounds(130, 44, 110, 17);
  // Hidden until changeCheckBoxClick shows both, as the group matters only for a change subset.
  RadioButton1->setVisible(false);
  RadioButton2->setVisible(false);

  EnterButton->OnClick = [this](TObject* s) { EnterButtonClick(s); };
  // Lets the Return key act as a click on Enter.
  EnterButton->Default = true;
  rubberBandButton->OnClick = [this](TObject* s) { rubberBandButtonClick(s); };
  updateCoordinateButton1->OnClick = [this](TObject* s) { updateCoordinateButton1Click(s); };
  multiplierButton->OnClick = [this](TObject* s) { multiplierButtonClick(s); };
  pixelsRadioButton1->OnClick = [this](TObject* s) { pixelsRadioButton1Click(s); };
  coordinatesRadioButton->OnClick = [this](TObject* s) { coordinatesRadioButtonClick(s); };
  changeCheckBox->OnClick = [this](TObject* s) { changeCheckBoxClick(s); };
  // Attached last: pixelEntryChange reads pixelsRadioButton1 and ImageForm, so the start texts set
  // above must not reach it. The map edits need no such handler, since EnterButtonClick reads
  // their text afresh, while a pixel corner counts only once it is accepted.
  for (TEdit* corner : {ulX, ulY, lrX, lrY})
    corner->OnChange = [this](TObject* s) { pixelEntryChange(s); };
}

