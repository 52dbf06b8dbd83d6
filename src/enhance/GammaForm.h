#pragma once
#include <memory>

#include "vcl/Vcl.h"

class CREATE_BMP_IMAGE;
class graphicsProcessor;

// "Gamma Adjust": one gamma a colour channel, track-bar position x 0.01,
// tried on a thumbnail preview while the dialog is open.
class TgammaForm : public TForm {
 public:
  explicit TgammaForm(TComponent* owner);
  ~TgammaForm() override;

  TTrackBar* blueChannelTrackBar;   // 10 to 800; the single gamma in grayscale mode
  TTrackBar* greenChannelTrackBar;  // 10 to 800
  TTrackBar* redChannelTrackBar;    // 10 to 800
  TCheckBox* lockChannels;          // "Lock Channels"
  TLabel* Label1;                   // blue value
  TLabel* Label2;                   // "Blue Gamma Value" / "Grayscale Gamma Value"
  TLabel* Label3;                   // green value
  TLabel* Label4;                   // red value
  TLabel* Label5;                   // " Green Gamma Value"
  TLabel* Label6;                   // "Red Gamma Value"
  TButton* Button1;                 // "OK"

  void setPreviewColumns(int columns) { previewColumns = columns; }
  void setPreviewRows(int rows) { previewRows = rows; }
  // The caller's preview planes (thumbnail size): the form keeps copies of
  // them as its sources and writes each corrected preview into them, the
  // first at once with the bars' gammas, as OK would correct the picture.
  void setPreviewPlanes(unsigned char** blue, unsigned char** green, unsigned char** red);
  // The preview dropped: the sources freed, the caller's planes left alone
  // from now on. OK does it; the caller too, however the dialog was closed.
  void releasePreview();
  // File | Close: no preview held, no bar taken as the one a person moves,
  // the colour layout's state.
  void resetForNewSession();
  // One channel shown, named as the gray gamma.
  void setGrayscaleLayout();
  // The three channels shown, each with its own gamma.
  void setColorLayout();

  void blueChannelTrackBarChange(TObject* Sender);
  void greenChannelTrackBarChange(TObject* Sender);
  void redChannelTrackBarChange(TObject* Sender);
  void blueChannelTrackBarEnter(TObject* Sender);
  void greenChannelTrackBarEnter(TObject* Sender);
  void redChannelTrackBarEnter(TObject* Sender);
  // OK: the command applies the gammas. Closed otherwise, it applies none.
  void Button1Click(TObject* Sender);

 private:
  enum Channel { blue, green, red };
  TTrackBar* bars_[3];
  int lastPosition_[3] = {10, 10, 10};
  bool entered_[3] = {};
  unsigned char** preview_[3] = {};
  unsigned char** source_[3] = {};
  int previewColumns = 0, previewRows = 0;
  bool grayscaleLayout_ = false;  // from setGrayscaleLayout until setColorLayout
  bool shifting_ = false;         // a locked change moving the other bars
  std::unique_ptr<graphicsProcessor> previewProcessor;
  std::unique_ptr<CREATE_BMP_IMAGE> previewDrawer;

  void barChanged(Channel channel);
  void entered(Channel channel);
  void recompute(Channel channel);
  void drawPreview();
  void setLayout(bool grayscale);
};

extern TgammaForm* gammaForm;
