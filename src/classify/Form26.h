#pragma once
#include "vcl/Form.h"

class TForm26 : public TForm {
 public:
  explicit TForm26(TComponent* owner);

  // The choice of the last OK: 'a' cluster mean or 'm' median; the distance
  // measure ('e' Euclidean, ...); the number of clusters and of passes.
  char computationMethod = 'a';
  char distanceAlgorithm = 'e';
  int numberClusters = 6;
  int numberPasses = 1;

  // File | Close: the stored choice back to its defaults (the combo boxes keep their texts).
  void resetForNewSession();
};

extern TForm26* Form26;
