// A form put back whole, as the program made it or as a record took it:
// titles, places, shown and enabled states, ranges, items, values,
// pictures, menu items, the window's size, scroll ranges and positions,
// where its focus is and what it keeps besides its controls; no control's
// events run meanwhile, and the values of the controls asked to keep them
// stay. A command puts back only the controls it names.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>

#include "RecordingInteraction.h"
#include "vcl/FormRecord.h"

namespace {

class FormStart : public GuiTest {};
class FormRecords : public GuiTest {};

// A form that keeps a value besides its controls.
class KeepingForm : public TForm {
 public:
  using TForm::TForm;
  int kept = 1;
  std::any ownValues() const override { return kept; }
  void restoreOwnValues(const std::any& values) override { putBackValues(kept, values); }
};

// A window with one control of each kind, as the program makes it.
struct Window {
  TForm* main = new TForm(nullptr, "main");
  KeepingForm* form = new KeepingForm(nullptr, "form");
  TLabel* title = new TLabel(form, "title");
  TCheckBox* box = new TCheckBox(form, "box");
  TRadioButton* first = new TRadioButton(form, "first");
  TRadioButton* second = new TRadioButton(form, "second");
  TTrackBar* bar = new TTrackBar(form, "bar");
  TLabel* value = new TLabel(form, "value");
  TEdit* edit = new TEdit(form, "edit");
  TComboBox* combo = new TComboBox(form, "combo");
  TListBox* list = new TListBox(form, "list");
  TRadioGroup* group = new TRadioGroup(form, "group");
  TMemo* memo = new TMemo(form, "memo");
  TImage* image = new TImage(form, "image");
  TMainMenu* menu = new TMainMenu(form, "menu");
  TMenuItem* item = new TMenuItem(form, "item", "Item");
  int events = 0;

  Window() {
    Application->registerForm(main);
    Application->registerForm(form);
    form->setCaption("Form");
    form->setClientSize(300, 200);
    title->setCaption("Title");
    title->setBounds(8, 8, 60, 13);
    second->setChecked(true);
    bar->setRange(0, 255);
    bar->setPosition(4);
    bar->setValueLabel(value, [](int position) { return std::to_string(position); });
    edit->setText("100");
    combo->Items()->setText("1\n2\n3\n");
    combo->setText("2");
    list->Items()->setText("a\nb\n");
    group->Items()->setText("x\ny\n");
    group->setItemIndex(0);
    memo->Lines->Add("start");
    image->Picture()->Bitmap()->setSize(4, 3);
    menu->Items()->Add(item);
    item->setEnabled(false);
    box->OnClick = [this](TObject*) { ++events; };
    bar->OnChange = [this](TObject*) { ++events; };
    edit->OnChange = [this](TObject*) { ++events; };
    group->OnClick = [this](TObject*) { ++events; };
    main->Show();
    for (TForm* f : {main, static_cast<TForm*>(form)}) f->rememberStart();
  }
  ~Window() {
    for (TForm* f : {static_cast<TForm*>(form), main}) {
      Application->unregisterForm(f);
      delete f;
    }
  }
  // What commands and a person do to it.
  void useOtherwise() {
    form->Show();
    form->setCaption("Other");
    form->setClientSize(640, 480);
    form->HorzScrollBar()->setRange(1600);
    form->HorzScrollBar()->setPosition(900);
    title->setCaption("Other title");
    title->setLeft(100);
    title->Font()->Color = clRed;
    title->fontChanged();
    box->setChecked(true);
    first->setChecked(true);
    bar->setRange(0, 6000);
    bar->setPosition(1200);
    bar->Hide();
    edit->setText("7");
    edit->setEnabled(false);
    combo->Items()->Add("4");
    combo->setText("4");
    list->setItemIndex(1);
    group->setItemIndex(1);
    memo->Lines->Add("more");
    image->Picture()->Bitmap()->setSize(1600, 1200);
    item->setEnabled(true);
    item->setCaption("Other item");
    main->Hide();
    events = 0;
  }
};

TEST_F(FormStart, EverythingGoesBackWithoutEvents) {
  Window w;
  w.useOtherwise();
  for (TForm* f : {w.main, static_cast<TForm*>(w.form)}) f->restoreStart();
  EXPECT_EQ(w.events, 0);
  EXPECT_FALSE(w.form->Visible());
  EXPECT_EQ(w.form->Caption(), "Form");
  EXPECT_EQ(w.form->ClientWidth(), 300);
  EXPECT_EQ(w.form->ClientHeight(), 200);
  EXPECT_EQ(w.form->HorzScrollBar()->Range(), 0);
  EXPECT_EQ(w.form->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(w.title->Caption(), "Title");
  EXPECT_EQ(w.title->Left(), 8);
  EXPECT_EQ(w.title->Font()->Color, clBlack);
  EXPECT_FALSE(w.box->Checked());
  EXPECT_FALSE(w.first->Checked());
  EXPECT_TRUE(w.second->Checked());
  EXPECT_EQ(w.bar->Max(), 255);
  EXPECT_EQ(w.bar->Position(), 4);
  EXPECT_TRUE(w.bar->Visible());
  EXPECT_EQ(w.value->Caption(), "4");
  EXPECT_EQ(w.edit->Text(), "100");
  EXPECT_TRUE(w.edit->Enabled());
  EXPECT_EQ(w.combo->Items()->Count(), 3);
  EXPECT_EQ(w.combo->Text(), "2");
  EXPECT_EQ(w.list->ItemIndex(), -1);
  EXPECT_EQ(w.group->ItemIndex(), 0);
  EXPECT_EQ(w.memo->Lines->Text(), "start\n");
  EXPECT_EQ(w.image->Picture()->Bitmap()->Width(), 4);
  EXPECT_EQ(w.image->Picture()->Bitmap()->Height(), 3);
  EXPECT_FALSE(w.item->Enabled());
  EXPECT_EQ(w.item->Caption(), "Item");
  // The application's main form stays on screen, at the size it was given.
  w.main->Show();
  w.main->setClientSize(500, 400);
  w.main->restoreStart();
  EXPECT_TRUE(w.main->Visible());
  EXPECT_EQ(w.main->ClientWidth(), 500);
  // Events run again afterwards.
  w.box->Click();
  EXPECT_EQ(w.events, 1);
}

TEST_F(FormStart, KeptControlsKeepTheirValuesOnly) {
  Window w;
  w.useOtherwise();
  w.form->restoreStart({w.edit, w.bar, w.title, w.memo});
  EXPECT_EQ(w.edit->Text(), "7");
  EXPECT_TRUE(w.edit->Enabled()) << "its state goes back";
  EXPECT_EQ(w.bar->Position(), 1200);
  EXPECT_EQ(w.bar->Max(), 6000);
  EXPECT_EQ(w.value->Caption(), "1200") << "the value label shows the kept value";
  EXPECT_TRUE(w.bar->Visible());
  EXPECT_EQ(w.title->Caption(), "Other title") << "a kept label keeps its text";
  EXPECT_EQ(w.title->Left(), 8);
  EXPECT_EQ(w.memo->Lines->Text(), "start\nmore\n");
  EXPECT_EQ(w.combo->Text(), "2");
  EXPECT_EQ(w.events, 0);
}

// A record taken in the middle of a session puts back what was then, not
// what the program made: the form on screen, scrolled, its focus in the
// edit, its picture drawn, its own value; and it holds the picture rather
// than copying it.
TEST_F(FormRecords, PutBackWhatWasThenAndHoldThePicture) {
  Window w;
  w.form->Show();
  w.form->HorzScrollBar()->setRange(1600);
  w.form->HorzScrollBar()->setPosition(300);
  w.box->setChecked(true);
  w.edit->setText("55");
  w.edit->SetFocus();
  TBitmap* picture = w.image->Picture()->Bitmap();
  picture->setSize(64, 48);
  picture->ScanLine(5)[7] = 200;
  w.form->kept = 2;
  const std::unique_ptr<FormRecord> record = w.form->record();
  EXPECT_EQ(picture->image().constBits(), record->controls.back().picture->image().constBits())
      << "the record holds the picture's pixels";

  w.useOtherwise();
  w.form->Show();
  w.combo->SetFocus();
  w.form->kept = 3;
  picture->setSize(64, 48);
  picture->ScanLine(5)[7] = 9;
  w.events = 0;
  w.form->restoreRecord(*record);
  EXPECT_EQ(w.events, 0);
  EXPECT_TRUE(w.form->Visible());
  EXPECT_EQ(w.form->Caption(), "Form");
  EXPECT_EQ(w.form->HorzScrollBar()->Range(), 1600);
  EXPECT_EQ(w.form->HorzScrollBar()->Position(), 300);
  EXPECT_TRUE(w.box->Checked());
  EXPECT_TRUE(w.second->Checked());
  EXPECT_EQ(w.bar->Position(), 4);
  EXPECT_EQ(w.edit->Text(), "55");
  EXPECT_TRUE(w.edit->Enabled());
  EXPECT_EQ(w.title->Caption(), "Title");
  EXPECT_EQ(w.memo->Lines->Text(), "start\n");
  EXPECT_EQ(picture->Width(), 64);
  EXPECT_EQ(picture->ScanLine(5)[7], 200);
  EXPECT_EQ(w.form->kept, 2);
  EXPECT_EQ(w.form->widget()->focusWidget(), w.edit->widget());
  EXPECT_FALSE(w.item->Enabled());

  // Put back while hidden, it gives the recorded focus when shown next.
  w.form->Hide();
  w.combo->SetFocus();
  w.form->restoreRecord(*record);
  w.form->Hide();
  w.form->Show();
  EXPECT_EQ(w.form->widget()->focusWidget(), w.edit->widget());
}

// A command's restore: only the controls named go back, with their events,
// so that what follows a tick follows it; without values they keep what
// the person set, a position moved into the range put back.
TEST_F(FormStart, NamedControlsGoBackWithTheirEvents) {
  Window w;
  w.useOtherwise();
  w.form->restoreStartOf({w.form, w.box, w.first, w.second, w.bar, w.title});
  EXPECT_EQ(w.form->Caption(), "Form");
  EXPECT_FALSE(w.box->Checked());
  EXPECT_FALSE(w.first->Checked());
  EXPECT_TRUE(w.second->Checked());
  EXPECT_EQ(w.bar->Max(), 255);
  EXPECT_EQ(w.bar->Position(), 4);
  EXPECT_EQ(w.value->Caption(), "4");
  EXPECT_TRUE(w.bar->Visible());
  EXPECT_EQ(w.title->Caption(), "Title");
  EXPECT_GT(w.events, 0) << "the box's click and the bar's change run";
  EXPECT_EQ(w.edit->Text(), "7") << "a control not named stays";
  EXPECT_FALSE(w.edit->Enabled());
  EXPECT_EQ(w.form->ClientWidth(), 640);

  w.useOtherwise();
  w.form->restoreStartOf({w.form, w.box, w.first, w.bar, w.edit}, false);
  EXPECT_EQ(w.form->Caption(), "Form");
  EXPECT_TRUE(w.box->Checked());
  EXPECT_TRUE(w.first->Checked());
  EXPECT_EQ(w.bar->Max(), 255);
  EXPECT_EQ(w.bar->Position(), 255) << "1200 moved into the range";
  EXPECT_TRUE(w.bar->Visible());
  EXPECT_EQ(w.edit->Text(), "7");
  EXPECT_TRUE(w.edit->Enabled());
}

}  // namespace
