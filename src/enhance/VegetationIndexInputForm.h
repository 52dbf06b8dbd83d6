#pragma once
#include <string>

#include "vcl/Vcl.h"

// The vegetation index (and borrowed scale factor) input form.
class TForm43 : public TForm {
 public:
  explicit TForm43(TComponent* owner);

  TLabel* Label1;         // "VI Scale Factor"
  TTrackBar* VITrackBar;  // 0 to 200
  TLabel* VIValue;        // position / divisor, hidden until the bar moves
  TButton* Button1;       // "OK"
  static constexpr int startPosition = 100;
  float scaleFactorDivisor = 100.0f;

  void setScaleFactorDivisor(float divisor) { scaleFactorDivisor = divisor; }
  // Shows the form modally for the factor titled so, the value label the
  // position over divisor. The bar keeps the position left for the same
  // title and divisor; one left for another factor starts from the start.
  void askFactor(const std::string& title, float divisor);
  void VITrackBarChange(TObject* Sender);
  void Button1Click(TObject* Sender);

};

extern TForm43* Form43;
