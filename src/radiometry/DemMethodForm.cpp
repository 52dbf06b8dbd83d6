#include "radiometry/DemMethodForm.h"

#include <string>

#include "platform/TextConversions.h"
#include "radiometry/ValueTrackBars.h"

TForm46* Form46 = nullptr;

TForm46::TForm46(TComponent* owner) : TForm(owner, "Form46") {
  setCaption("DEM Method Data Box");
  // No Cancel: read after it closes, whatever the user did.
  ClosingGoesOn = true;
  setFormStyle(fsStayOnTop);
  setClientSize(300, 560);
  const char* const colours[3] = {"blue", "green", "red"};
  const char* const groups[3] = {"Blue Band Adjust Constants", "Green Band Adjust Constants",
                                 "Red Band Adjust Constants"};
  for (int k = 0; k < 3; ++k) {
    const std::string colour = colours[k];
    auto* group = new TGroupBox(this, colour + "GroupBox");
    group->setCaption(groups[k]);
    group->setBounds(8, 8 + 170 * k, 284, 164);
    auto name = [&](const char* what) { return colour + what; };
    const std::string exponentBar = name("ExponentTrackBar"), exponentLabel = name("ExponentLabel");
    const std::string weightBar = name("WeightTrackBar"), weightLabel = name("WeightLabel");
    const std::string heightBar = name("ReferenceHeightTrackBar");
    const std::string heightLabel = name("ReferenceHeightLabel");
    exponentTrackBars[k] = addValueTrackBar(
        group, {exponentBar.c_str(), "Exponent", exponentLabel.c_str(), 0, 100, 50,
                [](int p) { return FloatToStr(p * 0.01); }},
        20);
    weightTrackBars[k] = addValueTrackBar(
        group, {weightBar.c_str(), "Weight", weightLabel.c_str(), 0, 100, 55,
                [](int p) { return FloatToStr(p * 0.1); }},
        66);
    referenceHeightTrackBars[k] = addValueTrackBar(
        group, {heightBar.c_str(), "Reference Height", heightLabel.c_str(), 0, 10000, 6000,
                [](int p) { return IntToStr(p); }},
        112);
  }
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(112, 522, 75, 25);
  Button1->OnClick = [this](TObject*) { setModalResult(mrOk); };
  Button1->Default = true;
}

float TForm46::exponent(int colour) const {
  return float(exponentTrackBars[colour]->Position() * 0.01L);
}
float TForm46::weight(int colour) const { return float(weightTrackBars[colour]->Position() * 0.1L); }
float TForm46::referenceHeight(int colour) const {
  return float(referenceHeightTrackBars[colour]->Position());
}
