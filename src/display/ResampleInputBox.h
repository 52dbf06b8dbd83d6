#pragma once
// "Resample Factor": the down-sampling factor of the band loaders and the
// display commands, and, re-captioned "Index File Limits" by the DTED index
// export, the row and column limits of the export.
#include <string>

#include "vcl/Vcl.h"

class TResampleInputBox : public TForm {
 public:
  explicit TResampleInputBox(TComponent* owner);

  TLabel* startRowsLabel;
  TEdit* startRowsEdit;
  TLabel* endRowsLabel;
  TEdit* endRowsEdit;
  TLabel* startColumnsLabel;
  TEdit* startColumnsEdit;
  TLabel* endColumnsLabel;
  TEdit* endColumnsEdit;
  TComboBox* resampleComboBox;  // "2", "4", "5", "8", "10"
  TLabel* resampleLabel;
  TButton* Button1;  // "OK"

  int startRow = 0, endRow = 0, startColumn = 0, endColumn = 0;
  bool rowColumnLimitsEnabled = false;  // OK validates and stores the four edits

  // Switching the limits off offers the factor choice again.
  void setRowColumnLimitsEnabled(bool enabled);
  void setStartRow(int row) { startRow = row; }
  void setEndRow(int row) { endRow = row; }
  void setStartColumn(int column) { startColumn = column; }
  void setEndColumn(int column) { endColumn = column; }
  int getStartRow() const { return startRow; }
  int getEndRow() const { return endRow; }
  int getStartColumn() const { return startColumn; }
  int getEndColumn() const { return endColumn; }
  // Not empty, and only digits, '.' and '-'.
  static bool isNumberText(const std::string& text);

  void Button1Click(TObject* Sender);

 private:
  void createControls();
  bool storeLimits();
  bool refusesMissingFactor() const;
};

extern TResampleInputBox* ResampleInputBox;
