// What a form shows apart from its values: value labels written from their
// track bars, and a dialog not on screen put back as designed around every
// command, its ticks, positions and text kept.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>

#include "RecordingInteraction.h"

namespace {

class FormDesign : public GuiTest {};

TEST_F(FormDesign, ValueLabelsReadTheirBarsWheneverTheFormIsShown) {
  TForm form(nullptr, "form");
  auto* bar = new TTrackBar(&form, "bar");
  bar->setRange(0, 100);
  bar->setPosition(1);
  auto* value = new TLabel(&form, "value");
  value->setCaption("4");  // a design text that is no value
  int divisor = 1;
  bar->setValueLabel(value, [&](int position) { return std::to_string(position / divisor); });
  EXPECT_EQ(value->Caption(), "1");
  EXPECT_EQ(value->ValueOf(), bar);
  bar->setPosition(40);
  EXPECT_EQ(value->Caption(), "40");

  // What the text depends on besides the position counts when the form shows.
  divisor = 2;
  EXPECT_EQ(value->Caption(), "40");
  form.Show();
  EXPECT_EQ(value->Caption(), "20");
  form.Hide();
  divisor = 4;
  std::string seen;
  answers.responder = [&](TForm*) {
    seen = value->Caption();
    return mrOk;
  };
  form.ShowModal();
  EXPECT_EQ(seen, "10");

  // A value beside no bar names nothing: the label goes and comes with it.
  form.Show();
  bar->Hide();
  EXPECT_TRUE(value->Visible());
  EXPECT_FALSE(value->Showing());
  EXPECT_FALSE(value->widget()->isVisible());
  bar->Show();
  EXPECT_TRUE(value->Showing());
  EXPECT_TRUE(value->widget()->isVisible());
}

// A title or a unit names its bar: on screen only with it, and still a
// title (its caption is the design's, not a value).
TEST_F(FormDesign, NamingLabelsComeAndGoWithTheirBar) {
  TForm form(nullptr, "form");
  auto* bar = new TTrackBar(&form, "bar");
  auto* title = new TLabel(&form, "title");
  auto* unit = new TLabel(&form, "unit");
  title->setCaption("Scale Factor");
  unit->setCaption("E-02");
  bar->addNamingLabel(title);
  bar->addNamingLabel(unit);
  form.Show();
  for (bool shown : {false, true, false}) {
    bar->setVisible(shown);
    for (TLabel* label : {title, unit}) {
      EXPECT_TRUE(label->Visible()) << label->Name();
      EXPECT_EQ(label->Showing(), shown) << label->Name();
      EXPECT_EQ(label->widget()->isVisible(), shown) << label->Name();
      EXPECT_EQ(label->ValueOf(), nullptr) << label->Name();
    }
  }
  // Shown again while the bar is hidden, it stays off screen.
  title->Hide();
  title->Show();
  EXPECT_FALSE(title->Showing());
}

// A main form, then a dialog with a title, a tooltip, a range, a button and
// a box whose tick shows an edit.
struct Dialogs {
  TForm* main = new TForm(nullptr, "main");
  TForm* dialog = new TForm(nullptr, "dialog");
  TLabel* title = new TLabel(dialog, "title");
  TTrackBar* bar = new TTrackBar(dialog, "bar");
  TButton* button = new TButton(dialog, "button");
  TCheckBox* box = new TCheckBox(dialog, "box");
  TEdit* edit = new TEdit(dialog, "edit");

  Dialogs() {
    dialog->setCaption("Dialog");
    title->setCaption("Title");
    bar->setRange(0, 10);
    bar->setPosition(5);
    bar->setHint("How far");
    box->OnClick = [this](TObject*) { edit->setVisible(box->Checked()); };
    dialog->OnDesignRestored = [this](TObject*) { edit->setVisible(box->Checked()); };
    edit->Hide();
    Application->registerForm(main);
    Application->registerForm(dialog);
    Application->rememberDesigns({dialog});
  }
  ~Dialogs() {
    for (TForm* form : {dialog, main}) {
      Application->unregisterForm(form);
      delete form;
    }
  }
  // What a command does to it, and what a person does in it.
  void useOtherwise() {
    dialog->setCaption("Other Command");
    title->setCaption("Other Title");
    title->Hide();
    bar->setHint("");
    bar->setRange(0, 100);
    bar->setPosition(50);
    button->setEnabled(false);
    box->setChecked(true);
    edit->setText("typed");
  }
  void expectDesignWithValuesKept() const {
    EXPECT_EQ(dialog->Caption(), "Dialog");
    EXPECT_EQ(title->Caption(), "Title");
    EXPECT_TRUE(title->Visible());
    EXPECT_EQ(bar->Hint(), "How far");
    EXPECT_EQ(bar->Max(), 10);
    EXPECT_EQ(bar->Position(), 10) << "the position kept, within the range";
    EXPECT_TRUE(button->Enabled());
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(edit->Visible()) << "the tick still calls for it";
    EXPECT_EQ(edit->Text(), "typed");
  }
};

TEST_F(FormDesign, ADialogNotOnScreenComesBackAsDesignedAroundEachCommand) {
  Dialogs d;

  d.useOtherwise();
  bool designAtStart = false;
  ASSERT_TRUE(Application->runCommand([&] { designAtStart = d.dialog->Caption() == "Dialog"; }));
  EXPECT_TRUE(designAtStart) << "put back before the command";
  d.expectDesignWithValuesKept();

  // Set up and shown by a command: as the command made it while it runs,
  // as designed once the command has ended.
  ASSERT_TRUE(Application->runCommand([&] {
    d.useOtherwise();
    answers.responder = [&](TForm*) {
      EXPECT_EQ(d.dialog->Caption(), "Other Command");
      return mrOk;
    };
    d.dialog->ShowModal();
  }));
  d.expectDesignWithValuesKept();
}

TEST_F(FormDesign, ADialogOnScreenKeepsWhatItShows) {
  Dialogs d;
  d.dialog->Show();
  d.useOtherwise();
  ASSERT_TRUE(Application->runCommand([] {}));
  EXPECT_EQ(d.dialog->Caption(), "Other Command");
  EXPECT_FALSE(d.button->Enabled());
  d.dialog->Hide();
  ASSERT_TRUE(Application->runCommand([] {}));
  d.expectDesignWithValuesKept();
}

}  // namespace
