// The real message box, answered with a person's Return and Escape as it
// opens: Return presses the first button, or the second where the question
// asks for it, as a question whose Yes would replace a file does.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "RecordingInteraction.h"
#include "ShownWindow.h"
#include "support/Keyboard.h"

namespace {

class MessageBoxes : public GuiTest {};

TEST_F(MessageBoxes, ReturnPressesTheDefaultButton) {
  Application->setInteraction(nullptr);
  const struct {
    int flags;
    Qt::Key key;
    int answer;
  } cases[] = {
      {MB_OK, Qt::Key_Return, IDOK},
      {MB_YESNO, Qt::Key_Return, IDYES},
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, Qt::Key_Enter, IDNO},
      {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Escape, IDNO},
      {MB_OKCANCEL | MB_DEFBUTTON2, Qt::Key_Return, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + QKeySequence(c.key).toString().toStdString());
    QTimer::singleShot(0, [&c] {
      settle();
      QMessageBox* box = shown<QMessageBox>();
      if (!box) return ADD_FAILURE() << "no message box";
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, c.key);
      // A key the box did not take leaves it open: closed here, as no answer.
      if (box->isVisible()) box->done(-1);
    });
    EXPECT_EQ(Application->MessageBox("replace.tif already exists.\nDo you want to replace it?", "Test",
                                      c.flags),
              c.answer);
  }
}

}  // namespace
