#include "vcl/Form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/Clock.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/Button.h"
#include "vcl/FormRecord.h"
#include "vcl/MenuItem.h"
#include "vcl/QtSupport.h"
#include "vcl/UserInteraction.h"
#include "vcl/WindowManagerTurn.h"
#include "vcl/WindowPlacement.h"

namespace {

// The top-level window: its close box and a person's resizing go to the form.
class FormWindow : public QWidget {
 public:
  std::function<void()> onCloseBox;
  std::function<void()> onUserResize;
  std::function<void()> onActivate;
  std::function<void(char&)> onKeyPress;
  std::function<bool(const QKeyEvent&)> onDialogKey;  // Enter and Escape: true when taken
  // Puts the framed window back where it was placed; true when it stood there.
  std::function<bool()> onFramed;

  // The window manager frames a window some moments after it is shown, and
  // may first put it elsewhere (a window shown before keeps its old frame
  // meanwhile): until it has stood framed where it was placed for a while,
  // it is put back there.
  void awaitFrame() {
    if (!frameWait_) {
      frameWait_ = new QTimer(this);
      frameWait_->setInterval(20);
      QObject::connect(frameWait_, &QTimer::timeout, this, [this] {
        if (!isVisible() || --framePolls_ <= 0) return frameWait_->stop();
        const bool shown = framed() && windowHandle() && windowHandle()->isExposed();
        if (!shown || (onFramed && !onFramed()))
          steadyPolls_ = 0;
        else if (++steadyPolls_ >= 10)
          frameWait_->stop();
      });
    }
    framePolls_ = 250;
    steadyPolls_ = 0;
    frameWait_->start();
  }
  bool framed() const { return frameGeometry() != geometry(); }
  bool awaitingFrame() const { return frameWait_ && frameWait_->isActive(); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && onActivate) onActivate();
    return QWidget::event(event);
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (onCloseBox) onCloseBox();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const QString text = event->key() == Qt::Key_Escape ? QString(QChar(VK_ESCAPE)) : event->text();
    if (onKeyPress && text.size() == 1 && text[0].unicode() < 128) {
      char key = char(text[0].unicode());
      guarded([&] { onKeyPress(key); });
      if (key == 0) return;
    }
    if (onDialogKey && onDialogKey(*event)) return;
    QWidget::keyPressEvent(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (event->spontaneous() && isVisible() && onUserResize) onUserResize();
  }

 private:
  QTimer* frameWait_ = nullptr;
  int framePolls_ = 0, steadyPolls_ = 0;
};

constexpr int defaultClientWidth = 320, defaultClientHeight = 240;

bool takesFocus(QWidget* widget) { return widget->focusPolicy() & Qt::TabFocus; }

// A writable edit, editable combo box or memo.
bool takesText(QWidget* widget) {
  if (QLineEdit* line = typedLine(widget)) return !line->isReadOnly();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return !memo->isReadOnly();
  return false;
}

// The first control in tab order (creation order, a container's controls
// where the container stands) that is shown, enabled and wanted.
QWidget* firstInTabOrder(const TWinControl& holder, bool (*wanted)(QWidget*)) {
  for (int i = 0; i < holder.ControlCount(); ++i) {
    const TControl* c = holder.Controls(i);
    if (!c->Visible() || !c->Enabled() || !c->widget()) continue;
    if (takesFocus(c->widget())) {
      if (wanted(c->widget())) return c->widget();
      continue;
    }
    if (auto* inner = dynamic_cast<const TWinControl*>(c))
      if (QWidget* found = firstInTabOrder(*inner, wanted)) return found;
  }
  return nullptr;
}

// Shown and enabled, and so are the controls it sits in on its form.
bool pressable(const TControl* control) {
  const TForm* form = control->ParentForm();
  for (const TControl* c = control; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return control->widget() != nullptr;
}

}  // namespace

struct TForm::Frame {
  FormWindow* window = nullptr;
  QVBoxLayout* layout = nullptr;
  QScrollArea* scroll = nullptr;
  QWidget* content = nullptr;
  QMenuBar* menuBar = nullptr;
  QEventLoop* loop = nullptr;
  QPointer<QWidget> activeControl;  // had the focus when the form was hidden

  int menuHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }
  QScrollBar* bar(bool horizontal) const {
    return horizontal ? scroll->horizontalScrollBar() : scroll->verticalScrollBar();
  }
};

TControlScrollBar::TControlScrollBar(TForm* form, bool horizontal)
    : form_(form), horizontal_(horizontal) {}

void TControlScrollBar::setRange(int r) {
  range_ = std::max(0, r);
  form_->scrollRangesChanged();
}

void TControlScrollBar::setPosition(int p) {
  position_ = std::clamp(p, 0, std::max(0, range_));
  form_->frame_->bar(horizontal_)->setValue(position_);
}

TForm::TForm(TComponent* owner, const std::string& name)
    : TWinControl(owner, nullptr, name), horz_(this, true), vert_(this, false), frame_(new Frame) {
  visible_ = false;
  auto* window = new FormWindow;
  frame_->window = window;
  frame_->layout = new QVBoxLayout(window);
  frame_->layout->setContentsMargins(0, 0, 0, 0);
  frame_->layout->setSpacing(0);
  frame_->scroll = new QScrollArea(window);
  frame_->scroll->setFrameShape(QFrame::NoFrame);
  // No stop of its own when tabbing through the controls; a click in an
  // image window still gives it the keys that scroll.
  frame_->scroll->setFocusPolicy(Qt::ClickFocus);
  frame_->scroll->setWidgetResizable(true);
  frame_->content = new QWidget;
  frame_->scroll->setWidget(frame_->content);
  frame_->layout->addWidget(frame_->scroll);
  for (TControlScrollBar* bar : {&horz_, &vert_})
    QObject::connect(frame_->bar(bar->horizontal_), &QScrollBar::valueChanged,
                     [bar](int value) { bar->position_ = value; });
  window->onCloseBox = [this] { closeBox(); };
  window->onActivate = [this] {
    if (OnActivate) guarded([this] { OnActivate(this); });
  };
  window->onKeyPress = [this](char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  };
  window->onDialogKey = [this](const QKeyEvent& event) {
    if (event.isAutoRepeat()) return false;
    if (isEnterKey(event)) return dialogKey(true);
    return event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier && dialogKey(false);
  };
  window->onFramed = [this] { return keepPlace(); };
  window->onUserResize = [this] {
    // A window a person cannot resize keeps its size: a size reported for it
    // is the window manager's late answer to an earlier request.
    if (!userSizeable()) return;
    width_ = frame_->window->width();
    height_ = frame_->window->height();
    clientWidth_ = wantedWidth_ = frame_->scroll->width();
    clientHeight_ = wantedHeight_ = frame_->scroll->height();
    alignControls();
  };
  attachWidget(window);
  setBorderIcons(borderIcons_);
  setClientSize(defaultClientWidth, defaultClientHeight);
}

TForm::~TForm() {
  if (frame_->loop) frame_->loop->quit();
  if (menu_) menu_->Items()->attachBar(nullptr, nullptr);
  frame_->window->onCloseBox = nullptr;
  frame_->window->onUserResize = nullptr;
  frame_->window->onActivate = nullptr;
  frame_->window->onKeyPress = nullptr;
  frame_->window->onDialogKey = nullptr;
  frame_->window->onFramed = nullptr;
  destroyWidget();
  delete frame_;
  if (Application) Application->unregisterForm(this);
}

QWidget* TForm::container() const { return frame_->content; }

void TForm::setVisible(bool v) {
  bool was = visible_;
  visible_ = v;
  if (v && !was) showValues();
  if (v && AutoSize) fitToControls();
  if (v) {
    if (!was) {
      keepAboveMainWindow();
      placeOnScreen();
    }
    // A window a command shows or draws into comes up restored and in front.
    awaitWithdrawn(frame_->window);
    if (frame_->window->isMinimized())
      frame_->window->showNormal();
    else
      frame_->window->show();
    if (was) frame_->window->raise();  // showing a shown window brings it forward
    if (!was && Application && Application->MainForm() != this) frame_->window->awaitFrame();
    // A shown form takes the keyboard: Escape reaches the question just asked.
    frame_->window->activateWindow();
    if (!was) {
      focusActiveControl();
      // A dialog comes up with its focus drawn where it is, and no mark
      // left where an earlier showing had it.
      if (modal_) frame_->window->setAttribute(Qt::WA_KeyboardFocusChange, true);
      frame_->window->update();
    }
  } else {
    const bool hadKeyboard = frame_->window->isActiveWindow();
    if (was) frame_->activeControl = frame_->window->focusWidget();
    awaitManaged(frame_->window);
    frame_->window->hide();
    if (frame_->loop) frame_->loop->quit();
    // The keyboard goes back to the main window, as when a dialog is answered.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (hadKeyboard && main && main != this && main->Visible()) main->frame_->window->activateWindow();
  }
  if (v && !was && OnShow) OnShow(this);
  if (!v && was && OnHide) OnHide(this);
}

// Every window but the main one is a dialog that stays above the main window.
void TForm::keepAboveMainWindow() {
  TForm* main = Application ? Application->MainForm() : nullptr;
  const bool owned = main && main != this;
  if (owned != owned_) {
    owned_ = owned;
    setBorderIcons(borderIcons_);
  }
  if (owned) Application->keepAboveMainWindow(frame_->window);
}

// The control that last had the focus gets it back, unless it was hidden or
// disabled since, or typing would be lost there: a button (most often the OK
// or Cancel that closed the form) or an edit made read-only. Then the first
// control in tab order that takes text gets it; in a form without one, the
// control that had it or else the first that takes the focus. An edit's or
// combo box's text is selected, so that typing replaces it.
void TForm::focusActiveControl() {
  QWidget* window = frame_->window;
  QWidget* remembered = frame_->activeControl;
  if (remembered && (remembered == window || remembered == frame_->scroll ||
                     !remembered->isVisibleTo(window) || !remembered->isEnabled()))
    remembered = nullptr;
  const bool losesTyping = remembered && !takesText(remembered) &&
                           (qobject_cast<QAbstractButton*>(remembered) || typedLine(remembered) ||
                            qobject_cast<QPlainTextEdit*>(remembered));
  QWidget* target = remembered && !losesTyping ? remembered : firstInTabOrder(*this, takesText);
  if (!target) target = remembered ? remembered : firstInTabOrder(*this, takesFocus);
  if (!target) return;
  target->setFocus(Qt::ActiveWindowFocusReason);
  if (QLineEdit* line = typedLine(target)) line->selectAll();
}

void TForm::forgetFocus() { frame_->activeControl = nullptr; }

QWidget* TForm::focusedWidget() const {
  return visible_ ? frame_->window->focusWidget() : frame_->activeControl.data();
}

void TForm::focusAgain(QWidget* widget) {
  if (!visible_ || !widget) {
    frame_->activeControl = widget;
    return;
  }
  if (frame_->window->isAncestorOf(widget) && widget->isVisibleTo(frame_->window) && widget->isEnabled())
    widget->setFocus(Qt::OtherFocusReason);
}

void TForm::holdFocusFrom(const TControl* control) {
  QWidget* window = frame_->window;
  QWidget* focus = window->focusWidget();
  QWidget* own = control->widget();
  if (own && focus && focus != window && (focus == own || own->isAncestorOf(focus)))
    window->setFocus(Qt::OtherFocusReason);
}

void TForm::focusNextStep(const TControl* pressed) {
  QWidget* window = frame_->window;
  if (!visible_ || window->focusWidget() != window) return;
  const TControl* next = pressable(pressed) ? pressed : markedButton(true);
  if (next && !pressable(next)) next = nullptr;
  QWidget* target = next ? next->widget() : firstInTabOrder(*this, takesText);
  if (!target) return;
  target->setFocus(Qt::OtherFocusReason);
  if (QLineEdit* line = typedLine(target)) line->selectAll();
}

void TForm::setBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  frame_->window->move(left, top);
  wantedWidth_ = std::max(0, width);
  wantedHeight_ = std::max(0, height - frame_->menuHeight());
  applyClientSize();
}

void TForm::placeBeside(const TForm& other) {
  QWidget* own = frame_->window;
  QWidget* subject = other.frame_->window;
  const QRect beside = subject->frameGeometry();
  // A window not shown yet has no frame: it will get one like the other's.
  const int ownFrame = own->frameGeometry().width() - own->width();
  const int outerWidth = own->width() + (ownFrame > 0 ? ownFrame : beside.width() - subject->width());
  int left = beside.left() - outerWidth;
  const QScreen* screen = subject->screen();
  if (screen && left < screen->availableGeometry().left()) left = beside.right() + 1;
  left_ = left;
  own->move(left_, top_);
  placedBeside_ = true;
}

// Where the window's frame stands; for one not framed yet, or on its way to
// its place (the window manager may report it elsewhere meanwhile), where
// it is to stand.
QRect TForm::outerPlace() const {
  const FormWindow* own = frame_->window;
  if ((own->framed() && !own->awaitingFrame() && encloses(own)) || borderStyle_ == bsNone)
    return own->frameGeometry();
  return {QPoint(left_, top_), own->size() + QSize(frameWidth_, frameHeight_)};
}

bool TForm::findingItsPlace() const { return frame_->window->awaitingFrame(); }

// Once framed, the window stands where it was placed, its frame as it is:
// true when it stood there already.
bool TForm::keepPlace() {
  QWidget* own = frame_->window;
  const QSize extra = own->frameGeometry().size() - own->geometry().size();
  if (encloses(own) && roomWidth_ > 0 && roomHeight_ > 0 && extra != QSize(frameWidth_, frameHeight_)) {
    roomWidth_ -= extra.width() - frameWidth_;
    roomHeight_ -= extra.height() - frameHeight_;
    applyClientSize();
  }
  rememberFrame(frame_->window);
  bool stood = true;
  if (!userSizeable() && own->size() != windowSize()) {
    applyClientSize();
    stood = false;
  }
  if (own->frameGeometry().topLeft() != QPoint(left_, top_)) {
    moveFrameTo(QPoint(left_, top_));
    stood = false;
  }
  return stood;
}

// Whether w's frame, as reported, lies round w. While the window manager
// puts a frame round a window, the frame may be reported with the old
// frame's corner and the new window's size, or the reverse: no frame.
bool TForm::encloses(const QWidget* w) { return w->frameGeometry().contains(w->geometry()); }

// What the window manager's frame adds round the window, as it does round w;
// a frame reported midway is not taken.
void TForm::rememberFrame(const QWidget* w) {
  if (!encloses(w)) return;
  frameLeft_ = w->geometry().left() - w->frameGeometry().left();
  frameTop_ = w->geometry().top() - w->frameGeometry().top();
  frameWidth_ = w->frameGeometry().width() - w->width();
  frameHeight_ = w->frameGeometry().height() - w->height();
}

// Puts the window's frame at the corner. Until the window manager has
// framed the window, the window itself goes where that frame will leave it:
// moves and resizes then keep it there, whatever the window manager does
// with a frame's corner asked for.
void TForm::moveFrameTo(QPoint corner) {
  left_ = corner.x();
  top_ = corner.y();
  FormWindow* own = frame_->window;
  own->winId();  // a window of its own now, so that a move places the window itself
  own->move(own->framed() ? corner : corner + QPoint(frameLeft_, frameTop_));
}

QRect TForm::menuBarArea() const {
  const QRect outer = frame_->window->frameGeometry();
  if (!frame_->menuBar) return {outer.topLeft(), QSize(outer.width(), 0)};
  const int bottom = frame_->menuBar->mapToGlobal(QPoint(0, frame_->menuBar->height())).y();
  return QRect(outer.topLeft(), QPoint(outer.right(), bottom - 1));
}

// The screen's free area, what must stay clear (the main window's menu bar)
// and the frames of the other windows shown.
bool TForm::surroundings(QRect& area, std::vector<QRect>& keepClear, std::vector<QRect>& others) const {
  TForm* main = Application ? Application->MainForm() : nullptr;
  const QScreen* screen = (main ? main->frame_->window : frame_->window)->screen();
  // Without a display (the headless runs) there is no desktop to place on.
  if (!screen || !main || main == this || QGuiApplication::platformName() == "offscreen") return false;
  area = screen->availableGeometry();
  // A few pixels apart: a frame not drawn yet may come out a little larger.
  const QMargins apart(4, 4, 4, 4);
  if (main->Visible()) keepClear.push_back(main->menuBarArea() + apart);
  for (TForm* form : Application->forms())
    if (form != this && form != main && form->Visible() && !form->frame_->window->isMinimized())
      others.push_back(form->outerPlace() + apart);
  return true;
}

// A shown window that has grown over the menu bar, another window or the
// screen's edge is placed again.
void TForm::keepClearOfOthers() {
  QRect area;
  std::vector<QRect> keepClear, others;
  if (placing_ || !frame_->window->isVisible() || !surroundings(area, keepClear, others)) return;
  const QRect own = outerPlace();
  auto meets = [&own](const QRect& r) { return r.intersects(own); };
  if (!area.contains(own) || std::any_of(keepClear.begin(), keepClear.end(), meets) ||
      std::any_of(others.begin(), others.end(), meets))
    placeOnScreen();
}

void TForm::placeOnScreen() { placeAmongOthers(true); }

void TForm::placeAmongOthers(bool makeRoom) {
  TForm* main = Application ? Application->MainForm() : nullptr;
  QWidget* own = frame_->window;
  if (main == this) {
    if (!left_ && !top_ && own->screen()) own->move(own->screen()->availableGeometry().topLeft());
    return;
  }
  if (placedBeside_) {
    placedBeside_ = false;
    return;
  }
  QRect area;
  std::vector<QRect> keepClear, others;
  if (!surroundings(area, keepClear, others)) return;
  placing_ = true;
  // A window never framed yet will get a frame like the main window's.
  if (frame_->window->framed())
    rememberFrame(frame_->window);
  else if (!frameWidth_ && !frameHeight_ && borderStyle_ != bsNone)
    rememberFrame(main->frame_->window);
  const QSize frameExtra(frameWidth_, frameHeight_);
  // The size is settled before the window is resized: a shown window asked
  // for one size and then another may be left at the first by the window
  // manager.
  roomWidth_ = area.width() - frameExtra.width();
  roomHeight_ = area.height() - frameExtra.height();
  std::optional<QPoint> place = freePlace(windowSize() + frameExtra, area, keepClear, others);
  if (!place && !keepClear.empty()) {
    // No room beside the menu bar: below it, as tall as the rest of the screen.
    const int below = keepClear.front().bottom() + 1;
    roomHeight_ = area.bottom() + 1 - below - frameExtra.height();
    place = freePlace(windowSize() + frameExtra, area, keepClear, others);
  }
  applyClientSize();
  moveFrameTo(place ? *place : area.topLeft());
  placing_ = false;
  // Where there was no free place, the windows this one covers move aside
  // to one of theirs if they can.
  if (!makeRoom) return;
  const QRect mine = outerPlace();
  for (TForm* form : Application->forms())
    if (form != this && form != main && form->Visible() && form->outerPlace().intersects(mine))
      form->placeAmongOthers(false);
}

int TForm::captionWidth() const {
  // Title bars set their text in a bold face of about the application's
  // size; the icon and three buttons take some 100 pixels beside it.
  QFont title = QApplication::font();
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(QString::fromStdString(Caption())) + 100;
}

void TForm::setClientWidth(int w) { setClientSize(w, wantedHeight_); }
void TForm::setClientHeight(int h) { setClientSize(wantedWidth_, h); }

void TForm::setClientSize(int w, int h) {
  wantedWidth_ = std::max(0, w);
  wantedHeight_ = std::max(0, h);
  applyClientSize();
}

void TForm::setClientCap(int width, int height) {
  capWidth_ = std::max(0, width);
  capHeight_ = std::max(0, height);
  applyClientSize();
}

void TForm::applyClientSize() {
  clientWidth_ = capWidth_ > 0 ? std::min(wantedWidth_, capWidth_) : wantedWidth_;
  clientHeight_ = capHeight_ > 0 ? std::min(wantedHeight_, capHeight_) : wantedHeight_;
  width_ = clientWidth_;
  height_ = clientHeight_ + frame_->menuHeight();
  QWidget* w = frame_->window;
  const QSize before = w->size();
  if (userSizeable()) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(windowSize());
  } else {
    w->setFixedSize(windowSize());
  }
  if (w->size() != before) keepClearOfOthers();
  alignControls();
}

// The size the form asks for, within the room the screen leaves it; a
// window with a menu bar is never narrower than its menu bar lets it be.
// Where the room cuts the form, the scroll bar that this calls for comes
// beside the controls, not over them.
QSize TForm::windowSize() const {
  QSize size(width_, height_);
  if (roomWidth_ > 0 && roomHeight_ > 0) {
    const QSize room(roomWidth_, roomHeight_);
    size = size.boundedTo(room);
    const QSize content = frame_->content->minimumSize();
    const int bar = frame_->scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frame_->scroll);
    const bool down = vert_.Visible && size.height() < height_ && content.height() > size.height() - frame_->menuHeight();
    const bool across = horz_.Visible && size.width() < width_ && content.width() > size.width();
    size = (size + QSize(down ? bar : 0, across ? bar : 0)).boundedTo(room);
  }
  if (frame_->menuBar) size = size.expandedTo(frame_->layout->minimumSize());
  return size;
}

void TForm::alignControls() {
  for (TControl* c : children_)
    if (c->Align() == alClient) c->setBounds(0, 0, clientWidth_, clientHeight_);
}

void TForm::fitToControls() {
  // The margins are the design's, whatever is shown: a dialog showing only
  // its lower groups does not get their height again as empty room.
  int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
  for (TControl* c : children_) {
    left = std::min(left, c->Left());
    top = std::min(top, c->Top());
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  if (right > 0 && bottom > 0) setClientSize(right + std::max(0, left), bottom + std::max(0, top));
}

void TForm::scrollRangesChanged() {
  int w = horz_.range_, h = vert_.range_;
  // Hidden controls take no room: a dialog that shows some of its groups
  // scrolls only when those do not fit.
  for (TControl* c : children_) {
    if (!c->Visible()) continue;
    w = std::max(w, c->Left() + c->Width());
    h = std::max(h, c->Top() + c->Height());
  }
  frame_->content->setMinimumSize(w, h);
  frame_->scroll->setHorizontalScrollBarPolicy(horz_.Visible ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
  frame_->scroll->setVerticalScrollBarPolicy(vert_.Visible ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
}

void TForm::setBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  const Qt::WindowType kind = owned_ ? Qt::Dialog : Qt::Window;
  Qt::WindowFlags f = kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons & biMinimize) f |= Qt::WindowMinimizeButtonHint;
  if ((icons & biMaximize) && borderStyle_ == bsSizeable) f |= Qt::WindowMaximizeButtonHint;
  if (icons & biHelp) f |= Qt::WindowContextHelpButtonHint;
  if (borderStyle_ == bsNone) f = kind | Qt::FramelessWindowHint;
  if (borderStyle_ == bsToolWindow) f |= Qt::Tool;
  if (formStyle_ == fsStayOnTop || onTopWhileModal_) f |= Qt::WindowStaysOnTopHint;
  QWidget* w = frame_->window;
  bool shown = w->isVisible();
  awaitManaged(w);
  w->setWindowFlags(f);  // hides a shown window
  if (shown) {
    awaitWithdrawn(w);
    w->show();
  }
}

void TForm::setBorderStyle(TBorderStyle s) {
  borderStyle_ = s;
  setBorderIcons(borderIcons_);
  applyClientSize();
}

void TForm::setFormStyle(TFormStyle s) {
  formStyle_ = s;
  setBorderIcons(borderIcons_);
}

TModalResult TForm::ShowModal() {
  modal_ = true;
  modalResult_ = mrNone;
  closedByBox_ = false;
  // Also when the answer comes without a window.
  showValues();
  if (AutoSize) fitToControls();
  TModalResult result;
  try {
    ClockPause answering;
    result = Application ? Application->interaction()->showModal(this) : runModalLoop();
  } catch (...) {
    modal_ = false;
    throw;
  }
  modal_ = false;
  if (result == mrCancel && ClosingGoesOn && (closedByBox_ || !offersCancel())) result = mrOk;
  modalResult_ = result;
  if (visible_) setVisible(false);
  return result;
}

TModalResult TForm::runModalLoop() {
  QEventLoop loop;
  frame_->loop = &loop;
  // Above every window of the program, the topmost ones too.
  if (formStyle_ != fsStayOnTop) {
    onTopWhileModal_ = true;
    setBorderIcons(borderIcons_);
  }
  frame_->window->setWindowModality(Qt::ApplicationModal);
  setVisible(true);
  if (modalResult_ == mrNone && visible_) loop.exec(QEventLoop::DialogExec);
  frame_->loop = nullptr;
  if (visible_) setVisible(false);
  frame_->window->setWindowModality(Qt::NonModal);
  if (onTopWhileModal_) {
    onTopWhileModal_ = false;
    setBorderIcons(borderIcons_);
  }
  return modalResult_ != mrNone ? modalResult_ : mrCancel;
}

void TForm::setModalResult(TModalResult r) {
  modalResult_ = r;
  if (r != mrNone && frame_->loop) frame_->loop->quit();
}

void TForm::Close() {
  bool isMain = Application && Application->MainForm() == this;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose || (isMain && Application->commandRunning())) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
  if (action == caMinimize && !modal_)
    frame_->window->showMinimized();
  else
    setVisible(false);
  if (isMain) Application->Terminate();
}

// The window's close box: a person's Close, refused while a command runs
// unless this is the modal dialog that command is waiting on, a form made to
// answer then, or the main window (whose OnCloseQuery decides).
void TForm::closeBox() {
  if (!modal_ && !AnswersDuringCommands && Application && Application->commandRunning() &&
      Application->MainForm() != this)
    return;
  guarded([this] {
    Close();
    if (visible_) return;
    closedByBox_ = modal_;
    if (OnCloseBox) OnCloseBox(this);
  });
}

// Enter that no control took presses the Default button; Escape the Cancel
// button, or else on a modal form the close box, which cancels it.
bool TForm::dialogKey(bool enter) {
  if (TButton* button = markedButton(enter)) {
    guarded([button] { button->Click(); });
    return true;
  }
  if (enter || !modal_ || !(borderIcons_ & biSystemMenu)) return false;
  closeBox();
  return true;
}

bool TForm::offersCancel() const {
  for (TComponent* c : Components())
    if (auto* button = dynamic_cast<TButton*>(c);
        button && button->Visible() && (button->Cancel || button->ModalResult == mrCancel))
      return true;
  return false;
}

TButton* TForm::markedButton(bool isDefault) const {
  for (TComponent* c : Components()) {
    auto* button = dynamic_cast<TButton*>(c);
    if (button && (isDefault ? button->Default : button->Cancel) && button->Showing()) return button;
  }
  return nullptr;
}

void TForm::setMenu(TMainMenu* menu) {
  if (menu_ == menu) return;
  if (menu_) menu_->Items()->attachBar(nullptr, nullptr);
  delete frame_->menuBar;
  frame_->menuBar = nullptr;
  menu_ = menu;
  if (menu_) {
    frame_->menuBar = new QMenuBar(frame_->window);
    frame_->menuBar->setNativeMenuBar(false);
    // Tight items, so that a wide menu like the main window's fits its width.
    frame_->menuBar->setStyleSheet(
        "QMenuBar { font-size: 8pt; } QMenuBar::item { padding: 2px 3px; }");
    frame_->layout->setMenuBar(frame_->menuBar);
    menu_->Items()->attachBar(frame_->menuBar, this);
  } else {
    frame_->layout->setMenuBar(nullptr);
  }
  applyClientSize();
}

bool TForm::grabWindow(TBitmap* picture) const {
  const QImage shot = frame_->window->grab().toImage().convertToFormat(QImage::Format_BGR888);
  if (shot.isNull()) return false;
  picture->setSize(0, 0);
  picture->setPixelFormat(pf24bit);
  picture->setSize(shot.width(), shot.height());
  if (picture->allocationFailed()) return false;
  const size_t rowBytes = size_t(shot.width()) * 3;
  for (int r = 0; r < shot.height(); ++r)
    std::memcpy(picture->ScanLine(r), shot.constScanLine(r), rowBytes);
  picture->Modified();
  return true;
}
