#pragma once
// Private to the GUI layer: the answers of a person at real windows.
#include "vcl/UserInteraction.h"

class WindowsInteraction : public TUserInteraction {
 public:
  int messageBox(const std::string& text, const std::string& caption, int flags) override;
  TModalResult showModal(TForm* form) override;
  bool executeOpenDialog(TOpenDialog* dialog) override;
  bool executeSaveDialog(TSaveDialog* dialog) override;
};
