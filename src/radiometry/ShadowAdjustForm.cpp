/*
 * Builds the stay-on-top dialog of six track bars, every one made by addValueTrackBar from a row
 * of one table. OK is the only button, and what the person chose is read from the bars' positions
 * after the dialog closes.
 */
#include "radiometry/ShadowAdjustForm.h"

#include "platform/TextConversions.h"
#include "radiometry/ValueTrackBars.h"

TForm47* Form47 = nullptr;

TForm47::TForm47(TComponent* owner) : TForm(owner, "Form47") {
  setCaption("Shadow Adjust Data Entry Form");
  // No Cancel: read after it closes, whatever the user did.
  ClosingGoesOn = true;
  setFormStyle(fsStayOnTop);
  setClientSize(300, 340);
  auto* group = new TGroupBox(this, "GroupBox1");
  group->setCaption("Shadow Adjust Group");
  group->setBounds(8, 8, 284, 290);
  const auto position = [](int p) { return IntToStr(p); };
  // Each row pairs the member that receives the bar with its spec; the three numbers are minimum,
  // maximum and start position, so the azimuth runs 0 to 359 and starts at 55.
  const struct {
    TTrackBar** bar;
    ValueTrackBarSpec spec;
  } bars[] = {
      {&blueTrackBar, {"blueTrackBar", "Blue", "blueLabel", 0, 30, 10, position}},
      {&greenTrackBar, {"greenTrackBar", "Green", "greenLabel", 0, 30, 10, position}},
      {&redTrackBar, {"redTrackBar", "Red", "redLabel", 0, 30, 10, position}},
      {&postingDistanceTrackBar,
       {"postingDistanceTrackBar", "Elevation Posting Distance", "postingDistanceLabel", 0, 100,
        30, position}},
      {&solarElevationTrackBar,
       {"solarElevationTrackBar", "Solar Elevation Angle", "solarElevationAngleLabel", 0, 90, 43,
        position}},
      {&azimuthAngleTrackBar,
       {"azimuthAngleTrackBar", "Solar Azimuth Angle", "azimuthAngleLabel", 0, 359, 55,
        position}},
  };
  int top = 18;
  for (const auto& entry : bars) {
    *entry.bar = addValueTrackBar(group, entry.spec, top);
    // The sixth bar ends at 18 + 5 * 45 + 16 + 28 = 287, just inside the group's height of 290.
    top += 45;
  }
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(112, 305, 75, 25);
  Button1->OnClick = [this](TObject*) { setModalResult(mrOk); };
  Button1->Default = true;
}
