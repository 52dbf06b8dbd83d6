#pragma once
#include <string>

#include "vcl/Vcl.h"

class TForm20 : public TForm {
 public:
  explicit TForm20(TComponent* owner);
  // Opens beside the subset dialog whose corners it reports, over none of its boxes.
  void setVisible(bool v) override;

  // A subset run begins: its heading and a blank line. What the run reports
  // from here on (the heading, the corners picked) is taken back when it
  // ends without a cut, so the next run's heading is the only one.
  void startRun(const std::string& heading);
  void takeBackRun();

  TMemo* Memo1;  // the read-only report

 private:
  int runStart_ = 0;  // the report's line count before the run's heading
};

extern TForm20* Form20;
