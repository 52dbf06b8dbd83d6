/*
 * Wraps a Qt label whose size and visibility are recomputed from other state. Size requests go
 * through setBounds, which measures the text while AutoSize is on, and adjustBounds repeats this
 * with the current bounds. Visibility combines the label's own flag with that of the control it is
 * tied to.
 */
#include "vcl/Label.h"

#include <QLabel>

#include "vcl/QtSupport.h"

TLabel::TLabel(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* label = new QLabel(hostOf(parent));
  label->setTextFormat(Qt::PlainText);
  attachWidget(label);
  setBounds(0, 0, 32, 13);
}

bool TLabel::WordWrap() const { return static_cast<QLabel*>(widget())->wordWrap(); }

void TLabel::setWordWrap(bool wrap) {
  static_cast<QLabel*>(widget())->setWordWrap(wrap);
  // Wrapping changes the text's height, so it is measured again.
  adjustBounds();
}

void TLabel::setBounds(int left, int top, int width, int height) {
  auto* label = static_cast<QLabel*>(widget());
  if (AutoSize && label) {
    if (label->wordWrap()) {
      height = label->heightForWidth(width);
    } else {
      const QSize text = label->sizeHint();
      width = text.width();
      height = text.height();
    }
  }
  TControl::setBounds(left, top, width, height);
}

void TLabel::adjustBounds() { setBounds(left_, top_, width_, height_); }

void TLabel::setValueOf(const TControl* source) {
  valueOf_ = source;
  sourceShownChanged();
}

void TLabel::setShownWith(const TControl* control) {
  shownWith_ = control;
  sourceShownChanged();
}

void TLabel::setVisible(bool v) {
  TControl::setVisible(v);
  sourceShownChanged();
}

void TLabel::sourceShownChanged() {
  // A value's source takes precedence over the control set by setShownWith.
  const TControl* source = valueOf_ ? valueOf_ : shownWith_;
  if (widget_) widget_->setVisible(visible_ && (!source || source->Visible()));
}
