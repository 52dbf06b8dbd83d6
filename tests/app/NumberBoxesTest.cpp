// Every number box a command reads, answered as a person types: with text
// that is no number, nothing, a fraction, a negative number and a number too
// large for an int. No text reaches a command's failure box; each is used as
// the box shows it, or refused with a message naming it (or the box's own
// refusal, or its range), by the dialog, which stays open until the person
// gives a value it takes, or by the run, which then draws nothing. The
// boxes of windows that are no modal dialogs (the class tools' colour, the
// georeferencing and subset forms) are tested with their commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "MenuReachTable.h"
#include "WindowPictures.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "batch/BatchForm.h"
#include "enhance/BandRatioForm.h"
#include "enhance/DataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "radiometry/CalibrationDataInputForm.h"
#include "spectral/points/SpectralUnmixingForm.h"
#include "support/Harness.h"

namespace {

const std::array<std::string, 5> texts = {"abc", "", "1.5", "-3", "99999999999"};

// The failure boxes of the commands' catch-alls, kept for real failures.
const char* const failureBoxes[] = {
    "Utility failed.  File size may be too large.",
    "There was a problem processing the file.  Check to see that this is a valid file."};

enum class By {
  run,     // the dialog closes; the run shows the message and draws nothing
  dialog,  // OK shows the message and the dialog stays open
  typing,  // the message comes as the text is typed, and the box shows its default
  none,    // the text is taken as it stands
};

struct Answer {
  By by;
  std::string message;  // '%' stands for the text typed
};

const std::string notInteger = "'%' is not a valid integer value";
Answer run(const std::string& message = notInteger) { return {By::run, message}; }
Answer dialog(const std::string& message = notInteger) { return {By::dialog, message}; }
Answer typing(const std::string& message) { return {By::typing, message}; }
const Answer taken = {By::none, ""};

struct Box {
  const char* name;  // of the test
  const char* item;  // the command
  const char* form;  // the dialog that shows the box
  const char* box;
  std::array<Answer, 5> answers;  // for each of texts, in order
  const char* valid;              // what the person types after a refusal
  // What the person does in the dialog before typing into the box.
  std::function<void(TForm*)> prepare = {};
  // The value the run took, for texts it takes.
  std::function<double()> valueTaken = {};
  const char* files = nullptr;  // instead of the menu reach row's
  bool withoutMetadata = false;  // the L1G scene's metadata file taken away
  bool processing = false;       // the main window's Image Processing ticked first
};

void tick(TCheckBox* box) {
  if (!box->Checked()) box->Click();
}

// "Remove Highlights" flips the boxes' shown state at each click.
void showHighlightBoxes() {
  if (!imageProcessingInputBox->sigmaDivideComboBox->Visible())
    imageProcessingInputBox->removeHighlightsCheckBox->Click();
}

void fillEndMembers(TForm*) {
  for (auto& row : Form41->endMemberBox)
    for (TEdit* edit : row)
      if (edit->Visible()) edit->typeText("1");
}

const std::string wholeFrom0 = "'%' is not a whole number of at least 0";
const std::string wholeFrom1 = "'%' is not a whole number of at least 1";
const std::string validNumbers = "Please enter valid numbers only!";
const std::string validNumber = "Please enter a valid number.";
const std::string validInteger = "Please enter a valid integer number.";

const Box boxes[] = {
    {"FftScaleFactor", "N2DImageTransform1", "Form39", "scaleFactorComboBox",
     {run(), run(), run(), taken, run()}, "1000"},
    {"PsfKernelSize", "VariableKernelSize1", "Form40", "kernelSizeComboBox",
     {run(), run(), run(), run("The PSF parameters do not fit this image."), run()}, "5"},
    {"ScatterSamplingInterval", "XYScatterPlot", "DataEntryForm", "linearRegressionComboBox",
     {run(), run(), run(), run(wholeFrom1), run()}, "1",
     [](TForm*) { tick(DataEntryForm->linearRegressionCheckBox); }},
    {"RegressionSamplingInterval", "ThreeIndependentVariables1", "DataEntryForm",
     "linearRegressionComboBox", {run(), run(), run(), run(wholeFrom1), run()}, "1"},
    {"RegressionLsqrIterations", "ThreeIndependentVariables1", "imageProcessingInputBox",
     "LSQRComboBox", {dialog(), dialog(), dialog(), dialog(wholeFrom1), dialog()}, "200"},
    {"LaplacianIterations", "JPEGBMP1", "imageProcessingInputBox", "laplacianComboBox",
     {dialog(), dialog(), dialog(), dialog(wholeFrom0), dialog()}, "10"},
    {"ThinPlateIterations", "JPEGBMP1", "imageProcessingInputBox", "ThinPlateComboBox",
     {typing(validNumber), typing(validNumber), typing(validNumber), dialog(wholeFrom0),
      typing(validNumber)},
     "4"},
    {"SecondLaplacianIterations", "JPEGBMP1", "imageProcessingInputBox", "laplacianComboBox2",
     {dialog(), dialog(), dialog(), dialog(wholeFrom0), dialog()}, "10",
     [](TForm*) { tick(imageProcessingInputBox->laplacianCheckBox2); }},
    {"IntensityIterations", "NDVI", "imageProcessingInputBox", "intensityArrayComboBox",
     {dialog(), dialog(), dialog(), dialog(wholeFrom0), dialog()}, "0",
     [](TForm*) { tick(imageProcessingInputBox->interpolateIntensityCheckBox); }, {}, nullptr,
     false, true},
    {"HighlightSigmaDivisor", "HistogramMatch1", "imageProcessingInputBox", "sigmaDivideComboBox",
     {typing(validInteger), typing(validInteger), typing(validInteger), dialog(wholeFrom1),
      typing(validInteger)},
     "1", [](TForm*) { showHighlightBoxes(); }, {}, nullptr, false, true},
    {"HighlightSigmaMultiple", "HistogramMatch1", "imageProcessingInputBox",
     "removeHighlightsComboBox",
     {typing(validInteger), typing(validInteger), typing(validInteger), taken,
      typing(validInteger)},
     "1", [](TForm*) { showHighlightBoxes(); }, {}, nullptr, false, true},
    {"RowOffset", "pixelShift", "imageProcessingInputBox", "rowOffsetComboBox",
     {typing(validNumber), typing(validNumber), typing(validNumber), taken, typing(validNumber)},
     "0"},
    // Typed where the dialog offers it; the bundle splitters read it later.
    {"BitShift", "NDVI", "imageProcessingInputBox", "bitShiftComboBox",
     {dialog(), dialog(), dialog(), dialog("'%' is not a whole number from 0 to 15"), dialog()}, "0",
     {}, {}, nullptr, false, true},
    {"PanSharpenIterations", "fourFiles", "PanSharpenForm", "ComboBox1",
     {dialog(), dialog(), dialog(), dialog(wholeFrom0), dialog()}, "10"},
    {"L1gWidth", "N2DImageTransform1", "L1GDataEntryForm", "widthEditBox",
     {run(), run(), run(), run(wholeFrom1), run()}, "8", {}, {}, "l1g", true},
    {"LinearCombinationIntercept", "OneBand", "DataEntryForm", "Edit1",
     {dialog(validNumbers), dialog(validNumbers), taken, taken, taken}, "0", {},
     [] { return DataEntryForm->getA(); }},
    {"BandRatioScaleFactor", "BandRatio", "bandRatioForm", "Edit1",
     {dialog(validNumbers), dialog(validNumbers), taken, taken, taken}, "1.0", {},
     [] { return bandRatioForm->ratioScaleFactor; }},
    {"ClusterCount", "ThreeBandDN2", "Form26", "ComboBox3",
     {dialog("Invalid entry for numberClusters and numberPasses!"),
      dialog("Invalid entry for numberClusters and numberPasses!"),
      dialog("Invalid entry for numberClusters and numberPasses!"),
      dialog("Invalid entry for numberClusters and numberPasses!"),
      dialog("Text box entry must be an integer!")},
     "2"},
    {"TilesAcross", "CreateGrayscaleTiles", "Form32", "ComboBox1",
     {dialog("Number of tiles must be a whole number from 1 to 20"),
      dialog("Number of tiles must be a whole number from 1 to 20"),
      dialog("Number of tiles must be a whole number from 1 to 20"),
      dialog("Number of tiles must be a whole number from 1 to 20"),
      dialog("Number of tiles must be a whole number from 1 to 20")},
     "2"},
    {"ResizeRows", "Scale2", "Form23", "rowsInputBox",
     {dialog("Please enter a valid numerical value"), dialog("Please enter a valid numerical value"),
      dialog("Please enter a valid numerical value"), dialog("Please enter a valid numerical value"),
      dialog("Please enter a valid numerical value")},
     "4"},
    {"CalibrationFactor", "CalibrateWorldView2Band1", "Form27", "Edit1",
     {dialog(validNumbers), dialog(validNumbers), taken, taken, taken}, "1",
     [](TForm*) { Form27->Edit2->typeText("1"); },
     [] { return Form27->absoluteCalibrationFactor; }},
    {"EndMember", "ThreeEndMembers1", "Form41", "Edit00",
     {dialog("All input text box values are not valid numbers.  All your entries must be valid "
             "rational numbers."),
      dialog("All input text box values are not valid numbers.  All your entries must be valid "
             "rational numbers."),
      taken, taken, taken},
     "1", fillEndMembers, [] { return Form41->endMemberValue(0, 0); }},
};

void PrintTo(const Box& row, std::ostream* os) { *os << row.name; }

std::string named(const std::string& message, const std::string& text) {
  std::string out = message;
  if (const size_t at = out.find('%'); at != std::string::npos) out.replace(at, 1, text);
  return out;
}

// How the person's answer to the row's dialog went.
struct Typed {
  bool shown = false;                  // the dialog came
  std::vector<std::string> atTyping;   // messages as the text was typed
  std::vector<std::string> atOk;       // messages of the first OK
  bool acceptedFirst = false;          // the first OK closed the dialog
  std::string shownWhenTaken;          // the box's text at the OK that closed it
};

// The row's dialog answered with the text (OK, and after a refusal the
// valid text and OK again); every other dialog with its OK, the batch form
// with its own close.
class TypingHarness : public Harness {
 public:
  const Box* row = nullptr;
  std::string text;
  Typed typed;
  int saves = 0;

  TModalResult showModal(TForm* form) override {
    modalForms.push_back(form->Name());
    if (form == Form11) return mrCancel;
    auto* ok = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    if (form->Name() != row->form || typed.shown) {
      if (ok && ok->Visible()) ok->Click();
      return form->ModalResult();
    }
    typed.shown = true;
    if (row->prepare) row->prepare(form);
    TControl* box = dynamic_cast<TControl*>(form->FindComponent(row->box));
    if (!box) return mrCancel;
    for (TControl* c = box; c != form; c = c->Parent())
      EXPECT_TRUE(c->Visible() && c->Enabled()) << row->box << " not offered: " << c->Name();
    size_t before = messages.size();
    typeInto(box, text);
    for (size_t i = before; i < messages.size(); ++i) typed.atTyping.push_back(messages[i].text);
    before = messages.size();
    typed.shownWhenTaken = textOf(box);
    ok->Click();
    for (size_t i = before; i < messages.size(); ++i) typed.atOk.push_back(messages[i].text);
    typed.acceptedFirst = form->ModalResult() != mrNone;
    if (!typed.acceptedFirst) {
      typeInto(box, row->valid);
      typed.shownWhenTaken = textOf(box);
      ok->Click();
      EXPECT_NE(form->ModalResult(), mrNone) << "the valid text refused too";
    }
    return form->ModalResult();
  }

  bool executeSaveDialog(TSaveDialog* dialog) override {
    nextSaveDialog(tempPath("saved" + std::to_string(++saves) + ".tif"));
    return Harness::executeSaveDialog(dialog);
  }

  static void typeInto(TControl* box, const std::string& text) {
    if (auto* combo = dynamic_cast<TComboBox*>(box)) combo->typeText(text);
    if (auto* edit = dynamic_cast<TEdit*>(box)) edit->typeText(text);
  }
  static std::string textOf(TControl* box) {
    if (auto* combo = dynamic_cast<TComboBox*>(box)) return combo->Text();
    if (auto* edit = dynamic_cast<TEdit*>(box)) return edit->Text();
    return "";
  }
};

class NumberBox : public ::testing::TestWithParam<Box> {};

TEST_P(NumberBox, IsUsedAsShownOrRefusedWithItsMessage) {
  TypingHarness h;
  ASSERT_TRUE(h.click("Off1"));
  const Box& row = GetParam();
  const Reach& reach = rowOf(row.item);
  for (size_t k = 0; k < texts.size(); ++k) {
    const std::string& text = texts[k];
    const Answer& answer = row.answers[k];
    SCOPED_TRACE("typed '" + text + "'");
    const std::vector<std::string> files = reachFiles(h, row.files ? row.files : reach.files);
    if (row.withoutMetadata) std::filesystem::remove(metadataFileName(h.tempDir()));
    reachRow(h, reach, {files});
    ASSERT_FALSE(HasFatalFailure());
    if (row.processing) tick(h.main()->imageProcessingCheck);
    ASSERT_TRUE(reachable(h, row.item));
    h.row = &row;
    h.text = text;
    h.typed = {};
    const Pictures before = windowPictures();
    const size_t messagesBefore = h.messages.size();
    ASSERT_TRUE(h.click(row.item));
    ASSERT_TRUE(h.typed.shown) << row.form << " not shown";

    std::vector<std::string> shown;
    for (size_t i = messagesBefore; i < h.messages.size(); ++i) shown.push_back(h.messages[i].text);

    for (const char* failure : failureBoxes)
      EXPECT_EQ(std::count(shown.begin(), shown.end(), failure), 0) << failure;
    const std::string expected = named(answer.message, text);
    const Typed& t = h.typed;
    switch (answer.by) {
      case By::run:
        EXPECT_TRUE(t.atTyping.empty() && t.atOk.empty());
        EXPECT_TRUE(t.acceptedFirst);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), expected), 1) << expected;
        EXPECT_EQ(windowPictures(), before) << "a refused run drew";
        break;
      case By::dialog:
        EXPECT_TRUE(t.atTyping.empty());
        EXPECT_EQ(t.atOk, std::vector<std::string>{expected});
        EXPECT_FALSE(t.acceptedFirst);
        EXPECT_EQ(t.shownWhenTaken, row.valid);
        break;
      case By::typing:
        EXPECT_EQ(t.atTyping, std::vector<std::string>{expected});
        EXPECT_TRUE(t.atOk.empty());
        EXPECT_TRUE(t.acceptedFirst);
        EXPECT_NE(t.shownWhenTaken, text);
        break;
      case By::none:
        EXPECT_TRUE(t.atTyping.empty() && t.atOk.empty());
        EXPECT_TRUE(t.acceptedFirst);
        EXPECT_EQ(t.shownWhenTaken, text);
        // Some boxes keep single precision.
        if (row.valueTaken) EXPECT_FLOAT_EQ(float(row.valueTaken()), float(std::stod(text)));
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, NumberBox, ::testing::ValuesIn(boxes),
                         [](const ::testing::TestParamInfo<Box>& info) { return info.param.name; });

}  // namespace
