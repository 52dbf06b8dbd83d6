#pragma once
// The "Gap Data Form": the modal parameter dialog of Landsat 7 gap filling,
// borrowed by many other commands, which re-caption and re-range its controls
// and then call TMainWindow::resetGapDataForm to put the gap-fill layout back.
#include <array>
#include <cstdint>
#include <string>

#include "vcl/Vcl.h"

// What the form keeps besides its controls: what its last closing took and
// how its bars are read.
struct GapFormValues {
  static constexpr int bandSlotCount = 10;
  bool accepted = true;      // false after Cancel; commands go on only while true
  bool retained = false;     // see retainsSettings
  // The day and the sun's elevation OK accepted last (see showsSunAndDay),
  // which the commands that ask for them again offer first.
  static constexpr int32_t startDay = 175, startElevation = 45;
  int32_t gapThreshold = startDay;
  int32_t searchExtents = startElevation;
  // What a track bar stands for, the number the commands read, is its
  // position over its divisor. Its value label shows that number over the
  // power of ten its exponent label shows beside it (none while hidden).
  // The divisors go back to these at the start and end of every command.
  float scaleFactorDivisor = 1.0f;
  float thresholdDivisor = 1.0f;
  float searchExtentsDivisor = 1.0f;
  float absoluteGainDivisor = 100.0f;
  bool followLandsatType = false;  // set by commands; nothing on the form reads it
  bool thermalHighGain = false;
  std::array<int32_t, bandSlotCount> bandScaleFactors;
  std::array<int32_t, bandSlotCount> bandAbsoluteGains;
};

class TgapForm : public TForm, public GapFormValues {
 public:
  explicit TgapForm(TComponent* owner);
  std::any ownValues() const override { return static_cast<const GapFormValues&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<GapFormValues>(*this, values); }

  // ---- Controls ---------------------------------------------------------------
  TTrackBar* gapSearchExtentsTrackBar;
  TLabel* Label2;
  TLabel* extentsLabel;
  TTrackBar* gapThresholdTrackBar;
  TLabel* Label1;
  TLabel* thresholdLabel;
  TTrackBar* comparisonRadiusTrackBar;
  TLabel* Label3;
  TLabel* comparisonRadiusLabel;
  TTrackBar* ScaleFactorTrackBar;
  TLabel* Label4;
  TLabel* ScaleFactorLabel;
  TTrackBar* absoluteGainTrackBar;
  TLabel* absoluteCalibrationGainLabel;
  TLabel* absoluteGainLabel;
  TLabel* Label5;  // "E-03" beside ScaleFactorLabel
  TLabel* Label6;  // "E-02" beside absoluteGainLabel
  TLabel* Label7;  // "E-02" beside thresholdLabel

  TCheckBox* OutputFloatToFileCheckBox;
  TCheckBox* RenderImageCheckBox;
  TCheckBox* colorImageCheckBox;
  TCheckBox* writeBand1CheckBox1;
  TCheckBox* writeBand2CheckBox;
  TCheckBox* writeBand3CheckBox;

  TGroupBox* LandsatGroupBox;
  TRadioButton* LandsatETMRadioButton1;
  TRadioButton* LandsatTMRadioButton1;
  TRadioButton* Landsat8RadioButton10;
  TRadioButton* Landsat8RadioButton11;

  TGroupBox* ASTERGroupBox;
  TRadioButton* highGainRadioButton;
  TRadioButton* normalGainRadioButton;
  TRadioButton* lowGain1RadioButton;
  TRadioButton* lowGain2RadioButton;

  TRadioButton* Radio3N;
  TRadioButton* Radio3B;

  TButton* Button1;  // OK
  TButton* Button2;  // Cancel

  // ---- Operations -------------------------------------------------------------
  bool getAccepted() const { return accepted; }
  // "Retain Settings", the spectral commands' use of writeBand1CheckBox1:
  // whether the person left it ticked, shown under that caption, when the
  // form last closed (OK or Cancel). Another command's tick on the box
  // (Tasseled Cap's "Write Float Band 1"), a tick it carries hidden, or
  // another command's use of the form since, retains nothing.
  bool retainsSettings() const { return retained; }
  // Another command takes the form for its own: nothing is retained, and
  // the box drops the tick that retained.
  void endRetain();
  // File | Close: the accepted flag and the divisors as at start, and the
  // day, the elevation and the per-band calibration too unless the form
  // retains its settings.
  void startNewSession();
  // The two bars stand for the sun's elevation and the day of the year:
  // titled so (a command may hide a title and show its bar) and shown.
  bool showsSunAndDay() const;
  void setAccepted(bool v) { accepted = v; }
  int32_t getGapThreshold() const { return gapThreshold; }
  int32_t getSearchExtents() const { return searchExtents; }
  // The divisors change the labels' text at their next update.
  void setScaleFactorDivisor(float divisor) { scaleFactorDivisor = divisor; }
  void setThresholdDivisor(float divisor) { thresholdDivisor = divisor; }
  void setSearchExtentsDivisor(float divisor) { searchExtentsDivisor = divisor; }
  void setAbsoluteGainDivisor(float divisor) { absoluteGainDivisor = divisor; }
  // The WorldView-2 calibration as the bars give it: the effective
  // bandwidth in micrometres and the absolute calibration factor, each the
  // position x 0.0001 (published values lie near 0.05 and 0.01).
  void takeWorldView2Calibration();
  // The number a bar stands for (the comparison radius: its position).
  double number(const TTrackBar* bar) const;
  // The exponent label beside a bar's value label, or null.
  TLabel* exponentLabelOf(const TTrackBar* bar) const;
  void setGapControlsFollowLandsatType(bool v) { followLandsatType = v; }
  void ignoreFlag(bool) {}
  void setThermalHighGain(bool v) { thermalHighGain = v; }
  bool getThermalHighGain() const { return thermalHighGain; }
  // Band indices outside 0..9 are ignored; reading one gives the start value 500.
  void setBandScaleFactor(int32_t value, int32_t band);
  void setBandAbsoluteGain(int32_t value, int32_t band);
  int32_t getBandScaleFactor(int32_t band) const;
  int32_t getBandAbsoluteGain(int32_t band) const;

  // Writes the two divided labels for the track bars' current positions.
  void refreshExtentsAndThresholdLabels();
  // The scale factor's label for its current position and divisor.
  void refreshScaleFactorLabel();

  // ---- Handlers ------------------------------------------------------------------
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void RenderImageCheckBoxClick(TObject* Sender);

 private:
  void createControls();
  void bindValueLabels();
  void resetDivisors();
  void takeClosingChoices();
  std::string numberText(const TTrackBar* bar, int position) const;
  void showLandsatSensorInUse();
};

extern TgapForm* gapForm;
