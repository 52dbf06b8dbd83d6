#pragma once
#include "vcl/Vcl.h"

// "PSF Parameters Form": the point-spread function of the PSF filters and
// the deconvolution's noise threshold. Values persist for the run; only
// Reset restores them. Value labels are written by the change handlers only.
class TForm40 : public TForm {
 public:
  explicit TForm40(TComponent* owner);

  TCheckBox* CheckBox1;  // "Un-Normalized Distribution"
  TTrackBar* TrackBar1;  // amplitude x 0.01
  TLabel* Label1;
  TLabel* Label3;
  TTrackBar* TrackBar2;  // standard deviation x 0.001
  TLabel* Label2;
  TLabel* Label4;
  TGroupBox* GroupBox1;  // "PSF Type"
  TRadioButton* gaussianRadioButton;
  TRadioButton* moffatRadioButton;
  TRadioButton* exponentialRadioButton;
  TTrackBar* wingAdjustmentTrackBar;  // beta x 0.01
  TLabel* wingPositionLabel;
  TLabel* wingPositionValue;
  TComboBox* kernelSizeComboBox;
  TLabel* kernelSizeLabel;
  TTrackBar* noiseThresholdTrackBar;  // threshold x 0.001
  TLabel* noiseThresholdCaption;
  TLabel* noiseThresholdLabel;
  TButton* Button1;  // "OK"
  TButton* Button2;  // "Reset"
  void CheckBox1Click(TObject* Sender);
  void moffatRadioButtonClick(TObject* Sender);
  void exponentialRadioButtonClick(TObject* Sender);
  void gaussianRadioButtonClick(TObject* Sender);
  // OK: the filter runs. Closed otherwise (close box, Escape), it does not.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  // The beta bar with its caption and value label.
  void showWingControls(bool shown);
  void showNoiseControls(bool shown);
  void showKernelSizeControls(bool shown);
};

extern TForm40* Form40;
