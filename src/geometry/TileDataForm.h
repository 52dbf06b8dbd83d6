#pragma once
// "Tile Data ": the tile grid of Tiling | Grayscale Image, as a number of
// tiles down and across or as a square tile edge in pixels.
#include "vcl/Vcl.h"

class TForm32 : public TForm {
 public:
  explicit TForm32(TComponent* owner);

  TLabel* Label1;           // "Number of Tiles Across"
  TComboBox* ComboBox1;     // tiles down: the rows are divided by it
  TLabel* Label2;           // "Number of Tiles Down"
  TComboBox* ComboBox2;     // tiles across: the columns are divided by it
  TLabel* Label3;           // "Number of Pixels"
  TComboBox* ComboBox3;     // the tile edge in pixels
  TRadioButton* RadioButton1;  // "Specify by Tile Number"
  TRadioButton* RadioButton2;  // "Specify by Pixels"
  TButton* Button1;            // "Enter"

  int imageRows = 0, imageColumns = 0;
  bool closeOnEnter = true;

  void setImageRows(int rows) { imageRows = rows; }
  void setImageColumns(int columns) { imageColumns = columns; }
  // The lists' values; 0 for a text that is not a whole number.
  int getTilesAcrossEntry() const;
  int getTilesDownEntry() const;
  int getTilePixelsEntry() const;

  void RadioButton1Click(TObject* Sender);
  void RadioButton2Click(TObject* Sender);
  // Closes with mrOk only when the entries give at least one whole tile.
  void Button1Click(TObject* Sender);
  // The message that refuses the entries, or "" when they pass. The close
  // box skips Enter's checks; the command asks.
  const char* refusal() const;

 private:
  void createControls();
};

extern TForm32* Form32;
