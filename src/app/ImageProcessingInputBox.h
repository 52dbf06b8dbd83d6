#pragma once
#include <vector>
// The shared "Image Processing Input Box": the options that the band loaders'
// processing chain, the pan-sharpening, gap-fill, batch and composite commands
// read by control name after a command has shown it modally. It computes
// nothing itself and keeps its state from one command to the next.
#include <cstdint>
#include <string>

#include "vcl/Vcl.h"

// What the box keeps besides its controls.
struct InputBoxValues {
  // All three channel track bars are offered when true, only the red (gray) one when false.
  bool colorMode = true;
  // Gap-fill layout of the channel group: only the green track bar, as the gap level.
  bool gapFillChannelMode = false;
  // Shown state of the highlight combo boxes; flipped by each "Remove Highlights" click.
  bool highlightControlsShown = false;
  // What "Restore All Defaults" runs: the grayscale reset when true.
  bool restoreGrayscaleDefaults = false;
  // The last valid offsets taken from the offset combo boxes.
  int32_t rowOffset = 0, columnOffset = 0;
  // The last values produced by the iteration getters.
  int32_t thinPlateIterations = 0, lsqrIterations = 0, laplacianIterations = 0;
};

class TimageProcessingInputBox : public TForm, public InputBoxValues {
 public:
  explicit TimageProcessingInputBox(TComponent* owner);
  std::any ownValues() const override { return static_cast<const InputBoxValues&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<InputBoxValues>(*this, values); }

  // ---- On the form, always visible ------------------------------------------
  TButton* Button1;  // "PROCESS IMAGE"
  TLabel* processLabel;
  TButton* Button5;  // "Restore All Defaults"
  TCheckBox* saveSettingsCheckbox;

  TGroupBox* GroupBox1;  // glare reduction
  TGroupBox* GroupBox2;  // haze and contrast
  TGroupBox* GroupBox3;  // interpolation method
  TGroupBox* GroupBox4;  // input channel levels
  TGroupBox* GroupBox6;  // pan-sharpening pre-processing
  TGroupBox* GroupBox7;  // ASTER adjust
  TGroupBox* GroupBox8;  // SPOT adjust

  // ---- GroupBox1 --------------------------------------------------------------
  TCheckBox* saturationCheckBox;
  TTrackBar* clippingLevelTrackBar2;
  TLabel* clippingLabel2;
  TLabel* clippingLevel21;
  TTrackBar* desaturationTrackBar;
  TLabel* desaturationLevel;

  // ---- GroupBox2 --------------------------------------------------------------
  TCheckBox* sharpnessCheckBox;
  TTrackBar* sharpnessTrackBar;
  TLabel* sharpnessLevelTextBox;
  TCheckBox* contrastAdjustCheckBox;
  TTrackBar* contrastAdjustTrackBar;
  TLabel* contrastLevelTextBox;

  // ---- GroupBox3 --------------------------------------------------------------
  TRadioButton* Bicubic;
  TRadioButton* Offset;
  TRadioButton* Laplacian;
  TRadioButton* LSQR;
  TRadioButton* bilinearRadioButton;
  TCheckBox* laplacianCheckBox;
  TComboBox* laplacianComboBox;
  TCheckBox* laplacianCheckBox2;
  TComboBox* laplacianComboBox2;
  TCheckBox* LSQRCheckBox;
  TComboBox* LSQRComboBox;
  TCheckBox* ThinPlateCheckBox;
  TComboBox* ThinPlateComboBox;

  // ---- GroupBox4 --------------------------------------------------------------
  TCheckBox* enableRGBCheckBox;
  TTrackBar* redChannelTrackBar;
  TLabel* redChannelLabel;
  TLabel* redChannelLevel;
  TTrackBar* greenChannelTrackBar;
  TLabel* greenChannelLabel;
  TLabel* greenChannelLevel;
  TTrackBar* blueChannelTrackBar;
  TLabel* blueChannelLabel;
  TLabel* blueChannelLevel;
  TLabel* gapChannelLevel;
  TCheckBox* lockChannels;
  TCheckBox* gapFillThresholdCheckBox;
  TTrackBar* gapFillThresholdTrackBar;
  TLabel* gapFillThresholdLevel;
  TCheckBox* contrastStretchCheckBox;
  TCheckBox* HistogramStretchCheckBox;
  TCheckBox* intensityBandCheckBox;

  // ---- GroupBox6: bright pixels -------------------------------------------------
  TCheckBox* blockOceanPixelsCheckBox;
  TTrackBar* oceanCutoffTrackBar;
  TLabel* oceanCutoffValue;
  TLabel* oceanCutoffTextBox;
  TCheckBox* enablePostCheckBox;
  TTrackBar* postRedTrackBar;
  TLabel* redPostLevel;
  TLabel* postRedText;
  TTrackBar* postGreenTrackBar;
  TLabel* greenPostLevel;
  TLabel* postGreenText;
  TTrackBar* postBlueTrackBar;
  TLabel* bluePostLevel;
  TLabel* postBlueText;
  TCheckBox* postLockChannels;

  // ---- GroupBox6: dark pixels -----------------------------------------------------
  TCheckBox* enableOceanAdjustCheckBox;
  TTrackBar* oceanAdjustTrackBar;
  TLabel* enableOceanTextBox;
  TLabel* oceanCutoffLevel;
  TTrackBar* oceanRedTrackBar;
  TLabel* oceanRedTitle;
  TLabel* oceanRedLabel;
  TTrackBar* oceanGreenTrackBar;
  TLabel* oceanGreenTitle;
  TLabel* oceanGreenLabel;
  TTrackBar* oceanBlueTrackBar;
  TLabel* oceanBlueTitle;
  TLabel* oceanBlueLabel;
  TCheckBox* oceanLockCheckBox;
  TLabel* oceanAdjustTextBox;

  // ---- GroupBox6: pan band and intensity ----------------------------------------
  TCheckBox* panChannelCheckBox;
  TTrackBar* panChannelTrackBar;
  TLabel* panChannelLabel;
  TLabel* panChannelTextBox;
  TCheckBox* mergeIntensityCheckBox;
  TCheckBox* interpolateIntensityCheckBox;
  TComboBox* intensityArrayComboBox;

  // ---- GroupBox6: histogram adjustment ------------------------------------------
  TRadioButton* nonlinearHistogramAdjustButton;
  TRadioButton* linearHistogramAdjustButton;
  TRadioButton* noHistogramAdjustButton;
  TCheckBox* ClipTailCheckBox;
  TTrackBar* lowerCutoffTrackBar;
  TLabel* lowerCutoffLabel;
  TLabel* lowerCutoffValue;
  TTrackBar* upperCutoffTrackBar;
  TLabel* upperCutoffLabel;
  TLabel* upperCutoffValue;
  TCheckBox* showHistogramFormCheckBox;
  TCheckBox* removeHighlightsCheckBox;
  TComboBox* sigmaDivideComboBox;
  TLabel* lowerLabel;
  TComboBox* removeHighlightsComboBox;
  TLabel* upperLabel;

  // ---- GroupBox6: scale factors and array offsets ---------------------------------
  TTrackBar* ndviTrackBar;
  TLabel* ndviScaleFactorCaption;
  TLabel* ndviValue;
  TTrackBar* xiongTrackBar;
  TLabel* xiongScaleFactorLabel;
  TLabel* xiongScaleFactorValue;
  TCheckBox* VICheckBox;
  TCheckBox* ArrayOffsetsCheckBox;
  TComboBox* rowOffsetComboBox;
  TLabel* rowOffsetLabel;
  TComboBox* columnOffsetComboBox;
  TLabel* columnOffsetLabel;
  // 16-bit samples shifted right by the chosen count instead of scaled by
  // the maximum, when the bundle splitters that offer it read them.
  TCheckBox* bitShiftCheckBoxa;  // "Bit Shift Enable"
  TComboBox* bitShiftComboBox;   // "0" to "8"

  // ---- GroupBox7 --------------------------------------------------------------
  TCheckBox* ASTERAdjustCheckBox;
  TTrackBar* redCutoffTrackBar;
  TLabel* redCutoff;
  TLabel* redCutoffLabel;
  TTrackBar* blueCutoffTrackBar;
  TLabel* blueCutoff;
  TLabel* blueCutoffLabel;
  TTrackBar* blueValueTrackBar;
  TLabel* blueValue;
  TLabel* blueValueLabel;
  TTrackBar* greenAdjustTrackBar;
  TLabel* greenAdjust;
  TLabel* greenAdjustLabel;

  // ---- GroupBox8 --------------------------------------------------------------
  TCheckBox* SPOTCheckBox;
  TTrackBar* SPOTRedAdjustTrackBar;
  TLabel* SPOTRedAdjustLabel;
  TLabel* SPOTRedValue;
  TTrackBar* SPOTGreenAdjustTrackBar;
  TLabel* SPOTGreenAdjustLabel;
  TLabel* SPOTGreenValue;
  TTrackBar* SPOTBlueAdjustTrackBar;
  TLabel* SPOTBlueAdjustLabel;
  TLabel* SPOTBlueValue;
  TTrackBar* SPOTBlueCutoffTrackBar;
  TLabel* SPOTGreenCutoffLabel;
  TLabel* SPOTGreenCutoffValue;
  TTrackBar* SPOTBlueCutoffAdjustTrackBar;
  TLabel* SPOTGreenCutoffAdjustLabel;
  TLabel* SPOTGreenCutoffAdjustValue;
  TCheckBox* redCheckBox;

  // Three track bars that move together while their lock box is checked.
  struct LockedTrio {
    TTrackBar* bars[3] = {};
    TCheckBox* lock = nullptr;
    bool entered[3] = {};
    int32_t anchor[3] = {};
  };
  LockedTrio inputChannelTrio, brightPixelTrio, darkPixelTrio;

  // ---- Operations ----------------------------------------------------------------
  void setGapFillChannelMode(bool on) { gapFillChannelMode = on; }
  void setRestoreGrayscaleDefaults(bool on) { restoreGrayscaleDefaults = on; }
  void setHighlightControlsShown(bool shown) { highlightControlsShown = shown; }
  // Each getter gives 0 when its combo box holds no valid integer.
  int32_t getLsqrIterations();
  int32_t getThinPlateIterations();
  int32_t getLaplacianIterations();
  int32_t getLaplacianIterations2();
  // Not empty, only digits and minus signs, and a whole 32-bit integer.
  static bool isIntegerText(const std::string& text);
  // The first number box a person can reach whose text is no whole number
  // of its range: its message is shown and true returned. OK and the close
  // box refuse while one is left, so that no command reads another value.
  bool refusesTypedNumber();

  void resetAllDefaults();        // full reset, colour mode
  void resetGrayscaleDefaults();  // grayscale (single-band) mode
  void resetColorDefaults();      // colour reset keeping interpolation, ASTER, offsets, scale factors
  void resetChannelLevels();      // channel levels and glare reduction only

  // The "Save Settings Between Runs" rule, for the commands that use the dialog:
  // at their start a pending reset (MainWindow->inputBoxResetPending) runs the
  // colour reset and clears the flag; at their end, and at Close, everything
  // returns to the defaults unless the box is checked.
  void applyPendingReset();
  void resetUnlessSettingsKept();
  // File | Close: the modes commands switch back to their start (channel
  // layout, highlight boxes, what "Restore All Defaults" runs); the numbers
  // taken from the offset and iteration boxes stay while the box is checked.
  void resetModes();

  // ---- Handlers ------------------------------------------------------------------
  void Button1Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void enableRGBCheckBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void LaplacianClick(TObject* Sender);
  void OffsetClick(TObject* Sender);
  void LSQRClick(TObject* Sender);
  void bilinearRadioButtonClick(TObject* Sender);
  void laplacianCheckBoxClick(TObject* Sender);
  void laplacianCheckBox2Click(TObject* Sender);
  void nonlinearHistogramAdjustButtonClick(TObject* Sender);
  void linearHistogramAdjustButtonClick(TObject* Sender);
  void noHistogramAdjustButtonClick(TObject* Sender);
  void removeHighlightsCheckBoxClick(TObject* Sender);
  void ArrayOffsetsCheckBoxClick(TObject* Sender);
  void interpolateIntensityCheckBoxClick(TObject* Sender);

 private:
  void createControls();
  void bindValueLabels();
  void bindShowHideBoxes();
  // What the ticks call for: the controls that follow a box or a radio
  // button shown or hidden with it.
  void showChosenOptions();
  struct Followers {
    TCheckBox* box;
    std::vector<TControl*> controls;  // shown exactly while the box is checked
  };
  std::vector<Followers> followers_;
  void bindLockedTrios();
  void bindValidatedComboBoxes();
  void bindHandlers();
  void laplacianBoxClicked(TCheckBox* box, TComboBox* list, TCheckBox* otherBox, TComboBox* otherList);
  void histogramAdjustChosen(TRadioButton* chosen, bool cutoffsShown);
  // Runs one column of the reset table (0 gray, 1 all, 2 colour, 3 levels).
  void runReset(int column);
};

extern TimageProcessingInputBox* imageProcessingInputBox;
