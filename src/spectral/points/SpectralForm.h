#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Vcl.h"

// One pixel picked for the point spectra: full-image column and row, and
// the slot of its group it was stored in.
struct PickedPixel {
  int32_t x = 0, y = 0, index = 0;
};

// One band's samples of one pick group and their statistics.
struct BandSamples {
  std::vector<float> samples;
  float maximum = 0, minimum = 1000.0f, mean = 0;
};

// What the Spectral Form keeps besides its controls and the bands it is
// armed with: the picks, their samples and the spectrum's settings.
struct SpectralFormValues {
  static constexpr int pickSlots = 50;
  bool accepted_ = true;
  int spectrumMode = 0;
  int group1PickIndex_ = 0, group2PickIndex_ = 0;
  float cameraFactors[5] = {};
  std::array<std::optional<PickedPixel>, pickSlots> group1Picks, group2Picks;
  BandSamples group1[9], group2[8];
  float cameraCoefficients[5] = {};
  float panelReflectance = 0;
};

// "Spectral Form": how clicks in the image windows pick pixels for the point spectra.
class TspectralForm : public TForm, private SpectralFormValues {
 public:
  explicit TspectralForm(TComponent* owner);
  std::any ownValues() const override { return static_cast<const SpectralFormValues&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<SpectralFormValues>(*this, values); }

  using SpectralFormValues::pickSlots;

  TLabel* Label3;
  TLabel* Label1;
  TLabel* pickCountValue;
  TLabel* spectralX;
  TEdit* spectralXTextBox;
  TLabel* Label2;
  TEdit* spectralYTextBox;
  TRadioButton* zoomEnabledRadioButton;   // "Zoom Enabled"
  TRadioButton* zoomDisabledRadioButton;  // "Zoom Disabled": clicks pick pixels
  TCheckBox* enterSpectrumCheckBox;       // "Enter Spectrum"
  TLabel* Label4;                         // "into Analyzer"
  TGroupBox* GroupBox1;                   // "Select Group"
  TRadioButton* group1RadioButton;
  TRadioButton* group2RadioButton;
  TButton* Button1;  // "OK"
  TButton* Button2;  // "Cancel"
  TButton* Button3;  // "Close Zoom Window"

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void zoomDisabledRadioButtonClick(TObject* Sender);
  void zoomEnabledRadioButtonClick(TObject*) {}

  void setAccepted(bool accepted) { accepted_ = accepted; }
  bool getAccepted() const { return accepted_; }
  void setSpectrumMode(int mode) { spectrumMode = mode; }
  int getSpectrumMode() const { return spectrumMode; }
  void setGroup1PickIndex(int index) { group1PickIndex_ = index; }
  int getGroup1PickIndex() const { return group1PickIndex_; }
  void setGroup2PickIndex(int index) { group2PickIndex_ = index; }
  int getGroup2PickIndex() const { return group2PickIndex_; }

  // Store {x, y, index} in slot index of the group and log "x  y  index".
  // An index outside the 50 slots stores nothing.
  void addGroup1Pick(int x, int y, int index) { addPick(group1Picks, x, y, index); }
  void addGroup2Pick(int x, int y, int index) { addPick(group2Picks, x, y, index); }
  const std::optional<PickedPixel>& group1Pick(int slot) const { return group1Picks[slot]; }
  const std::optional<PickedPixel>& group2Pick(int slot) const { return group2Picks[slot]; }

  // The band-set setters: arrays in argument order into the first entries
  // of the member, then the rows and columns.
  template <class... Bands>
  void setByteBandArrays(int rows_, int columns_, Bands... bands) {
    static_assert(sizeof...(Bands) <= 9);
    unsigned char** given[] = {bands...};
    for (size_t k = 0; k < sizeof...(Bands); ++k) bandArrays8[k] = given[k];
    setSize(rows_, columns_);
  }
  void setFourBandArrays(unsigned char** b1, unsigned char** b2, unsigned char** b3, unsigned char** b4,
                         int r, int c) { setByteBandArrays(r, c, b1, b2, b3, b4); }
  void setSixBandArrays(unsigned char** b1, unsigned char** b2, unsigned char** b3, unsigned char** b4,
                        unsigned char** b5, unsigned char** b6, int r, int c) {
    setByteBandArrays(r, c, b1, b2, b3, b4, b5, b6);
  }
  void setSevenBandArrays(unsigned char** b1, unsigned char** b2, unsigned char** b3, unsigned char** b4,
                          unsigned char** b5, unsigned char** b6, unsigned char** b7, int r, int c) {
    setByteBandArrays(r, c, b1, b2, b3, b4, b5, b6, b7);
  }
  void setEightBandArrays(unsigned char** b1, unsigned char** b2, unsigned char** b3, unsigned char** b4,
                          unsigned char** b5, unsigned char** b6, unsigned char** b7, unsigned char** b8,
                          int r, int c) {
    setByteBandArrays(r, c, b1, b2, b3, b4, b5, b6, b7, b8);
  }
  void setNineBandArrays(unsigned char** b1, unsigned char** b2, unsigned char** b3, unsigned char** b4,
                         unsigned char** b5, unsigned char** b6, unsigned char** b7, unsigned char** b8,
                         unsigned char** b9, int r, int c) {
    setByteBandArrays(r, c, b1, b2, b3, b4, b5, b6, b7, b8, b9);
  }
  void setRapidEyeBandArrays(uint16_t** const bands[5], int r, int c) {
    for (int k = 0; k < 5; ++k) rapidEyeBandArrays[k] = bands[k];
    setSize(r, c);
  }
  void setModisBandArrays(int16_t** const bands[7], int r, int c) {
    for (int k = 0; k < 7; ++k) modisBandArrays[k] = bands[k];
    setSize(r, c);
  }
  void setRows(int r) { rows = r; }
  void setColumns(int c) { columns = c; }
  // The slots' file names as the set was armed: its 16-bit bands are read
  // from these, whatever a command run since (a zoom, another command) did
  // with the session's names.
  void keepArmedFiles(const std::string* names, int count) { armedFiles.assign(names, names + count); }
  int getRows() const { return rows; }
  int getColumns() const { return columns; }
  unsigned char** byteBand(int k) const { return bandArrays8[k - 1]; }  // band 1 to 9

  // Both groups emptied: slots released, last indices 0 and every picking
  // window's counters 0, so a released pick is never read again.
  void clearPicks();

  // The OK command's work between closing the picking windows and
  // restoring the parameter dialog: set-up, computation and plot.
  void runSpectra();
  // The plot of the mode, and group 2's where it has one.
  void plotSpectra();

  // The picks' values in every band of the armed set, their statistics, the
  // group-1 means to the criteria dialog and the group-2 means as its
  // second spectrum. False, with nothing sampled, when a 16-bit band file
  // could not be read or a band's parameter form was cancelled.
  bool computePointSpectra();
  void clearSamples();
  // The band freed and both groups' samples emptied; false, as a stopped
  // computation answers.
  bool dropSpectra(float** reflectance);
  // The same after a failed read, which is refused.
  bool stopOnUnreadBand(float** reflectance);
  const BandSamples& group1Band(int band) const { return group1[band - 1]; }  // band 1 to 9
  const BandSamples& group2Band(int band) const { return group2[band - 1]; }  // band 1 to 8
  void setCameraFactor(int cameraBand, float factor) { cameraFactors[cameraBand] = factor; }

  // TgapForm back in its gap-fill look after a run.
  void restoreGapDataForm();

  // File | Close: accepted, both groups empty, picking into group 1, no band held.
  void resetForNewSession();

 private:
  void setSize(int r, int c) {
    rows = r;
    columns = c;
  }
  void addPick(std::array<std::optional<PickedPixel>, pickSlots>& group, int x, int y, int index);

  unsigned char** bandArrays8[9] = {};
  uint16_t** rapidEyeBandArrays[5] = {};
  int16_t** modisBandArrays[7] = {};
  int rows = 0, columns = 0;
  std::vector<std::string> armedFiles;
};

extern TspectralForm* spectralForm;
