#include "enhance/HistogramForm.h"

ThistogramForm* histogramForm = nullptr;

ThistogramForm::ThistogramForm(TComponent* owner) : TForm(owner, "histogramForm") {
  setCaption("Histogram Form");
  const struct {
    TLabel** label;
    const char* name;
    int top;
  } figures[] = {
      {&inputXBar, "inputXBar", 8},          {&inputSigma, "inputSigma", 24},
      {&inputMax, "inputMax", 40},           {&referenceXBar, "referenceXBar", 72},
      {&referenceSigma, "referenceSigma", 88}, {&referenceMax, "referenceMax", 104},
      {&outputXBar, "outputXBar", 184},      {&outputSigma, "outputSigma", 200},
      {&outputMax, "outputMax", 216},
  };
  for (const auto& entry : figures) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setBounds(320, entry.top, 60, 16);
  }
}

void ThistogramForm::resetForNewSession(bool outputShown, bool referenceShown, bool inputShown) {
  std::vector<TLabel*> emptied;
  if (outputShown)
    emptied = {inputXBar,  referenceXBar, outputXBar, inputSigma, referenceSigma,
               outputSigma, inputMax,     referenceMax, outputMax};
  else if (referenceShown)
    emptied = {inputXBar, referenceXBar, inputSigma, referenceSigma, inputMax, referenceMax};
  else if (inputShown)
    emptied = {inputXBar, inputSigma, inputMax};
  for (TLabel* label : emptied) label->setCaption("");
  if (outputShown || referenceShown || inputShown) Hide();
}
