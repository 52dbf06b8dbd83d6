#pragma once
// "Classification Input Box": the clustering settings of every classifier
// command, stored on OK as two letters and two counts.
#include <string>

#include "vcl/Vcl.h"

class TForm26 : public TForm {
 public:
  explicit TForm26(TComponent* owner);

  TLabel* Label1;        // "Computation Method"
  TComboBox* ComboBox1;  // "Cluster Mean", "Cluster Median"
  TLabel* Label2;        // "Distance Algorithm"
  TComboBox* ComboBox2;  // the six distance measures
  TLabel* Label3;        // "Number of Clusters"
  TComboBox* ComboBox3;
  TLabel* Label4;        // "Number of Passes"
  TComboBox* ComboBox4;
  TButton* Button1;  // "OK"
  TButton* Button2;  // "Cancel"

  // Whether the last showing ended with OK.
  uint8_t okFlag = 1;
  // The choice of the last OK: 'a' cluster mean or 'm' median; the distance
  // measure ('e' Euclidean, ...); the number of clusters and of passes.
  char computationMethod = 'a';
  char distanceAlgorithm = 'e';
  int numberClusters = 6;
  int numberPasses = 1;

  uint8_t getOkFlag() const { return okFlag; }
  // Not empty and only the digits 0 to 9.
  static bool isDigitsOnly(const std::string& text);

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  // File | Close: the stored choice back to its defaults (the combo boxes keep their texts).
  void resetForNewSession();

 private:
  void createControls();
  TComboBox* storeCounts();
};

extern TForm26* Form26;
