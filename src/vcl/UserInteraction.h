#pragma once
#include <string>

#include "vcl/Types.h"

class TForm;
class TOpenDialog;
class TSaveDialog;

// Every place where the program waits for a person. The application uses
// real windows by default; tests install their own answers.
class TUserInteraction {
 public:
  virtual ~TUserInteraction() = default;
  // Shows a modal message box; returns IDOK, IDYES, IDNO or IDCANCEL.
  virtual int messageBox(const std::string& text, const std::string& caption, int flags) = 0;
  // Runs a form modally; returns its modal result.
  virtual TModalResult showModal(TForm* form) = 0;
  // Fill the dialog's FileName (and Files) and return true, or return false for Cancel.
  virtual bool executeOpenDialog(TOpenDialog* dialog) = 0;
  virtual bool executeSaveDialog(TSaveDialog* dialog) = 0;
};
