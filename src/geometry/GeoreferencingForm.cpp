/*
 * Builds the entry form in code and, on OK, turns its text into four numbers for the main window.
 * Controls are stacked by a running top offset, so the order of creation is the order on screen.
 * The main window reads datum and zone back from this form during the call, so only the numbers
 * are passed as arguments.
 */
#include "geometry/GeoreferencingForm.h"

#include "app/MainWindow.h"
#include "geometry/UtmCodes.h"
#include "platform/TextConversions.h"

TForm36* Form36 = nullptr;

TForm36::TForm36(TComponent* owner) : TForm(owner, "Form36") {
  setCaption("Georeferencing Form");
  setFormStyle(fsStayOnTop);
  int top = 8;
  auto field = [&](const std::string& name, const char* caption, bool shown) {
    TLabel* label = new TLabel(this, std::string("Label") + caption);
    label->setCaption(caption);
    label->setBounds(8, top + 4, 60, 16);
    TEdit* edit = new TEdit(this, name);
    edit->setBounds(72, top, 140, 22);
    label->setVisible(shown);
    edit->setVisible(shown);
    // Hidden fields do not advance top: the six corner edits share the place the Datum box then
    // takes, 8 + 4 * 28 = 120.
    if (shown) top += 28;
    return edit;
  };
  ULXEditBox = field("ULXEditBox", "ULX", true);
  ULYEditBox = field("ULYEditBox", "ULY", true);
  scaleXEditBox = field("scaleXEditBox", "SCALEX", true);
  scaleYEditBox = field("scaleYEditBox", "SCALEY", true);
  URXEditBox = field("URXEditBox", "URX", false);
  URYEditBox = field("URYEditBox", "URY", false);
  LLXEditBox = field("LLXEditBox", "LLX", false);
  LLYEditBox = field("LLYEditBox", "LLY", false);
  LRXEditBox = field("LRXEditBox", "LRX", false);
  LRYEditBox = field("LRYEditBox", "LRY", false);
  auto combo = [&](const std::string& name, const char* caption) {
    TLabel* label = new TLabel(this, std::string("Label") + name);
    label->setCaption(caption);
    label->setBounds(8, top + 4, 60, 16);
    TComboBox* box = new TComboBox(this, name);
    box->setBounds(72, top, 140, 22);
    top += 28;
    return box;
  };
  ComboBox1 = combo("ComboBox1", "Datum");
  for (const char* datum : {"NAD83", "WGS84", "WGS72"}) ComboBox1->Items()->Add(datum);
  ComboBox1->setText("WGS84");
  ComboBox2 = combo("ComboBox2", "UTM Zone");
  for (int zone = 1; zone <= 60; ++zone) ComboBox2->Items()->Add(std::to_string(zone));
  ComboBox2->Items()->Add("");
  ComboBox2->setText("1");
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(72, top + 4, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
  setClientWidth(230);
  setClientHeight(top + 40);
}

void TForm36::Button1Click(TObject*) {
  // In mode 2 this returns before Close(), so OK also leaves the form open.
  if (mode != 1) return;
  TEdit* const fields[] = {ULXEditBox, ULYEditBox, scaleXEditBox, scaleYEditBox};
  // Everything is checked before anything is stored; on a refusal the form stays open.
  double values[4];
  // The order of fields matches the arguments of georeferenceNorthIsUp; the first bad text ends
  // the loop with one message.
  for (int k = 0; k < 4; ++k) {
    if (!isFloatText(fields[k]->Text())) {
      ShowMessage("'" + fields[k]->Text() + "' is not a valid floating point value");
      return;
    }
    values[k] = double(StrToFloat(fields[k]->Text()));
  }
  // Must precede the call below: georeferenceNorthIsUp replaces a missing code with 32634 without
  // a message.
  const std::string refusal = geometry::utmRefusal(getDatumText(), getZoneText());
  if (!refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  MainWindow->georeferenceNorthIsUp(values[0], values[1], values[2], values[3]);
  Close();
}
