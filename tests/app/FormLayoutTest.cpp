// Every form as a person sees it under this platform's fonts: each visible
// caption fits its control, measured with the control's own font, no two
// visible controls on the same parent overlap, every visible control lies in
// the part of the window shown at its default size, and the forms carry the
// captions their fields are known by.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "app/SaveWaitForm.h"
#include "geometry/RegistrationForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "radiometry/RadiometricModes.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

std::string describe(const TControl* c) {
  return c->Name() + " \"" + c->Caption() + "\" at " + std::to_string(c->Left()) + "," +
         std::to_string(c->Top()) + " " + std::to_string(c->Width()) + "x" +
         std::to_string(c->Height());
}

// The width the caption needs inside the control, or 0 for a control
// whose text is not a caption (edits, lists, pictures).
int neededWidth(const TControl* c, bool& tooLow) {
  QWidget* w = c->widget();
  const QFontMetrics metrics(w->font());
  if (auto* label = qobject_cast<QLabel*>(w)) {
    const QString text = label->text();
    if (label->wordWrap()) {
      const QRect wrapped =
          metrics.boundingRect(QRect(0, 0, c->Width(), 1 << 20), Qt::TextWordWrap, text);
      tooLow = wrapped.height() > c->Height();
      return 0;
    }
    tooLow = !text.isEmpty() && metrics.height() > c->Height();
    return metrics.horizontalAdvance(text);
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
    return static_cast<QAbstractButton*>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
  if (auto* button = qobject_cast<QPushButton*>(w))
    return metrics.horizontalAdvance(button->text()) + 6;
  if (auto* group = qobject_cast<QGroupBox*>(w))
    return group->title().isEmpty() ? 0 : metrics.horizontalAdvance(group->title()) + 12;
  return 0;
}

void collectFaults(const TWinControl* holder, const std::string& path,
                   std::vector<std::string>& faults) {
  auto* form = dynamic_cast<const TForm*>(holder);
  const int insideWidth = form ? form->ClientWidth() : holder->Width();
  const int insideHeight = form ? form->ClientHeight() : holder->Height();
  std::vector<const TControl*> shown;
  for (int i = 0; i < holder->ControlCount(); ++i) {
    const TControl* c = holder->Controls(i);
    if (!c->Visible() || !c->widget()) continue;
    shown.push_back(c);
    bool tooLow = false;
    const int needed = neededWidth(c, tooLow);
    if (needed > c->Width())
      faults.push_back(path + describe(c) + ": text needs " + std::to_string(needed));
    if (tooLow) faults.push_back(path + describe(c) + ": text is taller");
    if ((needed > 0 || tooLow) &&
        (c->Left() + c->Width() > insideWidth || c->Top() + c->Height() > insideHeight))
      faults.push_back(path + describe(c) + ": outside its window's " + std::to_string(insideWidth) +
                       "x" + std::to_string(insideHeight));
    if (auto* inner = dynamic_cast<const TWinControl*>(c))
      collectFaults(inner, path + c->Name() + "/", faults);
  }
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b) {
      const QRect ra(shown[a]->Left(), shown[a]->Top(), shown[a]->Width(), shown[a]->Height());
      const QRect rb(shown[b]->Left(), shown[b]->Top(), shown[b]->Width(), shown[b]->Height());
      // Pictures carry the plots' and scales' labels drawn over them.
      const bool picture = dynamic_cast<const TImage*>(shown[a]) || dynamic_cast<const TImage*>(shown[b]);
      if (ra.intersects(rb) && !picture)
        faults.push_back(path + describe(shown[a]) + " overlaps " + describe(shown[b]));
    }
}

// A track bar of the gap data form shown without its title is a value
// nobody can name.
void untitledBars(const TForm* form, const std::string& setUp, std::set<std::string>& faults) {
  if (form != gapForm) return;
  const std::pair<TControl*, TControl*> titles[] = {
      {gapForm->gapSearchExtentsTrackBar, gapForm->Label2},
      {gapForm->gapThresholdTrackBar, gapForm->Label1},
      {gapForm->comparisonRadiusTrackBar, gapForm->Label3},
      {gapForm->ScaleFactorTrackBar, gapForm->Label4},
      {gapForm->absoluteGainTrackBar, gapForm->absoluteCalibrationGainLabel},
  };
  for (const auto& [bar, title] : titles)
    if (bar->Visible() && !title->Visible())
      faults.insert(setUp + ": " + bar->Name() + " is shown without its title " + title->Name());
}

void collectLayoutFaults(const TForm* form, const std::string& setUp,
                         std::set<std::string>& faults) {
  std::vector<std::string> found;
  collectFaults(form, form->Name() + ": ", found);
  for (const std::string& fault : found) faults.insert(setUp + ": " + fault);
  untitledBars(form, setUp, faults);
}

// The longest texts the readouts write: a southern UTM northing read as
// real, a value of 16-bit data, a zoom factor.
void widestReadouts() {
  TMainWindow& w = *MainWindow;
  for (TLabel* value : {w.latitudeDataLabel, w.longitudeDataLabel})
    value->setCaption("-13123456.7890123");
  for (TLabel* value : {w.xPositionLabel, w.yPositionLabel}) value->setCaption("123456");
  for (TLabel* value :
       {w.redPixelValue, w.greenPixelValue, w.bluePixelValue, w.elevationTextBox})
    value->setCaption("-32768");
  w.runningAverageValue->setCaption("-12345.6789012");
  for (TControl* shown : std::initializer_list<TControl*>{
           w.xPositionCaption, w.xPositionLabel, w.yPositionCaption, w.yPositionLabel,
           w.latitudeCaption, w.latitudeDataLabel, w.longitudeCaption, w.longitudeDataLabel,
           w.coordinateLabel, w.redPixelValueLabel, w.greenPixelValueLabel,
           w.bluePixelValueLabel, w.redPixelValue, w.greenPixelValue, w.bluePixelValue,
           w.elevationLabel, w.elevationTextBox, w.runningAverageLabel, w.runningAverageValue})
    shown->Show();
}

struct DialogSetUp {
  std::string name;
  TForm* form;
  std::function<void()> apply;
};

// Every way the commands set up the shared dialogs, from their own tables.
std::vector<DialogSetUp> sharedDialogSetUps() {
  using namespace analyzer;
  std::vector<DialogSetUp> setUps;
  for (int type = 0; type <= 2000; ++type) {
    const SpectralMode* mode = findSpectralMode(type);
    if (mode) {
      const std::string name = "analyzer mode " + std::to_string(type);
      setUps.push_back({name + " parameters", gapForm, [mode] {
                          applyControlSettings(gapForm, mode->parameterDefaults);
                          applyControlSettings(gapForm, mode->parameterLayout);
                        }});
      setUps.push_back({name + " criteria", spectralCriteriaForm, [mode] {
                          applyControlSettings(spectralCriteriaForm, mode->criteria);
                          applyControlSettings(spectralCriteriaForm, mode->criteriaWhenClear);
                        }});
    }
    if (const FourBandMode* four = findFourBandMode(type)) {
      setUps.push_back({"four-band mode " + std::to_string(type) + " criteria",
                        spectralCriteriaForm, [four] {
                          applyControlSettings(spectralCriteriaForm, fourBandCriteriaSettings(*four));
                        }});
      if (four->spotParameters)
        for (bool number : {false, true})
          setUps.push_back({"four-band mode " + std::to_string(type) + " SPOT parameters",
                            gapForm, [number] {
                              applyControlSettings(gapForm, spotParameterSettings(number));
                            }});
    }
    if (const radiometry::RadiometricMode* radiometric = radiometry::findRadiometricMode(type)) {
      setUps.push_back({"radiometric mode " + std::to_string(type), gapForm, [radiometric, type] {
                          applyControlSettings(gapForm, radiometry::commonRadiometricSetUp());
                          applyControlSettings(gapForm, radiometric->setUp);
                          applyControlSettings(gapForm, radiometry::approximateReflectanceSetUp(type));
                        }});
    }
  }
  return setUps;
}

void restoreSharedDialogs() {
  MainWindow->resetGapDataForm();
  restoreStartControls(spectralCriteriaForm, analyzer::criteriaRestoreControls());
  restoreStartControls(spectralCriteriaForm, analyzer::criteriaAlwaysRestoreControls());
}

// A check on every form at start, then on the shared dialogs in every way
// the commands set them up.
void checkEverySetUp(const std::function<void(TForm*, const std::string&)>& check) {
  widestReadouts();
  for (TForm* form : Application->forms()) check(form, "start");
  for (const DialogSetUp& setUp : sharedDialogSetUps()) {
    setUp.apply();
    check(setUp.form, setUp.name);
    restoreSharedDialogs();
  }
}

// The part of the form's client area a person sees: the scroll area's
// viewport, smaller by the scroll bars when they show.
QRect visibleArea(const TForm* form) {
  const QWidget* viewport = form->container()->parentWidget();
  return QRect(QPoint(0, 0), viewport->size());
}

// Controls that reach past the visible area of the shown form or past the
// inside of the group that holds them.
void collectCutControls(const TForm* form, const TWinControl* holder, const QRect& inside,
                        const std::string& setUp, std::set<std::string>& faults) {
  const QWidget* viewport = form->container()->parentWidget();
  for (int i = 0; i < holder->ControlCount(); ++i) {
    const TControl* c = holder->Controls(i);
    if (!c->Visible() || !c->widget()) continue;
    const QRect own(c->Left(), c->Top(), c->Width(), c->Height());
    const QRect onScreen(c->widget()->mapTo(viewport, QPoint(0, 0)), c->widget()->size());
    if (!inside.contains(own) || !visibleArea(form).contains(onScreen))
      faults.insert(setUp + ": " + form->Name() + ": " + describe(c) + " is cut off in " +
                    std::to_string(visibleArea(form).width()) + "x" +
                    std::to_string(visibleArea(form).height()));
    if (auto* inner = dynamic_cast<const TWinControl*>(c))
      collectCutControls(form, inner, QRect(0, 0, c->Width(), c->Height()), setUp, faults);
  }
}

// The form shown as a command shows it (at the size it takes itself), checked, hidden again.
void collectCutControls(TForm* form, const std::string& setUp, std::set<std::string>& faults) {
  const bool shown = form->Visible();
  form->Show();
  Application->ProcessMessages();
  const QWidget* viewport = form->container()->parentWidget();
  collectCutControls(form, form, QRect(QPoint(0, 0), viewport->size()), setUp, faults);
  const auto* scroll = static_cast<const QAbstractScrollArea*>(viewport->parentWidget());
  for (const QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
    if (bar->isVisible())
      faults.insert(setUp + ": " + form->Name() + " shows a " +
                    (bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical") +
                    " scroll bar");
  if (!shown) form->Hide();
}

}  // namespace

// The waiting form of a save grows with its text, and a path too long for
// a line shows its start and the file's name: every word of it is read.
TEST(FormLayout, TheSaveWaitFormShowsALongPathWhole) {
  Harness h;
  const std::string folder = "/home/someone/" + std::string(150, 'f');
  // "é" is two bytes: a cut never falls inside it.
  std::string accented;
  for (int i = 0; i < 80; ++i) accented += "\xC3\xA9";
  for (const std::string& file :
       {folder + "/scene.tif", std::string("/tmp/a.tif"), "/home/" + accented + "/scene.tif"}) {
    SCOPED_TRACE(file.size());
    TSaveWaitForm form(file, [] { return false; });
    std::vector<std::string> faults;
    collectFaults(&form, "", faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    const QLabel* label = qobject_cast<QLabel*>(form.Label1->widget());
    ASSERT_NE(label, nullptr);
    const QRect wrapped = QFontMetrics(label->font()).boundingRect(QRect(0, 0, form.Label1->Width(), 1 << 20),
                                                                   Qt::TextWordWrap, label->text());
    EXPECT_LE(wrapped.width(), form.Label1->Width()) << label->text().toStdString();
    EXPECT_EQ(label->text().toStdString(), form.Label1->Caption()) << "not whole characters";
    EXPECT_NE(form.Label1->Caption().find(file.substr(file.rfind('/')) + ".  This save waits"), std::string::npos);
    EXPECT_LE(form.GiveUpButton->Top() + form.GiveUpButton->Height(), form.ClientHeight());
  }
}

// The main window's readout group stands clear of the window's edges, its
// frame and buttons drawn whole.
TEST(FormLayout, TheLatitudeConventionGroupIsDrawnWhole) {
  Harness h;
  TMainWindow* w = h.main();
  w->RadioGroup1->setVisible(true);
  const int margin = 4;
  EXPECT_LE(w->RadioGroup1->Top() + w->RadioGroup1->Height(), w->ClientHeight() - margin);
  EXPECT_LE(w->RadioGroup1->Left() + w->RadioGroup1->Width(), w->ClientWidth() - margin);
  for (const TControl* button : {static_cast<const TControl*>(w->LandsatRadioButton),
                                 static_cast<const TControl*>(w->UTMRadioButton)})
    EXPECT_LE(button->Top() + button->Height(), w->RadioGroup1->Height() - margin) << button->Name();
  w->RadioGroup1->setVisible(false);
}

TEST(FormLayout, EveryCaptionFitsAndNoControlsOverlap) {
  Harness h;
  std::set<std::string> faults;
  checkEverySetUp([&](TForm* form, const std::string& setUp) {
    collectLayoutFaults(form, setUp, faults);
  });
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The mended forms as they are on screen, into the build folder; the options
// dialog keeps to the groups a command shows.
TEST(FormLayout, ScreenshotsOfTheMendedForms) {
  Harness h;
  widestReadouts();
  applyControlSettings(gapForm, radiometry::commonRadiometricSetUp());
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TControl* group : std::initializer_list<TControl*>{box->GroupBox1, box->GroupBox2, box->GroupBox3})
    group->Show();
  for (const char* name : {"MainWindow", "gapForm", "spectralCriteriaForm", "PanSharpenForm",
                           "aboutBox", "Form10", "Form19", "Form20", "Form31", "Form37",
                           "Form44", "spectralForm", "DataEntryForm", "histogramForm",
                           "imageProcessingInputBox"}) {
    SCOPED_TRACE(name);
    auto* form = dynamic_cast<TForm*>(Application->findGlobal(name));
    ASSERT_NE(form, nullptr);
    form->Show();
    Application->ProcessMessages();
    TBitmap shot;
    ASSERT_TRUE(form->grabWindow(&shot));
    EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/form-" + name + ".bmp"));
    if (form != h.main()) form->Hide();
  }
  // The left groups and the four controls always shown take less than half of the full width.
  EXPECT_LT(box->ClientWidth(), 1202 / 2) << "no empty right half";
  EXPECT_GT(box->ClientWidth(), box->GroupBox1->Left() + box->GroupBox1->Width());
}

// At its default size a form shows all it holds: no control lies under a
// scroll bar or past the window's edge, at start and as the commands set up
// the shared dialogs. The options dialog fits whichever of its groups a
// command shows.
TEST(FormLayout, EveryVisibleControlLiesInTheVisibleArea) {
  Harness h;
  std::set<std::string> faults;
  checkEverySetUp([&](TForm* form, const std::string& setUp) {
    collectCutControls(form, setUp, faults);
  });
  TimageProcessingInputBox* box = imageProcessingInputBox;
  const std::vector<TGroupBox*> groups = {box->GroupBox1, box->GroupBox2, box->GroupBox3,
                                          box->GroupBox4, box->GroupBox6, box->GroupBox7,
                                          box->GroupBox8};
  for (TGroupBox* group : groups) {
    group->Show();
    collectCutControls(box, "options dialog with " + group->Name(), faults);
    group->Hide();
  }
  for (TGroupBox* group : groups) group->Show();
  collectCutControls(box, "options dialog with every group", faults);
  for (TGroupBox* group : groups) group->Hide();
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

namespace {

// The visible label with this caption on the form, or null.
const TLabel* labelCaptioned(const TWinControl* holder, const std::string& caption) {
  for (int i = 0; i < holder->ControlCount(); ++i) {
    const TControl* c = holder->Controls(i);
    if (auto* label = dynamic_cast<const TLabel*>(c); label && label->Caption() == caption)
      return label->Showing() ? label : nullptr;
    if (auto* inner = dynamic_cast<const TWinControl*>(c))
      if (const TLabel* found = labelCaptioned(inner, caption)) return found;
  }
  return nullptr;
}

// A caption names a field when it sits just left of it on the same line, or
// just above it, on the same parent.
bool names(const TLabel* label, const TControl* field) {
  if (label->Parent() != field->Parent()) return false;
  const int labelMiddle = label->Top() + label->Height() / 2;
  const bool leftOf = label->Left() + label->Width() <= field->Left() &&
                      field->Left() - (label->Left() + label->Width()) <= 12 &&
                      labelMiddle >= field->Top() && labelMiddle <= field->Top() + field->Height();
  const bool above = label->Top() + label->Height() <= field->Top() &&
                     field->Top() - (label->Top() + label->Height()) <= 8 &&
                     label->Left() >= field->Left() - 4 && label->Left() < field->Left() + field->Width();
  return leftOf || above;
}

}  // namespace

// The captions the forms' fields are known by, each beside its field, and
// the forms' own texts and sizes.
TEST(FormLayout, FieldsCarryTheirCaptions) {
  Harness h;
  const struct {
    TForm* form;
    const char* field;
    const char* caption;
  } captions[] = {
      {Form10, "ulX", "Upper Left X"},
      {Form10, "ulY", "Upper Left Y"},
      {Form10, "lrX", "Lower Right X"},
      {Form10, "lrY", "Lower Right Y"},
      {Form10, "UL_CORNER_MAPX_Data", "Upper Left UTM Longitude"},
      {Form10, "UL_CORNER_MAPY_Data", "Upper Left  UTM Latitude"},
      {Form10, "LR_CORNER_MAPX_Data", "Lower Right UTM Longitude"},
      {Form10, "LR_CORNER_MAPY_Data", "Lower Right UTM Latitude"},
      {Form31, "bigX1", "X1"},       {Form31, "bigY1", "Y1"},       {Form31, "bigX2", "X2"},
      {Form31, "bigY2", "Y2"},       {Form31, "bigX3", "X3"},       {Form31, "bigY3", "Y3"},
      {Form31, "littleX1", "x1"},    {Form31, "littleY1", "y1"},    {Form31, "littleX2", "x2"},
      {Form31, "littleY2", "y2"},    {Form31, "littleX3", "x3"},    {Form31, "littleY3", "y3"},
  };
  Form10->Show();
  Form31->Show();
  for (const auto& c : captions) {
    SCOPED_TRACE(c.form->Name() + " " + c.field);
    auto* field = dynamic_cast<TControl*>(c.form->FindComponent(c.field));
    ASSERT_NE(field, nullptr);
    const TLabel* label = labelCaptioned(c.form, c.caption);
    ASSERT_NE(label, nullptr) << "no visible label \"" << c.caption << "\"";
    EXPECT_TRUE(names(label, field)) << describe(label) << " is not beside " << describe(field);
  }
  // The eight corners sit in the manual entry panel under the two notes.
  EXPECT_EQ(Form10->dataBox->Caption(), "Manual Subset Data Entry  Panel");
  for (TControl* corner : std::initializer_list<TControl*>{
           Form10->ulX, Form10->ulY, Form10->lrX, Form10->lrY, Form10->UL_CORNER_MAPX_Data,
           Form10->UL_CORNER_MAPY_Data, Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
    EXPECT_EQ(corner->Parent(), Form10->dataBox) << corner->Name();
  EXPECT_EQ(Form10->Label1->Caption(),
            "Click 'Rubber Band Box Select'.  Then, using the mouse and the left mouse button, "
            "select your subset area by selecting first the upper left corner, then the lower "
            "right corner of the area of interest in the blue band window.");
  EXPECT_EQ(Form10->Label6->Caption(),
            "Alternatively, enter the upper left and lower right X and Y pixel values into the "
            "text boxes by using the mouse to click on the corners of the subset area.  You can "
            "enter the exact UTM coordinates by clicking the 'Select by Coordinates' Radio "
            "Button.");
  EXPECT_LT(Form10->Label1->Top() + Form10->Label1->Height(), Form10->Label6->Top());
  EXPECT_LT(Form10->Label6->Top() + Form10->Label6->Height(), Form10->dataBox->Top());
  EXPECT_EQ(Form10->Width(), 311);
  EXPECT_EQ(Form10->Height(), 769);
  // The report is its memo, at the report's size.
  EXPECT_EQ(Form20->Width(), 406);
  EXPECT_EQ(Form20->Height(), 323);
  EXPECT_EQ(Form20->Memo1->Width(), Form20->ClientWidth());
  EXPECT_EQ(Form20->Memo1->Height(), Form20->ClientHeight());
}
