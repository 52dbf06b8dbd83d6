#pragma once
// The harness's answers to every question but the open dialog, which is
// the program's own, shown and answered as a person answers it.
#include "support/Harness.h"
#include "vcl/WindowsInteraction.h"

class RealOpenDialog : public TUserInteraction {
 public:
  // In place of the harness from now until it goes.
  explicit RealOpenDialog(Harness& h) : h_(h) { Application->setInteraction(this); }
  ~RealOpenDialog() override { Application->setInteraction(&h_); }
  RealOpenDialog(const RealOpenDialog&) = delete;
  RealOpenDialog& operator=(const RealOpenDialog&) = delete;

  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    return h_.messageBox(text, caption, flags);
  }
  TModalResult showModal(TForm* form) override { return h_.showModal(form); }
  bool executeOpenDialog(TOpenDialog* dialog) override { return person_.executeOpenDialog(dialog); }
  bool executeSaveDialog(TSaveDialog* dialog) override { return h_.executeSaveDialog(dialog); }

 private:
  Harness& h_;
  WindowsInteraction person_;
};
