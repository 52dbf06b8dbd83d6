#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmapCache>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "RecordingInteraction.h"
#include "support/Keyboard.h"

namespace {

class Forms : public GuiTest {};

TEST_F(Forms, ControlsBelongToTheirFormAndFollowTheirParents) {
  auto* form = new TForm(nullptr, "Form1");
  auto* group = new TGroupBox(form, "GroupBox1");
  auto* panel = new TPanel(group, "Panel1");
  auto* check = new TCheckBox(panel, "grayscaleCheck");
  EXPECT_EQ(check->Owner(), form);
  EXPECT_EQ(check->ParentForm(), form);
  EXPECT_EQ(form->FindComponent("grayscaleCheck"), check);
  EXPECT_EQ(form->find<TPanel>("Panel1"), panel);
  EXPECT_EQ(form->FindComponent("missing"), nullptr);

  form->Show();
  EXPECT_TRUE(check->Showing());
  group->Hide();
  EXPECT_TRUE(check->Visible());
  EXPECT_FALSE(check->Showing());
  group->Show();
  form->Hide();
  EXPECT_FALSE(check->Showing());

  group->setEnabled(false);
  EXPECT_TRUE(check->Enabled());
  // A group deleted first takes its widgets along; the form then deletes the rest.
  delete group;
  EXPECT_EQ(form->FindComponent("GroupBox1"), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
  delete form;
}

TEST_F(Forms, ClientAreaIsCappedAndTheRangesSetTheScrollableExtent) {
  TForm form(nullptr, "ImageForm");
  form.setClientSize(800, 300);
  EXPECT_EQ(form.ClientWidth(), 800);
  form.setClientCap(500, 500);
  EXPECT_EQ(form.ClientWidth(), 500);
  EXPECT_EQ(form.ClientHeight(), 300);
  form.HorzScrollBar()->setRange(800);
  form.VertScrollBar()->setRange(300);
  EXPECT_EQ(form.HorzScrollBar()->Range(), 800);
  form.setClientHeight(2000);
  EXPECT_EQ(form.ClientHeight(), 500);
  form.setClientCap(0, 0);
  EXPECT_EQ(form.ClientWidth(), 800);
  EXPECT_EQ(form.ClientHeight(), 2000);
  form.setCaption("Red Band");
  EXPECT_EQ(form.Caption(), "Red Band");
}

TEST_F(Forms, AControlAlignedToTheClientAreaFollowsIt) {
  TForm form(nullptr, "PlotForm");
  form.setBounds(10, 10, 600, 610);
  auto* plot = new TImage(&form, "Image1");
  plot->setBounds(0, 0, 584, 551);
  auto* strip = new TImage(&form, "Image2");
  strip->setBounds(440, 392, 23, 118);
  plot->setAlign(alClient);
  const auto bounds = [](const TControl* c) {
    return std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()};
  };
  EXPECT_EQ(bounds(plot), (std::vector<int>{0, 0, 600, 610}));
  form.setWidth(800);
  EXPECT_EQ(bounds(plot), (std::vector<int>{0, 0, 800, 610}));
  form.setClientSize(300, 200);
  EXPECT_EQ(bounds(plot), (std::vector<int>{0, 0, 300, 200}));
  auto* menu = new TMainMenu(&form, "MainMenu1");
  form.setMenu(menu);
  EXPECT_EQ(bounds(plot), (std::vector<int>{0, 0, form.ClientWidth(), form.ClientHeight()}));
  EXPECT_EQ(bounds(strip), (std::vector<int>{440, 392, 23, 118}));
}

TEST_F(Forms, CloseAsksOnCloseQueryAndOnCloseAndThenHides) {
  TForm form(nullptr, "Form2");
  std::vector<std::string> log;
  bool allow = false;
  TCloseAction action = caNone;
  form.OnCloseQuery = [&](TObject*, bool& can) {
    log.push_back("query");
    can = allow;
  };
  form.OnClose = [&](TObject*, TCloseAction& a) {
    log.push_back("close");
    EXPECT_EQ(a, caHide);
    a = action;
  };
  form.Show();
  form.Close();  // vetoed by the query
  EXPECT_TRUE(form.Visible());
  allow = true;
  form.Close();  // vetoed by caNone
  EXPECT_TRUE(form.Visible());
  action = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(log, (std::vector<std::string>{"query", "query", "close", "query", "close"}));
}

TEST_F(Forms, ShowModalGoesToTheInteractionAndButtonsEndIt) {
  TForm dialog(nullptr, "OptionsDialog");
  auto* ok = new TButton(&dialog, "OKButton");
  ok->ModalResult = mrOk;
  auto* check = new TCheckBox(&dialog, "CheckBox1");
  int clicks = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  answers.responder = [&](TForm* f) {
    EXPECT_TRUE(f->isModal());
    f->find<TCheckBox>("CheckBox1")->setChecked(true);
    f->find<TButton>("OKButton")->Click();
    return f->ModalResult();
  };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dialog.isModal());
  answers.responder = [](TForm* f) {
    f->Close();
    return f->ModalResult();
  };
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(answers.modalForms, (std::vector<std::string>{"OptionsDialog", "OptionsDialog"}));
}

TEST_F(Forms, RealWindowModalRunEndsWithTheButtonsResult) {
  Application->setInteraction(nullptr);
  TForm dialog(nullptr, "Dialog");
  auto* ok = new TButton(&dialog, "OKButton");
  ok->ModalResult = mrYes;
  Application->postToEventLoop([&] { ok->Click(); });
  EXPECT_EQ(dialog.ShowModal(), mrYes);
  EXPECT_FALSE(dialog.Visible());
  Application->postToEventLoop([&] { dialog.Close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

// In a dialog's real modal loop, keys sent through its window: Enter
// presses the focused button, or from any other control the Default button
// (a memo keeps it for a new line); Escape presses the Cancel button, or
// without one closes a modal form that has a close box, which cancels it.
TEST_F(Forms, EnterAndEscapePressTheFocusedDefaultAndCancelButtons) {
  Application->setInteraction(nullptr);
  TForm dialog(nullptr, "Dialog");
  auto* edit = new TEdit(&dialog, "Edit1");
  auto* typed = new TComboBox(&dialog, "typedComboBox");
  auto* listed = new TComboBox(&dialog, "listedComboBox");
  listed->setStyle(csDropDownList);
  for (TComboBox* box : {typed, listed}) {
    box->Items()->Add("10");
    box->setText("10");
  }
  auto* check = new TCheckBox(&dialog, "CheckBox1");
  auto* bar = new TTrackBar(&dialog, "TrackBar1");
  auto* memo = new TMemo(&dialog, "Memo1");
  auto button = [&](const char* name, TModalResult result) {
    auto* b = new TButton(&dialog, name);
    b->ModalResult = result;
    return b;
  };
  TButton* ok = button("OKButton", mrOk);
  TButton* retry = button("RetryButton", mrRetry);
  TButton* cancel = button("CancelButton", mrAbort);  // apart from the close box's mrCancel
  ok->Default = true;
  cancel->Cancel = true;

  constexpr TModalResult stayedOpen = 100;
  auto answer = [&](TControl* focus, Qt::Key key) {
    Application->postToEventLoop([&, focus, key] {
      settle();  // the window active, as a person finds it
      focus->SetFocus();
      QTest::keyClick(dialog.widget()->windowHandle(), key);
      if (dialog.Visible() && dialog.ModalResult() == mrNone) dialog.setModalResult(stayedOpen);
    });
    return dialog.ShowModal();
  };
  const struct {
    TControl* focus;
    Qt::Key key;
    TModalResult result;
  } cases[] = {
      {edit, Qt::Key_Return, mrOk},      {edit, Qt::Key_Enter, mrOk},      {typed, Qt::Key_Return, mrOk},
      {listed, Qt::Key_Return, mrOk},    {check, Qt::Key_Return, mrOk},    {bar, Qt::Key_Return, mrOk},
      {ok, Qt::Key_Return, mrOk},        {retry, Qt::Key_Return, mrRetry}, {cancel, Qt::Key_Return, mrAbort},
      {memo, Qt::Key_Return, stayedOpen}, {edit, Qt::Key_Escape, mrAbort}, {retry, Qt::Key_Escape, mrAbort},
      {typed, Qt::Key_Escape, mrAbort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus->Name() + " " + QKeySequence(c.key).toString().toStdString());
    EXPECT_EQ(answer(c.focus, c.key), c.result);
  }
  EXPECT_EQ(typed->Items()->Count(), 1) << "Enter adds nothing to the list";
  EXPECT_EQ(static_cast<QComboBox*>(typed->widget())->count(), 1);
  EXPECT_EQ(memo->Lines->Count(), 2) << "the memo took Enter as a new line";

  // Without the marks: a disabled default presses nothing, Escape is the
  // close box where there is one.
  ok->setEnabled(false);
  EXPECT_EQ(answer(edit, Qt::Key_Return), stayedOpen);
  ok->Default = false;
  ok->setEnabled(true);
  cancel->Cancel = false;
  EXPECT_EQ(answer(edit, Qt::Key_Return), stayedOpen);
  EXPECT_EQ(answer(edit, Qt::Key_Escape), mrCancel);
  dialog.setBorderIcons(0);
  EXPECT_EQ(answer(edit, Qt::Key_Escape), stayedOpen);

  // Typed "1" where "10" is an item: Enter keeps what was typed (the box
  // offers no completion) and goes on to the default button.
  ok->Default = true;
  int presses = 0;
  ok->OnClick = [&](TObject*) { ++presses; };
  typed->setText("");
  TForm other(nullptr, "OtherForm");  // had the keyboard before
  other.Show();
  settle();
  dialog.Show();
  typed->SetFocus();
  typeKeys("1");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(typed->Text(), "1");

  // Tab leaves the memo for the next control, as it leaves any other box.
  memo->SetFocus();
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(dialog.widget()->focusWidget(), ok->widget());
  EXPECT_EQ(memo->Lines->Count(), 2);
}

// A button that disables or hides itself hands the focus to the next step,
// never to the button after it in tab order: to the Default button where
// the click made it pressable, else to the first control that takes text.
// A button off only while it works keeps the focus.
TEST_F(Forms, AButtonThatTurnsItselfOffHandsTheFocusToTheNextStep) {
  TForm form(nullptr, "EntryForm");
  auto* edit = new TEdit(&form, "cornerEdit");
  auto* next = new TButton(&form, "NextButton");
  auto* accept = new TButton(&form, "AcceptButton");
  new TButton(&form, "OtherButton");  // after it in tab order: what Enter pressed once
  next->Default = true;
  std::vector<std::string> pressed;
  for (TComponent* c : form.Components())
    if (auto* b = dynamic_cast<TButton*>(c)) b->OnClick = [&pressed, b](TObject*) { pressed.push_back(b->Name()); };
  const struct {
    const char* name;
    std::function<void()> work;  // what the click on accept does
    std::vector<std::string> thenEnter;
    TControl* focused;
  } cases[] = {
      {"disables itself, enables the default",
       [&] { accept->setEnabled(false); next->setEnabled(true); }, {"AcceptButton", "NextButton"}, next},
      {"hides itself, enables the default",
       [&] { accept->Hide(); next->setEnabled(true); }, {"AcceptButton", "NextButton"}, next},
      {"disables itself, the default stays off", [&] { accept->setEnabled(false); }, {"AcceptButton"}, edit},
      {"off while it works", [&] { accept->setEnabled(false); accept->setEnabled(true); },
       {"AcceptButton", "AcceptButton"}, accept},
  };
  form.Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    accept->Show();
    accept->setEnabled(true);
    next->setEnabled(false);
    pressed.clear();
    accept->OnClick = [&](TObject*) {
      pressed.push_back("AcceptButton");
      c.work();
    };
    settle();
    clickWithMouse(accept->widget());
    EXPECT_EQ(form.widget()->focusWidget(), c.focused->widget());
    QTest::keyClick(form.widget()->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(pressed, c.thenEnter);
  }
}

// Typing into a form just shown goes to its first control in tab order that
// can take the focus: past labels and group boxes, skipping hidden and
// disabled controls; the edit's text is selected, so typing replaces it.
// Shown again, the form gives the focus back to the control that had it.
TEST_F(Forms, AShownFormGivesTheKeyboardToItsActiveControl) {
  TForm form(nullptr, "EntryForm");
  new TLabel(&form, "Label1");
  auto* group = new TGroupBox(&form, "GroupBox1");
  auto* hidden = new TEdit(group, "hiddenEdit");
  hidden->Hide();
  auto* disabled = new TEdit(group, "disabledEdit");
  disabled->setEnabled(false);
  auto* rows = new TEdit(group, "rowsEdit");
  rows->setText("200");
  auto* columns = new TEdit(&form, "columnsEdit");
  columns->setText("300");
  form.Show();
  typeKeys("480");
  EXPECT_EQ(rows->Text(), "480");
  EXPECT_EQ(hidden->Text(), "");
  EXPECT_EQ(disabled->Text(), "");

  // Hidden while another window takes the keyboard, then shown again.
  columns->SetFocus();
  form.Hide();
  TForm other(nullptr, "OtherForm");
  other.Show();
  QApplication::processEvents();
  form.Show();
  typeKeys("75");
  EXPECT_EQ(columns->Text(), "75");
  EXPECT_EQ(rows->Text(), "480");
}

// Bars in the same state look the same, whichever is drawn first and
// wherever the focus has been: a highlighted bar reads as the focused one.
TEST_F(Forms, TrackBarsOutOfFocusAreDrawnAlike) {
  TForm form(nullptr, "CriteriaForm");
  std::vector<TTrackBar*> bars;
  for (int i = 0; i < 3; ++i) {
    bars.push_back(new TTrackBar(&form, "TrackBar" + std::to_string(i + 1)));
    bars.back()->setBounds(10, 10 + 60 * i, 150, 45);
    bars.back()->setMax(255);
  }
  auto* include = new TCheckBox(&form, "IncludeCheckBox");
  include->setBounds(200, 10, 100, 20);
  auto drawnAlike = [&](const char* when) {
    QImage first = bars[1]->widget()->grab().toImage();
    for (TTrackBar* bar : bars) {
      if (bar->widget()->hasFocus()) continue;
      EXPECT_EQ(bar->widget()->grab().toImage(), first) << bar->Name() << " " << when;
    }
  };
  QPixmapCache::clear();  // the first drawing of each state is the one that differed
  form.Show();
  include->SetFocus();
  drawnAlike("first shown");
  bars[2]->SetFocus();
  QPixmapCache::clear();
  include->SetFocus();
  drawnAlike("after the focus left the third bar");
}

// Shown again, a form gives the keyboard to its first control that takes
// text, that text selected, when the control that had it would lose typed
// digits: a button (the OK that closed the form), a check box, or an edit
// hidden or made read-only since. A combo box's text is selected on entry,
// by Tab too, as an edit's; Tab goes from the last control to the first.
TEST_F(Forms, AFormShownAgainTakesTypingInItsFirstTextBox) {
  TForm form(nullptr, "ResizeForm");
  new TLabel(&form, "Label1");
  auto* factor = new TComboBox(&form, "factorComboBox");
  factor->Items()->Add("10");
  auto* rows = new TEdit(&form, "rowsEdit");
  auto* check = new TCheckBox(&form, "CheckBox1");
  auto* ok = new TButton(&form, "OKButton");
  factor->setText("10");
  form.Show();
  ok->SetFocus();
  pressKey(Qt::Key_Tab);  // from the last control round to the first
  typeKeys("20");
  EXPECT_EQ(factor->Text(), "20");
  form.Hide();

  // The window that takes the keyboard while the form is hidden.
  TForm main(nullptr, "MainForm");
  const struct {
    const char* lastFocused;
    TControl* control;
    std::function<void()> since;
  } cases[] = {
      {"OK button", ok, [] {}},
      {"check box", check, [] {}},
      {"edit hidden since", rows, [rows] { rows->Hide(); }},
      {"edit made read-only since", rows, [rows] { rows->setReadOnly(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastFocused);
    factor->setText("10");
    rows->setText("200");
    rows->Show();
    rows->setReadOnly(false);
    form.Show();
    c.control->SetFocus();
    form.Hide();
    main.Show();
    QApplication::processEvents();
    c.since();
    form.Show();
    typeKeys("5");
    EXPECT_EQ(factor->Text(), "5");
    EXPECT_EQ(rows->Text(), "200");
    form.Hide();
    main.Hide();
  }
}

// A form placed beside another covers none of it: at its left, or at its
// right where the screen has no room at the left; its own top is kept.
TEST_F(Forms, APlacedFormStandsBesideTheOtherWithoutCoveringIt) {
  TForm report(nullptr, "ReportForm"), dialog(nullptr, "DialogForm");
  report.setBounds(400, 120, 200, 150);
  for (int dialogLeft : {500, 50}) {
    SCOPED_TRACE(dialogLeft);
    dialog.setBounds(dialogLeft, 8, 300, 500);
    report.placeBeside(dialog);
    EXPECT_EQ(report.Left(), dialogLeft == 500 ? 300 : 350);
    EXPECT_EQ(report.Top(), 120);
    EXPECT_EQ(report.widget()->pos().x(), report.Left());
  }
}

}  // namespace
