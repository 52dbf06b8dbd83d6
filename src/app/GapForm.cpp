// The gap data form: its controls from tables, the value labels with their
// divisors, OK and Cancel, and the per-band memories.
#include "app/GapForm.h"

#include <cstdlib>

#include "platform/TextConversions.h"

// Null until a form is assigned. TMainWindow::resetGapDataForm uses it without a test, so the form
// has to exist before that call.
TgapForm* gapForm = nullptr;

namespace {

// A pointer to a member that itself holds a control pointer. It lets constant tables name the
// members before any form exists; createControls later stores each new control through it.
template <class T>
using Slot = T* TgapForm::*;

// Yields two initializers, the member pointer and its spelling, so a control's runtime name equals
// its member's name. The reset lists look controls up by these strings, so renaming a member means
// changing the string there too.
#define CONTROL(member) &TgapForm::member, #member

constexpr bool shown = true, hidden = false;
constexpr bool checked = true, unchecked = false;

const char* const gainHint = "Select the appropriate gain from ASTER metadata file";

struct TrackBarSpec {
  Slot<TTrackBar> member;
  const char* name;
  int min, max, position;
  bool visible;
  const char* hint;
  int top;
};

// Each bar sits 56 pixels below the last, with its title and value labels 16 pixels above it in
// the next table. Positions are whole numbers; the divisors turn them into the values they stand
// for.
const TrackBarSpec trackBars[] = {
    {CONTROL(gapSearchExtentsTrackBar), 0, 90, 8, shown, "Defines the size of the search window", 32},
    {CONTROL(gapThresholdTrackBar), 1, 255, 4, shown,
     "Pixels less than the threshold value are considered gap pixels", 88},
    {CONTROL(comparisonRadiusTrackBar), 0, 255, 4, shown, "Similar pixel value or cloud cutoff", 144},
    {CONTROL(ScaleFactorTrackBar), 0, 1000, 500, hidden, "", 200},
    {CONTROL(absoluteGainTrackBar), 0, 2000, 200, hidden, "", 256},
};

struct LabelSpec {
  Slot<TLabel> member;
  const char* name;
  const char* caption;
  bool visible;
  int left, top;
};

// Value labels start empty and are filled by the formatters bound in bindValueLabels. The exponent
// labels start hidden, and while hidden they do not affect the numbers shown.
const LabelSpec labels[] = {
    {CONTROL(Label2), "Search Extents", shown, 16, 16},
    {CONTROL(extentsLabel), "", shown, 262, 16},
    {CONTROL(Label1), "        Gap Threshold", shown, 16, 72},
    {CONTROL(thresholdLabel), "", shown, 262, 72},
    {CONTROL(Label7), "E-02", hidden, 306, 72},
    {CONTROL(Label3), "Comparison Radius", shown, 16, 128},
    {CONTROL(comparisonRadiusLabel), "", shown, 262, 128},
    {CONTROL(Label4), "Graphiccs Image Scale Factor", hidden, 16, 184},
    {CONTROL(ScaleFactorLabel), "", hidden, 262, 184},
    {CONTROL(Label5), "E-03", hidden, 306, 184},
    {CONTROL(absoluteCalibrationGainLabel), "SPOT Absolute Calibration Gain", hidden, 16, 240},
    {CONTROL(absoluteGainLabel), "", hidden, 262, 240},
    {CONTROL(Label6), "E-02", hidden, 306, 240},
};

const struct {
  Slot<TCheckBox> member;
  const char* name;
  const char* caption;
  int top;
} checkBoxes[] = {
    {CONTROL(OutputFloatToFileCheckBox), "Output Float to File", 296},
    {CONTROL(RenderImageCheckBox), "Render Grayscale Image ", 320},
    {CONTROL(colorImageCheckBox), "Render Color Image", 344},
    {CONTROL(writeBand1CheckBox1), "Write Float Band 1", 368},
    {CONTROL(writeBand2CheckBox), "Write Float Band 2", 392},
    {CONTROL(writeBand3CheckBox), "Write Float Band 3", 416},
};

struct GroupBoxSpec {
  Slot<TGroupBox> member;
  const char* name;
  const char* caption;
  bool visible;
  int top, height;
};

const GroupBoxSpec groupBoxes[] = {
    {CONTROL(LandsatGroupBox), "Landsat Type", shown, 444, 112},
    {CONTROL(ASTERGroupBox), "ASTER Gain ", hidden, 564, 104},
};

// Radio buttons sharing a parent are exclusive: the Landsat four, the ASTER
// four and the 3N/3B pair on the form itself.
struct RadioSpec {
  Slot<TRadioButton> member;
  const char* name;
  Slot<TGroupBox> group;  // null: on the form
  const char* caption;
  const char* hint;
  bool checked, visible;
  int left, top;
};

// The ASTER buttons are marked shown although their group starts hidden, so showing the group
// reveals all four. In the Landsat group the table ticks the hidden Band 10 button; the
// constructor then moves that tick to Landsat TM through showLandsatSensorInUse.
const RadioSpec radioButtons[] = {
    {CONTROL(LandsatETMRadioButton1), &TgapForm::LandsatGroupBox, "Landsat ETM+", "Select for Landsat 7",
     unchecked, shown, 12, 20},
    {CONTROL(LandsatTMRadioButton1), &TgapForm::LandsatGroupBox, "Landsat TM", "Select for Landsat 5", unchecked,
     shown, 12, 42},
    {CONTROL(Landsat8RadioButton10), &TgapForm::LandsatGroupBox, "Landsat 8 Band 10", "", checked, hidden, 12, 64},
    {CONTROL(Landsat8RadioButton11), &TgapForm::LandsatGroupBox, "Landsat 8 Band 11", "", unchecked, hidden, 12,
     86},
    {CONTROL(highGainRadioButton), &TgapForm::ASTERGroupBox, "High Gain", gainHint, unchecked, shown, 12, 18},
    {CONTROL(normalGainRadioButton), &TgapForm::ASTERGroupBox, "Normal Gain", gainHint, checked, shown, 12, 38},
    {CONTROL(lowGain1RadioButton), &TgapForm::ASTERGroupBox, "Low Gain 1", gainHint, unchecked, shown, 12, 58},
    {CONTROL(lowGain2RadioButton), &TgapForm::ASTERGroupBox, "Low Gain 2", gainHint, unchecked, shown, 12, 78},
    {CONTROL(Radio3N), nullptr, "3N", "", checked, hidden, 16, 676},
    {CONTROL(Radio3B), nullptr, "3B", "", unchecked, hidden, 80, 676},
};

#undef CONTROL

// The bars that stand for numbers, their divisors and exponent labels.
const struct {
  Slot<TTrackBar> bar;
  float TgapForm::*divisor;
  Slot<TLabel> exponent;  // null: none
} numberedBars[] = {
    {&TgapForm::gapSearchExtentsTrackBar, &TgapForm::searchExtentsDivisor, nullptr},
    {&TgapForm::gapThresholdTrackBar, &TgapForm::thresholdDivisor, &TgapForm::Label7},
    {&TgapForm::ScaleFactorTrackBar, &TgapForm::scaleFactorDivisor, &TgapForm::Label5},
    {&TgapForm::absoluteGainTrackBar, &TgapForm::absoluteGainDivisor, &TgapForm::Label6},
};

// The power of ten an exponent label's text ("E-03") stands for.
int exponentOf(const std::string& text) {
  // "E-03" gives -3, since atoi reads the part after the letter. Text that is too short or does
  // not begin with E gives 0, which means no scaling.
  if (text.size() < 2 || (text[0] != 'E' && text[0] != 'e')) return 0;
  return std::atoi(text.c_str() + 1);
}

bool validBand(int32_t band) { return band >= 0 && band < TgapForm::bandSlotCount; }

}  // namespace

// The controls must be created first, because the two calls after that use their pointers. Both
// band memories start at 500, the same value the getters return for a band out of range.
TgapForm::TgapForm(TComponent* owner) : TForm(owner, "gapForm") {
  setCaption("Gap Data Form");
  setBounds(176, 0, 340, 751);
  setBorderIcons(0);  // no close box: only OK or Cancel end it
  bandScaleFactors.fill(500);
  bandAbsoluteGains.fill(500);
  createControls();
  bindValueLabels();
  showLandsatSensorInUse();
  setFormStyle(fsStayOnTop);
}

void TgapForm::createControls() {
  for (const auto& t : trackBars) {
    auto* bar = new TTrackBar(this, t.name);
    bar->setOrientation(trHorizontal);
    bar->Frequency = 1;
    // The range goes in before the position, so that a start such as 500 already lies within it.
    bar->setRange(t.min, t.max);
    bar->setPosition(t.position);
    bar->setHint(t.hint);
    bar->setBounds(8, t.top, 280, 28);
    bar->setVisible(t.visible);
    this->*t.member = bar;
  }
  for (const auto& l : labels) {
    auto* label = new TLabel(this, l.name);
    label->setBounds(l.left, l.top, 40, 16);
    label->setCaption(l.caption);  // sized to its text
    label->setVisible(l.visible);
    this->*l.member = label;
  }
  for (const auto& c : checkBoxes) {
    auto* box = new TCheckBox(this, c.name);
    box->setCaption(c.caption);
    box->setBounds(16, c.top, 200, 18);
    // Every check box starts hidden; whatever borrows the form shows the ones it needs.
    box->setVisible(false);
    this->*c.member = box;
  }
  for (const auto& g : groupBoxes) {
    auto* box = new TGroupBox(this, g.name);
    box->setCaption(g.caption);
    box->setBounds(8, g.top, 280, g.height);
    box->setVisible(g.visible);
    this->*g.member = box;
  }
  for (const auto& r : radioButtons) {
    // The parent is read from the group member, so the group boxes have to be created before this
    // loop. The cast gives both branches one pointer type.
    auto* button = new TRadioButton(r.group ? static_cast<TWinControl*>(this->*r.group) : this, r.name);
    button->setCaption(r.caption);
    button->setHint(r.hint);
    button->setChecked(r.checked);
    button->setBounds(r.left, r.top, r.group ? 180 : 50, 18);
    button->setVisible(r.visible);
    this->*r.member = button;
  }

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(40, 704, 90, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Cancel");
  Button2->setBounds(170, 704, 90, 25);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button1->Default = true;
  Button2->Cancel = true;
  // Closed by the window manager, the form cancels as Cancel does.
  OnClose = [this](TObject*, TCloseAction&) {
    // OK leaves the flag alone, and so does closing the form while it is not modal.
    if (isModal() && ModalResult() != mrOk) accepted = false;
  };
  RenderImageCheckBox->OnClick = [this](TObject* sender) { RenderImageCheckBoxClick(sender); };
  // Restoring the controls does not bring back what depends on them, so the scale factor's
  // visibility, the sensor tick and the divisors are set again here.
  OnDesignRestored = [this](TObject* sender) {
    RenderImageCheckBoxClick(sender);
    showLandsatSensorInUse();
    resetDivisors();
  };
}

void TgapForm::bindValueLabels() {
  const std::pair<TTrackBar*, TLabel*> values[] = {{gapSearchExtentsTrackBar, extentsLabel},
                                                   {gapThresholdTrackBar, thresholdLabel},
                                                   {ScaleFactorTrackBar, ScaleFactorLabel},
                                                   {absoluteGainTrackBar, absoluteGainLabel}};
  // The bar pointer is copied into the closure, which outlives the loop. The formatter reads the
  // divisor each time it runs, so a changed divisor appears only when the label is formatted
  // again.
  for (const auto& [bar, label] : values)
    bar->setValueLabel(label, [this, bar = bar](int position) { return numberText(bar, position); });
  // This bar has no divisor, so its label shows the plain position.
  comparisonRadiusTrackBar->setValueLabel(comparisonRadiusLabel, [](int position) { return IntToStr(position); });
  // A title or an exponent names its bar: without the bar it names nothing.
  const std::pair<TTrackBar*, TLabel*> names[] = {
      {gapSearchExtentsTrackBar, Label2}, {gapThresholdTrackBar, Label1},  {gapThresholdTrackBar, Label7},
      {comparisonRadiusTrackBar, Label3}, {ScaleFactorTrackBar, Label4},   {ScaleFactorTrackBar, Label5},
      {absoluteGainTrackBar, absoluteCalibrationGainLabel},                {absoluteGainTrackBar, Label6}};
  for (const auto& [bar, label] : names) bar->addNamingLabel(label);
}

// With the gain divisor at 100, the bar's starting position 200 stands for 2; the other three bars
// stand for their positions.
void TgapForm::resetDivisors() {
  scaleFactorDivisor = thresholdDivisor = searchExtentsDivisor = 1.0f;
  absoluteGainDivisor = 100.0f;
}

// Gain position 200 now stands for 0.02 and scale position 500 for 0.05. The threshold and search
// extents divisors are left as they are.
void TgapForm::takeWorldView2Calibration() {
  scaleFactorDivisor = 10000.0f;
  absoluteGainDivisor = 10000.0f;
}

// Returns the full value whether or not an exponent label is shown, unlike numberText, whose text
// has to be read together with that label. A bar without a table row gives its raw position.
double TgapForm::number(const TTrackBar* bar) const {
  for (const auto& n : numberedBars)
    if (this->*n.bar == bar) return double(bar->Position()) / double(this->*n.divisor);
  return bar->Position();
}

// Null means either that the bar has no exponent label or that it is not in the table; numberText
// treats both as power 0.
TLabel* TgapForm::exponentLabelOf(const TTrackBar* bar) const {
  for (const auto& n : numberedBars)
    if (this->*n.bar == bar) return n.exponent ? this->*n.exponent : nullptr;
  return nullptr;
}

// The number over the power of ten shown beside it, the divisor scaled
// first so that whole powers stay exact ("500 / (10000 / 100)").
std::string TgapForm::numberText(const TTrackBar* bar, int position) const {
  double divisor = 1;
  for (const auto& n : numberedBars)
    if (this->*n.bar == bar) divisor = this->*n.divisor;
  const TLabel* exponent = exponentLabelOf(bar);
  // A hidden exponent label must not scale the number, as the reader would see no power of ten
  // beside it.
  const int power = exponent && exponent->Visible() ? exponentOf(exponent->Caption()) : 0;
  // At most one of the two loops runs. For gain 200 with divisor 100 and "E-02" visible, the
  // divisor drops to 1 and the label reads 200 beside E-02, which is 2; with the exponent hidden
  // it reads 2.
  for (int k = 0; k < -power; ++k) divisor /= 10;
  for (int k = 0; k < power; ++k) divisor *= 10;
  return FloatToStr(double(position) / divisor);
}

// Formats the label again at the present position, which is needed when the divisor changes but
// the bar does not move.
void TgapForm::refreshScaleFactorLabel() { ScaleFactorTrackBar->showValue(); }

void TgapForm::refreshExtentsAndThresholdLabels() {
  gapSearchExtentsTrackBar->showValue();
  gapThresholdTrackBar->showValue();
}

// Different commands give the same bars different meanings, and the captions are what tells them
// apart. The strings must equal the ones set on Label2 and Label1 exactly; a reworded caption
// would quietly stop the day and elevation from being remembered.
bool TgapForm::showsSunAndDay() const {
  return Label2->Caption() == "Solar Elevation Angle" && Label1->Caption() == "Acquisition Date in Ordinal Days" &&
         gapSearchExtentsTrackBar->Visible() && gapThresholdTrackBar->Visible();
}

// OK leaves the accepted flag as it is: a command that skipped setting it
// after an earlier Cancel still sees false. Bars that meant something else
// (a search window, a threshold) are no day and elevation to offer again.
void TgapForm::Button1Click(TObject*) {
  // The member names follow the bars, not the meaning: here gapThreshold holds the day and
  // searchExtents the sun's elevation, matching what startNewSession puts in them.
  if (showsSunAndDay()) {
    gapThreshold = gapThresholdTrackBar->Position();
    searchExtents = gapSearchExtentsTrackBar->Position();
  }
  // Runs before the modal result is set, so the ticks and the retained flag are settled when the
  // dialog ends. Cancel does the same.
  takeClosingChoices();
  setModalResult(mrOk);
}

void TgapForm::Button2Click(TObject*) {
  accepted = false;
  takeClosingChoices();
  setModalResult(mrCancel);
}

// The boxes that write files or keep settings hold what the person saw:
// one the form did not show drops a tick an earlier command left on it.
void TgapForm::takeClosingChoices() {
  // The two render boxes are not in this list and keep their ticks even when hidden.
  for (TCheckBox* box : {OutputFloatToFileCheckBox, writeBand1CheckBox1, writeBand2CheckBox, writeBand3CheckBox})
    if (!box->Visible()) box->setChecked(false);
  // The first write box doubles as "Retain Settings", recognized by its caption. This has to
  // follow the loop, so that a hidden box, just cleared, cannot count as a wish to retain.
  retained = writeBand1CheckBox1->Checked() && writeBand1CheckBox1->Caption() == "Retain Settings";
}

// The tick is cleared only if it meant retaining; a tick that asks for writing band 1 is left
// alone. The flag is tested before it is cleared.
void TgapForm::endRetain() {
  if (retained) writeBand1CheckBox1->setChecked(false);
  retained = false;
}

void TgapForm::startNewSession() {
  setAccepted(true);
  setThresholdDivisor(1.0f);
  setSearchExtentsDivisor(1.0f);
  // Retained settings keep the remembered day, elevation and band values, while the accepted flag
  // and the two divisors above are reset either way.
  if (retained) return;
  gapThreshold = startDay;
  searchExtents = startElevation;
  bandScaleFactors.fill(500);
  bandAbsoluteGains.fill(500);
}

void TgapForm::RenderImageCheckBoxClick(TObject*) {
  const bool on = RenderImageCheckBox->Checked();
  ScaleFactorTrackBar->setVisible(on);
  ScaleFactorLabel->setVisible(on);
}

// The kernels take the Landsat TM constants whenever ETM+ is not ticked; a
// pair with neither ticked (the Landsat 8 buttons share the group) shows that.
void TgapForm::showLandsatSensorInUse() {
  // Ticking TM also clears a Landsat 8 button, because they share one parent.
  if (!LandsatETMRadioButton1->Checked() && !LandsatTMRadioButton1->Checked())
    LandsatTMRadioButton1->setChecked(true);
}

// A band out of range is ignored without notice, which also keeps a negative number from becoming
// a huge index in the cast.
void TgapForm::setBandScaleFactor(int32_t value, int32_t band) {
  if (validBand(band)) bandScaleFactors[size_t(band)] = value;
}

void TgapForm::setBandAbsoluteGain(int32_t value, int32_t band) {
  if (validBand(band)) bandAbsoluteGains[size_t(band)] = value;
}

// A band out of range reads as 500, so a caller cannot tell it from a band still at its starting
// value.
int32_t TgapForm::getBandScaleFactor(int32_t band) const {
  return validBand(band) ? bandScaleFactors[size_t(band)] : 500;
}

int32_t TgapForm::getBandAbsoluteGain(int32_t band) const {
  return validBand(band) ? bandAbsoluteGains[size_t(band)] : 500;
}
