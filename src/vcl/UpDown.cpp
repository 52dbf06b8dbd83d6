/*
 * Builds two stacked arrow buttons that step a bounded number, which an associated edit can show.
 * A click first takes over an integer typed in the edit, then steps from it; the setters for
 * limits, position and edit end in apply(), which overwrites the edit's text.
 */
#include "vcl/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "vcl/Edit.h"
#include "vcl/QtSupport.h"

namespace {

// The whole text as a decimal integer, blanks around allowed.
bool parseInt(const std::string& text, int& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(start, &end, 10);
  // Empty or blank text leaves end at start; the INT32 test matters where long has 64 bits. "12 "
  // passes, "12a" does not.
  if (end == start || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  value = int(v);
  return true;
}

}  // namespace

TUpDown::TUpDown(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* box = new QWidget(hostOf(parent));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (TUDBtnType type : {btNext, btPrev}) {
    auto* arrow = new QToolButton(box);
    arrow->setArrowType(type == btNext ? Qt::UpArrow : Qt::DownArrow);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked,
                     [this, type] { guarded([this, type] { clickButton(type); }); });
  }
  attachWidget(box);
  setBounds(0, 0, 17, 21);
}

int TUpDown::clamp(int v) const {
  // std::clamp needs its lower bound first, and Min may exceed Max.
  return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void TUpDown::setMin(int v) {
  min_ = v;
  setPosition(position_);
}

void TUpDown::setMax(int v) {
  max_ = v;
  setPosition(position_);
}

void TUpDown::setPosition(int v) {
  position_ = clamp(v);
  apply();
}

void TUpDown::setAssociate(TEdit* edit) {
  associate_ = edit;
  if (edit) setBounds(edit->Left() + edit->Width(), edit->Top(), width_, edit->Height());
  apply();
}

// The up arrow moves from Min towards Max, whichever way round they are.
void TUpDown::clickButton(TUDBtnType button) {
  int typed;
  if (associate_ && parseInt(associate_->Text(), typed)) position_ = clamp(typed);
  // With Min 10, Max 0 and Increment 1, the up arrow gives 1 * 1 * -1, so 5 becomes 4; at 0 it
  // stays there, and OnClickButton still runs.
  int step = Increment * (button == btNext ? 1 : -1) * (min_ > max_ ? -1 : 1);
  setPosition(position_ + step);
  if (OnClickButton) OnClickButton(this, button);
}

void TUpDown::apply() {
  if (associate_) associate_->setText(std::to_string(position_));
}
