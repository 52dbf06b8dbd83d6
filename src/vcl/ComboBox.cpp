#include "vcl/ComboBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "vcl/QtSupport.h"

namespace {

// Enter in the box goes on to the form's default button like Enter in an edit.
class ComboWidget : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QComboBox::keyPressEvent(event);
    if (isEnterKey(*event)) event->ignore();
  }
};

void showState(QWidget* widget, int index, const std::string& text) {
  auto* box = static_cast<QComboBox*>(widget);
  if (!box) return;
  QSignalBlocker quiet(box);
  box->setCurrentIndex(index);
  if (box->isEditable()) {
    QSignalBlocker quietEdit(box->lineEdit());
    if (box->currentText() != qstr(text)) box->setEditText(qstr(text));
  }
}

}  // namespace

TComboBox::TComboBox(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* box = new ComboWidget(hostOf(parent));
  attachWidget(box);
  setBounds(0, 0, 145, 21);
  items_.onChanged = [this] { rebuild(); };
  QObject::connect(box, &QComboBox::activated,
                   [this](int index) { guarded([this, index] { pickItem(index); }); });
  setStyle(style_);
}

void TComboBox::setText(const std::string& text) {
  itemIndex_ = items_.IndexOf(text);
  caption_ = (style_ == csDropDownList && itemIndex_ < 0) ? "" : text;
  showState(widget_, itemIndex_, caption_);
}

void TComboBox::setItemIndex(int index) {
  itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1;
  caption_ = itemIndex_ >= 0 ? items_[itemIndex_] : "";
  showState(widget_, itemIndex_, caption_);
}

void TComboBox::setStyle(TComboBoxStyle style) {
  style_ = style;
  auto* box = static_cast<QComboBox*>(widget_);
  if (!box) return;
  bool wasEditable = box->isEditable();
  box->setEditable(style_ == csDropDown);
  // Enter leaves the list as it is and goes on to the form's default button.
  box->setInsertPolicy(QComboBox::NoInsert);
  if (box->isEditable() && !wasEditable) {
    // No inline completion: the box shows what was typed, which is what is read.
    box->setCompleter(nullptr);
    // Only a person's typing: textEdited is not sent for text set by code.
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, [this](const QString& text) {
      guarded([this, text] { typeText(stdstr(text)); });
    });
  }
  if (style_ == csDropDownList) setText(caption_);
  showState(widget_, itemIndex_, caption_);
}

void TComboBox::typeText(const std::string& text) {
  int index = items_.IndexOf(text);
  if (style_ == csDropDownList) {
    if (index < 0) return;  // a list-only box takes only its items
    caption_ = items_[index];
  } else {
    caption_ = text;
  }
  itemIndex_ = index;
  showState(widget_, itemIndex_, caption_);
  if (OnChange) OnChange(this);
}

void TComboBox::pickItem(int index) {
  if (index < 0 || index >= items_.Count()) return;
  itemIndex_ = index;
  caption_ = items_[index];
  showState(widget_, itemIndex_, caption_);
  if (OnChange) OnChange(this);
}

void TComboBox::rebuild() {
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  if (auto* box = static_cast<QComboBox*>(widget_)) {
    QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& item : items_.lines()) box->addItem(qstr(item));
  }
  showState(widget_, itemIndex_, caption_);
}
