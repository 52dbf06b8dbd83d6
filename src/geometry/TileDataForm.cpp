/*
 * Asks for a tile grid in one of two ways, as tile counts or as a tile edge in pixels, and checks
 * the entries against the image size. The radio handlers enable the lists of the chosen way and
 * disable those of the other. Enter goes through refusal(), which looks only at the chosen way.
 * imageRows and imageColumns must be set beforehand: at their start value of 0 every entry is
 * refused.
 */
#include "geometry/TileDataForm.h"

#include <string>

#include "platform/TextConversions.h"

TForm32* Form32 = nullptr;

TForm32::TForm32(TComponent* owner) : TForm(owner, "Form32") {
  setCaption("Tile Data ");
  // The command reads the lists however the dialog closes.
  ClosingGoesOn = true;
  setBorderIcons(biSystemMenu);
  setBounds(240, 130, 348, 310);
  createControls();
}

void TForm32::createControls() {
  // A caption 16 high beside a list 22 high is centred by starting (22 - 16) / 2 = 3 lower.
  auto label = [this](const char* name, const char* caption, int top) {
    TLabel* l = new TLabel(this, name);
    l->setCaption(caption);
    l->setBounds(16, top + 3, 160, 16);
    return l;
  };
  auto list = [this](const char* name, const char* text, std::initializer_list<const char*> items,
                     int top) {
    TComboBox* box = new TComboBox(this, name);
    for (const char* item : items) box->Items()->Add(item);
    box->setText(text);
    box->setBounds(190, top, 100, 22);
    return box;
  };
  const std::initializer_list<const char*> counts = {"1",  "2",  "3",  "4",  "5",  "6",  "7",
                                                     "8",  "9",  "10", "11", "12", "13", "14",
                                                     "15", "16", "17", "18", "19", "20"};
  Label1 = label("Label1", "Number of Tiles Across", 60);
  ComboBox1 = list("ComboBox1", "2", counts, 60);
  Label2 = label("Label2", "Number of Tiles Down", 90);
  ComboBox2 = list("ComboBox2", "2", counts, 90);
  Label3 = label("Label3", "Number of Pixels", 150);
  ComboBox3 = list("ComboBox3", "256", {"64", "128", "256", "512", "1024", "2048"}, 150);
  // The pixel list starts disabled because RadioButton1 is the checked way at the start.
  Label3->setEnabled(false);
  ComboBox3->setEnabled(false);
  RadioButton1 = new TRadioButton(this, "RadioButton1");
  RadioButton1->setCaption("Specify by Tile Number");
  RadioButton1->setBounds(16, 20, 160, 20);
  // Checked before OnClick is attached, so this cannot run the handler while RadioButton2, which
  // it uses, does not exist yet.
  RadioButton1->setChecked(true);
  RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
  RadioButton2 = new TRadioButton(this, "RadioButton2");
  RadioButton2->setCaption("Specify by Pixels");
  RadioButton2->setBounds(16, 120, 160, 20);
  RadioButton2->OnClick = [this](TObject* sender) { RadioButton2Click(sender); };
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("Enter");
  Button1->setBounds(136, 220, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
  // Runs the handler of the checked button again, so that the enabled lists agree with the choice.
  // At most one of the two runs, as RadioButton1Click clears RadioButton2.
  OnDesignRestored = [this](TObject* sender) {
    if (RadioButton1->Checked()) RadioButton1Click(sender);
    if (RadioButton2->Checked()) RadioButton2Click(sender);
  };
}

// The 0 that stands for unreadable text is below every range in refusal(), so it needs no check of
// its own.
int TForm32::getTilesAcrossEntry() const { return StrToIntDef(ComboBox1->Text(), 0); }
int TForm32::getTilesDownEntry() const { return StrToIntDef(ComboBox2->Text(), 0); }
int TForm32::getTilePixelsEntry() const { return StrToIntDef(ComboBox3->Text(), 0); }

void TForm32::RadioButton1Click(TObject*) {
  // Sets both buttons itself, since OnDesignRestored calls it without a click.
  RadioButton1->setChecked(true);
  RadioButton2->setChecked(false);
  for (TControl* c : std::initializer_list<TControl*>{ComboBox1, ComboBox2, Label1, Label2})
    c->setEnabled(true);
  ComboBox3->setEnabled(false);
  Label3->setEnabled(false);
}

void TForm32::RadioButton2Click(TObject*) {
  RadioButton2->setChecked(true);
  RadioButton1->setChecked(false);
  for (TControl* c : std::initializer_list<TControl*>{ComboBox1, ComboBox2, Label1, Label2})
    c->setEnabled(false);
  ComboBox3->setEnabled(true);
  Label3->setEnabled(true);
}

const char* TForm32::refusal() const {
  if (RadioButton1->Checked()) {
    const int down = getTilesAcrossEntry(), across = getTilesDownEntry();
    // Counts below 1 or above the list would divide by zero or leave empty tiles.
    if (down < 1 || down > 20 || across < 1 || across > 20)
      return "Number of tiles must be a whole number from 1 to 20";
    if (down > imageRows) return "Number of tiles down must be less than the number of rows";
    if (across > imageColumns)
      return "Number of tiles across must be less than the number of columns";
    return "";
  }
  const int pixels = getTilePixelsEntry();
  // This also keeps 0 out of the divisions below.
  if (pixels < 1 || pixels > imageRows || pixels > imageColumns)
    return "Number of pixels must be a whole number no larger than the image";
  // Integer division counts whole tiles only: 3300 x 3300 pixels at an edge of 64 give 51 * 51 =
  // 2601 and are refused, while 3200 x 3200 give 50 * 50 = 2500 and pass. The product is taken in
  // 64 bits, as it could overflow an int.
  if (int64_t(imageRows / pixels) * (imageColumns / pixels) > 2500)
    return "Number of tiles exceeds 2500. Choose a larger pixel count";
  return "";
}

void TForm32::Button1Click(TObject*) {
  const std::string message = refusal();
  if (!message.empty()) {
    ShowMessage(message);
    return;
  }
  // With closeOnEnter false, accepted entries leave the dialog open.
  if (closeOnEnter) setModalResult(mrOk);
}
