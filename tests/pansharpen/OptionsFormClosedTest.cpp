// The pan-sharpen options form closed without OK, each way a person can:
// the command ends there. Nothing more is asked (ENHG's scale factor) or
// sharpened, the session is as before the run, and the same command run
// again at once with OK sharpens the set.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/FormClosings.h"

namespace {

// Runs each pan-sharpen command from its menu item, dismisses the options form by one of the
// closings below, and compares the program's state with values noted just before. The closing
// happens inside the modal handler while the command is still in its form, so the handler notes
// how many forms and log lines exist at that moment and the checks after the click look at what
// came later. A second run with OK in the same harness must then write the red plane. One harness
// serves all the closings of a command, so each pass first closes a set still open.
enum class Closing { windowManager, escape, cancelButton };

const struct {
  Closing way;
  const char* name;
} closings[] = {{Closing::windowManager, "closed by the window manager"},
                {Closing::escape, "Escape"},
                // Hidden by design; a command that showed it would get this.
                {Closing::cancelButton, "its Cancel"}};

void closeWithout(TForm* form, Closing way) {
  switch (way) {
    case Closing::windowManager:
      closeWithItsBox(form);
      break;
    case Closing::escape:
      pressEscapeIn(form);
      break;
    case Closing::cancelButton:
      PanSharpenForm->Button2->Click();
      break;
  }
}

// The red plane stands for all three, and an empty file counts as not written.
bool planesWritten() { return !readBytes(scratchPath("rArrayScratchFile.bin")).empty(); }

struct Command {
  const char* item;
  int files;  // four: blue, green, red, pan; five: and the near infrared
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.item; }

class OptionsFormClosed : public ::testing::TestWithParam<Command> {};

TEST_P(OptionsFormClosed, EndsTheCommandThereAndTheSameCommandRunsAgain) {
  const Command& command = GetParam();
  Harness h;
  h.main()->informationMessagesOn = false;
  std::vector<std::string> files = writeFourBands(h, 8, 8, 16, 16, flat(90), flat(60), flat(30), flat(100));
  if (command.files == 5) {
    files.push_back(h.tempPath("nir.tif"));
    writeBand(files.back(), 8, 8, 30, flat(120));
  }
  int checked = 0;
  for (const auto& closing : closings) {
    SCOPED_TRACE(closing.name);
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open(files));
    const std::string count = imageProcessingInputBox->laplacianComboBox->Text();
    const int earlyEnds = Application->earlyEnds();
    bool closed = false;
    size_t formsThen = 0, logThen = 0;
    h.onModal("PanSharpenForm", [&](TForm* form) {
      // A choice made in the form before it closes; the check on laplacianComboBox below shows
      // whether it leaked out.
      PanSharpenForm->ComboBox1->setText("400");
      closeWithout(form, closing.way);
      closed = !form->Visible() || form->ModalResult() != mrNone;
      formsThen = h.modalForms.size();
      logThen = h.log().size();
      return mrNone;
    });
    ASSERT_TRUE(h.click(command.item));
    // closed is also still false if the command did not show the form at all, so the checks below
    // cannot pass without a closing.
    ASSERT_TRUE(closed) << "the form stays open";
    EXPECT_EQ(std::vector<std::string>(h.modalForms.begin() + long(formsThen), h.modalForms.end()),
              std::vector<std::string>{})
        << "asked after the form closed";
    for (size_t i = logThen; i < h.log().size(); ++i)
      EXPECT_EQ(h.log()[i].rfind("Elapsed processing time: ", 0), 0u) << "logged after it: " << h.log()[i];
    EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
    // After the first pass this also needs the plane written by the previous OK run to be gone by
    // now.
    EXPECT_FALSE(planesWritten());
    EXPECT_FALSE(RGBForm->Visible());
    EXPECT_EQ(imageProcessingInputBox->laplacianComboBox->Text(), count) << "the count OK would copy";
    EXPECT_TRUE(PanSharpenForm->getProceedFlag());

    h.onModal("PanSharpenForm", [](TForm*) {
      PanSharpenForm->panImageCheckBox->setChecked(false);
      PanSharpenForm->Button1->Click();
      return mrNone;
    });
    ASSERT_TRUE(h.click(command.item));
    EXPECT_TRUE(planesWritten()) << "run again with OK";
    ++checked;
  }
  // A failed ASSERT leaves the test body at once, so this line is printed only after a full round.
  std::cout << command.item << ": " << checked << " of " << std::size(closings) << " closings checked\n";
}

// The menu item is also the test's name, so an item added here may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Commands, OptionsFormClosed,
                         ::testing::Values(Command{"fourFiles", 4}, Command{"BroveyTransform", 4},
                                           Command{"FiveFiles1", 5}, Command{"ENHG1", 5},
                                           Command{"AJISANESimple", 5}),
                         [](const ::testing::TestParamInfo<Command>& info) { return info.param.item; });

}  // namespace
