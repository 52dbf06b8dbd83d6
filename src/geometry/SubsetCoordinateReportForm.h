#pragma once
#include <string>

#include "vcl/Vcl.h"

class TForm20 : public TForm {
 public:
  explicit TForm20(TComponent* owner);
  // Opens beside the subset dialog whose corners it reports, over none of its boxes.
  void setVisible(bool v) override;

  // A subset run begins: its heading and a blank line. A run that ends
  // without a cut gives the report back as it was, as every early end
  // gives back its forms.
  void startRun(const std::string& heading);

  TMemo* Memo1;  // the read-only report
};

extern TForm20* Form20;
