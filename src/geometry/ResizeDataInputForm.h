#pragma once
// "Resize Data Input Form": the new rows and columns of the resize commands,
// each a whole number from 1 to the image's own.
#include <string>

#include "vcl/Vcl.h"

class TForm23 : public TForm {
 public:
  explicit TForm23(TComponent* owner);

  TLabel* Label1;  // "Input New Length and Width"
  TLabel* Label2;  // "Rows"
  TEdit* rowsInputBox;
  TLabel* Label3;  // "Columns"
  TEdit* columnsInputBox;
  TCheckBox* CheckBox1;  // "Maintain Aspect Ratio"
  TButton* Button1;      // "OK"
  TButton* Button2;      // "Cancel"

  int imageRows = 0, imageColumns = 0;
  // Set by a valid OK only; the close box and Cancel clear it.
  bool accepted = false;

  void setImageRows(int rows) { imageRows = rows; }
  void setImageColumns(int columns) { imageColumns = columns; }
  // Not empty, and only the digits 0 to 9.
  static bool isDigitText(const std::string& text);
  // Shows the dialog with the image's size as limits and texts; whether a
  // valid OK closed it.
  bool askNewSize(int rows, int columns);
  int newRows() const;
  int newColumns() const;

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

 private:
  void createControls();
};

extern TForm23* Form23;
