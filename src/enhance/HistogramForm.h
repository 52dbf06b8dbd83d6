#pragma once
#include "vcl/Vcl.h"

class ThistogramForm : public TForm {
 public:
  explicit ThistogramForm(TComponent* owner);

  // Mean, standard deviation and maximum bin of the three histograms, written by the callers.
  TLabel* inputXBar;
  TLabel* inputSigma;
  TLabel* inputMax;
  TLabel* referenceXBar;
  TLabel* referenceSigma;
  TLabel* referenceMax;
  TLabel* outputXBar;
  TLabel* outputSigma;
  TLabel* outputMax;

  // File | Close, for the histograms the session flags say are shown: their
  // figures emptied and the form hidden.
  void resetForNewSession(bool outputShown, bool referenceShown, bool inputShown);
};

extern ThistogramForm* histogramForm;
