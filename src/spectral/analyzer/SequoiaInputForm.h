#pragma once
#include <array>

#include "vcl/Vcl.h"

// The "Sequoia Input Form": one calibration coefficient per camera band and,
// when a panel was measured, the panel's reflectance per band; every value is
// a track bar's position x 0.001 (0 to 2, 1 at start).
class TForm52 : public TForm {
 public:
  explicit TForm52(TComponent* owner);

  // Coefficients: Blue (hidden at start), Green, NIR, Red, REG.
  TTrackBar* TrackBar9;
  TTrackBar* TrackBar4;
  TTrackBar* TrackBar5;
  TTrackBar* TrackBar6;
  TTrackBar* TrackBar7;
  // Panel reflectances: Blue, Green, NIR, Red, REG (hidden at start).
  TTrackBar* TrackBar10;
  TTrackBar* TrackBar1;
  TTrackBar* TrackBar2;
  TTrackBar* TrackBar3;
  TTrackBar* TrackBar8;
  TGroupBox* GroupBox1;       // "Calibration Reflectances"
  TRadioButton* RadioButton1;  // "Input Measured Reflectance"
  TRadioButton* RadioButton2;  // "Use Defaults"
  TButton* Button1;            // "OK"

  // The coefficients Blue, Green, NIR, Red, REG as the readers take them.
  std::array<float, 5> cameraCoefficients() const;
  void setAnalysisType(int type) { analysisType_ = type; }
  void RadioButton1Click(TObject* sender);
  void RadioButton2Click(TObject* sender);
  void Button1Click(TObject* sender);

 private:
  // One band row: bar, value label and caption, by the bar's number.
  struct Row {
    TTrackBar* bar;
    TLabel* value;
    TLabel* caption;
  };
  Row addRow(int bar, int valueLabel, int captionLabel, const char* caption, int left, int top);
  static void setRowShown(const Row& row, bool shown);
  void showPanelRows(bool shown);

  Row blueCoefficient_, bluePanel_;
  Row panels_[4];
  int analysisType_ = 0;
};

extern TForm52* Form52;
