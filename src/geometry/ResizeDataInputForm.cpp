/*
 * Builds a modal dialog that asks for a new row and column count and holds the answer to the
 * image's own size. askNewSize stores the limits and fills the boxes, then blocks until the dialog
 * closes. Button1Click checks the texts and sets accepted only when both pass, so newRows and
 * newColumns are meant to be read after askNewSize returns true.
 */
#include "geometry/ResizeDataInputForm.h"

#include "platform/TextConversions.h"

TForm23* Form23 = nullptr;

TForm23::TForm23(TComponent* owner) : TForm(owner, "Form23") {
  setCaption("Resize Data Input Form");
  setClientSize(260, 190);
  createControls();
}

void TForm23::createControls() {
  auto label = [this](const char* name, const char* caption, int left, int top) {
    TLabel* l = new TLabel(this, name);
    l->setCaption(caption);
    l->setBounds(left, top, 180, 16);
    return l;
  };
  Label1 = label("Label1", "Input New Length and Width", 16, 12);
  Label2 = label("Label2", "Rows", 16, 43);
  rowsInputBox = new TEdit(this, "rowsInputBox");
  rowsInputBox->setText("200");
  rowsInputBox->setBounds(100, 40, 120, 22);
  Label3 = label("Label3", "Columns", 16, 73);
  columnsInputBox = new TEdit(this, "columnsInputBox");
  columnsInputBox->setText("200");
  columnsInputBox->setBounds(100, 70, 120, 22);
  CheckBox1 = new TCheckBox(this, "CheckBox1");
  CheckBox1->setCaption("Maintain Aspect Ratio");
  CheckBox1->setBounds(16, 104, 200, 20);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(40, 140, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Cancel");
  Button2->setBounds(140, 140, 75, 25);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button1->Default = true;
  Button2->Cancel = true;
}

// An empty text is refused up front because the loop would let it through; a sign, space or
// decimal point fails too, so "-5" and "12.5" are refused.
bool TForm23::isDigitText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Text that does not convert gives 0, which Button1Click refuses as below 1.
int TForm23::newRows() const { return StrToIntDef(rowsInputBox->Text(), 0); }
int TForm23::newColumns() const { return StrToIntDef(columnsInputBox->Text(), 0); }

bool TForm23::askNewSize(int rows, int columns) {
  setImageRows(rows);
  setImageColumns(columns);
  // Replaces the "200" from createControls, or whatever an earlier showing left, so OK without
  // typing returns the full size.
  rowsInputBox->setText(std::to_string(rows));
  columnsInputBox->setText(std::to_string(columns));
  // Only a valid OK counts: the close box is a Cancel.
  accepted = false;
  return ShowModal() == mrOk && accepted;
}

void TForm23::Button1Click(TObject*) {
  // The box refused takes the keyboard, its text selected, so that what is
  // typed next replaces it.
  auto refuse = [](const char* why, TEdit* box) {
    ShowMessage(why);
    box->SetFocus();
  };
  // A size of 0 would divide by zero in the pixel scale.
  const bool rowsTaken = isDigitText(rowsInputBox->Text()) && newRows() >= 1;
  const bool columnsTaken = isDigitText(columnsInputBox->Text()) && newColumns() >= 1;
  // When both boxes are bad, the rows box gets the focus first. The dialog stays open, since
  // refuse neither sets a modal result nor closes.
  if (!rowsTaken || !columnsTaken)
    return refuse("Please enter a valid numerical value", rowsTaken ? columnsInputBox : rowsInputBox);
  // With an image of 200 rows and 300 columns, 200 and 300 pass, while 200 and 301 are refused
  // with the columns box focused.
  if (newRows() > imageRows || newColumns() > imageColumns)
    return refuse("Resize rows and columns values must be less than image rows and columns",
                  newRows() > imageRows ? rowsInputBox : columnsInputBox);
  accepted = true;
  setModalResult(mrOk);
  Close();
}

void TForm23::Button2Click(TObject*) {
  accepted = false;
  setModalResult(mrCancel);
  Close();
}
