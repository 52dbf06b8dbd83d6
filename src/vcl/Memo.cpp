#include "vcl/Memo.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "vcl/QtSupport.h"

// What the widget shows of Lines: the first `shown` lines, unless the whole
// text must be laid anew. The widget catches up at most every `interval` ms:
// a command that logs a line per pump pass would otherwise spend its time
// laying out and painting the memo.
struct TMemo::Sync {
  static constexpr int interval = 40;
  int shown = 0;
  bool rebuild = false;
  bool scheduled = false;
  QElapsedTimer sinceFlush;
};

namespace {

QPlainTextEdit* editOf(QWidget* widget) { return static_cast<QPlainTextEdit*>(widget); }

}  // namespace

TMemo::TMemo(TWinControl* parent, const std::string& name)
    : TControl(parent, name), Lines(new TStrings), sync_(new Sync) {
  auto* edit = new QPlainTextEdit(hostOf(parent));
  edit->setUndoRedoEnabled(false);
  // Tab moves on to the next control, as from any other box; Enter still
  // starts a new line.
  edit->setTabChangesFocus(true);
  attachWidget(edit);
  setBounds(0, 0, 185, 89);
  setScrollBars(scrollBars_);
  // Appended lines wait for the next pass of the event loop and go in together.
  auto schedule = [this] {
    if (sync_->scheduled || !widget_) return;
    sync_->scheduled = true;
    QMetaObject::invokeMethod(
        widget_, [this] { flushToWidget(); }, Qt::QueuedConnection);
  };
  Lines->onAppended = [schedule](const std::string&) { schedule(); };
  Lines->onChanged = [this, schedule] {
    sync_->rebuild = true;
    schedule();
  };
  // A person's typing (the widget's signals are blocked while we write to it).
  QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
    auto changed = std::exchange(Lines->onChanged, nullptr);
    auto appended = std::exchange(Lines->onAppended, nullptr);
    Lines->Clear();
    for (QTextBlock b = editOf(widget_)->document()->begin(); b.isValid(); b = b.next())
      Lines->Add(stdstr(b.text()));
    Lines->onChanged = std::move(changed);
    Lines->onAppended = std::move(appended);
    sync_->shown = Lines->Count();
    sync_->rebuild = false;
  });
}

TMemo::~TMemo() {
  delete Lines;
  delete sync_;
}

void TMemo::setReadOnly(bool v) {
  readOnly_ = v;
  if (auto* edit = editOf(widget_)) edit->setReadOnly(v);
}

void TMemo::setScrollBars(TScrollStyle s) {
  scrollBars_ = s;
  auto* edit = editOf(widget_);
  if (!edit) return;
  bool vertical = s == ssVertical || s == ssBoth;
  bool horizontal = s == ssHorizontal || s == ssBoth;
  edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  edit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TMemo::flushToWidget() {
  sync_->scheduled = false;
  auto* edit = editOf(widget_);
  if (!edit) return;
  const auto& lines = Lines->lines();
  int count = Lines->Count();
  if (!sync_->rebuild && sync_->shown == count) return;
  QSignalBlocker quiet(edit);
  if (sync_->rebuild) {
    QStringList all;
    all.reserve(count);
    for (const std::string& line : lines) all << qstr(line);
    edit->setPlainText(all.join('\n'));
    sync_->rebuild = false;
  } else {
    QString more;
    for (int i = sync_->shown; i < count; ++i) {
      if (i > 0) more += '\n';
      more += qstr(lines[size_t(i)]);
    }
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(more);
  }
  sync_->shown = count;
  sync_->sinceFlush.start();
  QScrollBar* bar = edit->verticalScrollBar();
  bar->setValue(bar->maximum());
}
