#pragma once
// "Shadow Adjust Data Entry Form": the adjust of each colour, the DEM's
// posting distance and the sun's elevation and azimuth. OK only; the
// positions stay between runs.
#include "vcl/Vcl.h"

class TForm47 : public TForm {
 public:
  explicit TForm47(TComponent* owner);

  TTrackBar* blueTrackBar;
  TTrackBar* greenTrackBar;
  TTrackBar* redTrackBar;
  TTrackBar* postingDistanceTrackBar;
  TTrackBar* solarElevationTrackBar;
  TTrackBar* azimuthAngleTrackBar;
  TButton* Button1;
};

extern TForm47* Form47;
