#pragma once
// "Calibration Data Input": the three numbers of one band calibration,
// laid out for WorldView-2 or for EO-1 ALI.
#include <tuple>
#include <utility>

#include "vcl/Vcl.h"

class TForm27 : public TForm {
 public:
  explicit TForm27(TComponent* owner);
  std::any ownValues() const override { return std::pair(worldView2Mode_, aliMode_); }
  void restoreOwnValues(const std::any& values) override {
    if (const auto* modes = std::any_cast<std::pair<bool, bool>>(&values)) std::tie(worldView2Mode_, aliMode_) = *modes;
  }

  // The mode-dependent entries, hidden until a calibration command shows its pair.
  TLabel* Label1;                 // "Absolute Calibration Factor" (WorldView-2)
  TLabel* Label2;                 // "Relative Bandwidth" (WorldView-2)
  TLabel* brightnessAdjustLabel;  // "Brightness Adjust" (EO-1 ALI)
  TLabel* offsetLabel;            // "Offset" (EO-1 ALI)
  TEdit* Edit1;
  TEdit* Edit2;
  TLabel* Label3;  // "Scale Factor"
  TEdit* Edit3;
  TButton* Button1;  // OK
  TButton* Button2;  // Cancel

  // What OK stored; kept between runs.
  float absoluteCalibrationFactor = 0, relativeBandwidth = 0, scaleFactor = 4;
  float aliOffset = 0, aliBrightnessAdjust = 0;
  bool accepted = false;

  // One mode at a time: setting one clears the other. The three boxes
  // stand for other numbers in the other mode: switching shows them as at
  // start.
  void setWorldView2Mode(bool on);
  void setAliMode(bool on);
  bool worldView2Mode() const { return worldView2Mode_; }
  bool aliMode() const { return aliMode_; }

  // Not empty, only digits, '.', '-' and 'e', and a whole number text.
  static bool isNumberText(const std::string& text);

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

 private:
  static constexpr const char* startScaleFactor = "4";
  bool worldView2Mode_ = false, aliMode_ = false;
  void showStartNumbers();
};

extern TForm27* Form27;
