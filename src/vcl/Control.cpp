/*
 * Keeps a control's position, caption, colours and state in members and copies them to its Qt
 * widget while there is one. A concrete control builds the widget and hands it to attachWidget,
 * which installs the event filter and applies the bounds, state and caption held so far; later
 * setters store the value, then pass it on. Events come back through ControlEvents to the
 * control's handlers. A parent form is told when bounds, visibility or alignment change. On
 * destruction the widgets are cut off from their controls before they are deleted.
 */
#include "vcl/Control.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

#include "vcl/Form.h"
#include "vcl/Image.h"
#include "vcl/Label.h"
#include "vcl/QtSupport.h"

namespace {

// Forwards what the widget sees to the control's events. Focus counts as
// the user's only when a person moved it (mouse, keyboard, shortcut).
class ControlEvents : public QObject {
 public:
  // The widget is the QObject parent, so the filter is deleted along with it.
  ControlEvents(TControl* control, QWidget* widget) : QObject(widget), control_(control) {}
  void detach() { control_ = nullptr; }

  // Returns false on every path, so the widget still handles the event after the control's handler
  // has run.
  bool eventFilter(QObject*, QEvent* event) override {
    if (!control_) return false;
    TControl* c = control_;
    switch (event->type()) {
      case QEvent::FocusIn:
        if (byPerson(static_cast<QFocusEvent*>(event)->reason()) && c->OnEnter)
          guarded([c] { c->OnEnter(c); });
        break;
      case QEvent::FocusOut:
        if (byPerson(static_cast<QFocusEvent*>(event)->reason()) && c->OnExit)
          guarded([c] { c->OnExit(c); });
        break;
      case QEvent::MouseButtonDblClick:
        if (c->OnDblClick) guarded([c] { c->OnDblClick(c); });
        break;
      case QEvent::MouseMove:
        // A picture reports its moves itself, in picture coordinates.
        if (c->OnMouseMove && !dynamic_cast<TImage*>(c)) {
          const auto* move = static_cast<QMouseEvent*>(event);
          const QPoint at = move->position().toPoint();
          guarded([c, move, at] { c->OnMouseMove(c, shiftOf(move), at.x(), at.y()); });
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // SetFocus() gives OtherFocusReason, so a focus moved by code runs neither OnEnter nor OnExit.
  static bool byPerson(Qt::FocusReason r) {
    return r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
           r == Qt::ShortcutFocusReason;
  }
  TControl* control_;
};

Qt::CursorShape cursorShape(TCursor c) {
  switch (c) {
    case crHourGlass:
      return Qt::WaitCursor;
    case crCross:
      return Qt::CrossCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// Buttons and boxes are never narrower than their caption in the platform font.
int captionWidth(const QWidget* widget) {
  if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
    return static_cast<const QAbstractButton*>(widget)->text().isEmpty() ? 0 : widget->sizeHint().width();
  // The caption's width plus 12 pixels: a caption 60 wide needs a button of 72.
  if (auto* button = qobject_cast<const QPushButton*>(widget))
    return QFontMetrics(button->font()).horizontalAdvance(button->text()) + 12;
  return 0;
}

// A control about to be disabled or hidden: its form decides where the focus goes.
void holdFocusOnForm(TControl* control) {
  TForm* form = control->ParentForm();
  // A form is its own ParentForm(), and is left out here when it is the one being hidden or
  // disabled.
  if (form && form != control) form->holdFocusFrom(control);
}

}  // namespace

// The owner is the form, however deep the parent sits in it; with no parent there is no owner to
// delete the control.
TControl::TControl(TWinControl* parent, const std::string& name)
    : TControl(parent ? parent->ParentForm() : nullptr, parent, name) {}

TControl::TControl(TComponent* owner, TWinControl* parent, const std::string& name)
    : TComponent(owner, name), parent_(parent) {
  if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  destroyWidget();
}

void TControl::destroyWidget() {
  // Kept in a local because forgetWidgets() clears widget_ before the delete.
  QWidget* w = widget_;
  if (!w) return;
  forgetWidgets();
  delete w;
}

// Nothing a widget does while it goes may reach this control or those inside it.
void TControl::forgetWidgets() {
  if (widget_) {
    // events_ is a child of the widget, so it may be used only while widget_ is set.
    static_cast<ControlEvents*>(events_)->detach();
    // Also drops the destroyed handler from attachWidget, which would otherwise write to this
    // control during the delete.
    widget_->disconnect();
    widget_ = nullptr;
  }
  if (auto* holder = dynamic_cast<TWinControl*>(this))
    for (TControl* child : holder->children_) child->forgetWidgets();
}

TForm* TControl::ParentForm() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
  return nullptr;
}

void TControl::attachWidget(QWidget* widget) {
  widget_ = widget;
  // Qt deletes child widgets with their parent; forget ours when that happens.
  QObject::connect(widget, &QObject::destroyed, [this] { widget_ = nullptr; });
  events_ = new ControlEvents(this, widget);
  widget->installEventFilter(events_);
  // Moves over a control reach its OnMouseMove without a button held.
  if (!dynamic_cast<TForm*>(this)) widget->setMouseTracking(true);
  widget->setGeometry(left_, top_, width_, height_);
  widget->setEnabled(enabled_);
  // visible_ starts out true, so without this test a form would appear on screen as soon as its
  // widget was attached.
  if (!dynamic_cast<TForm*>(this)) widget->setVisible(visible_);
  applyCaption();
}

void TControl::setBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // Width() can read back larger than asked: 50 for a button whose caption needs 72 is stored as
  // 72. Negative sizes become 0.
  width_ = std::max({0, width, widget_ ? captionWidth(widget_) : 0});
  height_ = std::max(0, height);
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
  if (auto* form = dynamic_cast<TForm*>(parent_)) form->scrollRangesChanged();
}

void TControl::setAlign(TAlign align) {
  align_ = align;
  if (auto* form = dynamic_cast<TForm*>(parent_)) form->alignControls();
}

void TControl::setVisible(bool v) {
  // Comes before the widget is hidden, since Qt would by then have moved the focus on by itself.
  if (!v) holdFocusOnForm(this);
  visible_ = v;
  if (widget_) widget_->setVisible(v);
  if (auto* form = dynamic_cast<TForm*>(parent_)) form->scrollRangesChanged();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  // A label also follows the control it belongs to, ValueOf() before ShownWith(), and that control
  // passes the same test, parents included.
  auto* label = dynamic_cast<const TLabel*>(this);
  if (!label) return true;
  const TControl* source = label->ValueOf() ? label->ValueOf() : label->ShownWith();
  return !source || source->Showing();
}

void TControl::setEnabled(bool v) {
  if (!v) holdFocusOnForm(this);
  enabled_ = v;
  if (widget_) widget_->setEnabled(v);
}

void TControl::setCaption(const std::string& text) {
  caption_ = text;
  applyCaption();
}

// The widget's own text: a button's or box's label, a group's title, a window's title.
void TControl::applyCaption() {
  if (!widget_) return;
  QString text = qstr(caption_);
  if (widget_->isWindow()) {
    widget_->setWindowTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
    button->setText(text);
    // setBounds does the widening: a button 75 wide given a caption that needs 90 becomes 90. A
    // shorter caption does not shrink it again.
    if (captionWidth(widget_) > width_) setBounds(left_, top_, width_, height_);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget_)) {
    group->setTitle(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget_)) {
    label->setText(text);
    adjustBounds();
  }
}

void TControl::setHint(const std::string& text) {
  hint_ = text;
  if (widget_) widget_->setToolTip(qstr(text));
}

void TControl::fontChanged() {
  if (!widget_) return;
  widget_->setFont(qfont(font_));
  // From the first call on, the font's colour overrides the platform's, even if only the size was
  // changed.
  fontColourSet_ = true;
  applyPalette();
  adjustBounds();
}

void TControl::setColor(TColor c) {
  color_ = c;
  applyPalette();
}

// Only the roles the control sets are its own; the others follow the
// platform's palette, as they did before any was set.
void TControl::applyPalette() {
  if (!widget_) return;
  // Starts with no role set, so going back to clDefault drops the Window and Base colours of an
  // earlier call.
  QPalette p;
  if (fontColourSet_)
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(role, qcolor(font_.Color));
  const bool ownColour = color_ != clDefault;
  if (ownColour) {
    p.setColor(QPalette::Window, qcolor(color_));
    p.setColor(QPalette::Base, qcolor(color_));
  }
  widget_->setPalette(p);
  // A plain child widget such as a label does not paint its Window colour unless this is on.
  widget_->setAutoFillBackground(ownColour);
}

void TControl::setCursor(TCursor c) {
  cursor_ = c;
  if (widget_) widget_->setCursor(QCursor(cursorShape(c)));
}

void TControl::Repaint() {
  if (widget_) widget_->update();
}

void TControl::BringToFront() {
  if (widget_) widget_->raise();
}

void TControl::SetFocus() {
  if (!widget_) return;
  widget_->setFocus(Qt::OtherFocusReason);
  if (QLineEdit* line = typedLine(widget_)) line->selectAll();
}

void TControl::Click() { fireClick(); }

TWinControl::TWinControl(TWinControl* parent, const std::string& name) : TControl(parent, name) {}

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, const std::string& name)
    : TControl(owner, parent, name) {}

TWinControl::~TWinControl() {
  destroyWidget();  // while this is still a holder of children
  // The children are unlinked, not deleted. If this holder also owns them, ~TComponent deletes
  // them after this destructor, and a parent_ still set would send theirs to a children_ list
  // already gone.
  for (TControl* child : children_) child->parent_ = nullptr;
}

QWidget* TWinControl::container() const { return widget_; }
