// An editable combo box shows what the program reads from it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>
#include <memory>

#include "RecordingInteraction.h"

namespace {

class ComboBoxes : public GuiTest {};

// Typing the start of an item must not show the item while the program
// reads the typed text (a mouse click on OK takes what is read).
TEST_F(ComboBoxes, TypedTextIsWhatIsShownAndRead) {
  std::unique_ptr<TForm> form(new TForm(nullptr, "form"));
  auto* box = new TComboBox(form.get(), "box");
  for (const char* item : {"10", "25", "100"}) box->Items()->Add(item);
  box->setText("25");
  form->Show();
  QWidget* window = form->widget()->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* widget = static_cast<QComboBox*>(box->widget());
  widget->setFocus();
  widget->lineEdit()->selectAll();
  QTest::keyClicks(widget, "1");
  EXPECT_EQ(box->Text(), "1");
  EXPECT_EQ(widget->lineEdit()->text().toStdString(), "1");
  QTest::keyClicks(widget, "0");
  EXPECT_EQ(box->Text(), "10");
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(widget->lineEdit()->text().toStdString(), "10");
  form->Hide();
}

}  // namespace
