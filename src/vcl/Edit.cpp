#include "vcl/Edit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "vcl/QtSupport.h"

namespace {

// A line edit whose typed characters pass the control's OnKeyPress first:
// it may change the character or swallow it (0).
class EditWidget : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void(char&)> keyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QString text = event->text();
    if (keyPress && text.size() == 1 && text[0].unicode() < 128) {
      char key = char(text[0].unicode());
      char original = key;
      guarded([&] { keyPress(key); });
      if (key == 0) return;
      if (key != original) {
        insert(QString(QChar(key)));
        return;
      }
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

TEdit::TEdit(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* edit = new EditWidget(hostOf(parent));
  edit->keyPress = [this](char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  };
  attachWidget(edit);
  setBounds(0, 0, 121, 21);
  QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
    guarded([this, text] { typeText(stdstr(text)); });
  });
}

void TEdit::setText(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  applyCaption();
  if (OnChange) OnChange(this);
}

void TEdit::setReadOnly(bool v) {
  readOnly_ = v;
  if (auto* edit = static_cast<QLineEdit*>(widget_)) edit->setReadOnly(v);
}

void TEdit::typeText(const std::string& text) {
  if (readOnly_ || !enabled_) return;
  setText(text);
}

void TEdit::applyCaption() {
  auto* edit = static_cast<QLineEdit*>(widget_);
  if (!edit) return;
  QSignalBlocker quiet(edit);
  // The same text again would move a typing person's cursor to the end.
  if (edit->text() != qstr(caption_)) edit->setText(qstr(caption_));
}
