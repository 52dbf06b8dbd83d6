/*
 * Builds a column layout of Qt radio buttons from a list of strings and keeps one index as the
 * selection. A change to the items calls rebuild(), which makes new buttons, places them and shows
 * the index. Clicks go through pickItem to setItemIndex, the one place that fires OnClick. The
 * buttons only mirror itemIndex_.
 */
#include "vcl/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "vcl/QtSupport.h"

struct TRadioGroup::Buttons {
  std::vector<QRadioButton*> list;
};

TRadioGroup::TRadioGroup(TWinControl* parent, const std::string& name)
    : TWinControl(parent, name), buttons_(new Buttons) {
  attachWidget(new QGroupBox(hostOf(parent)));
  setBounds(0, 0, 185, 105);
  items_.onChanged = [this] { rebuild(); };
}

// Frees just the list; the buttons are children of the group box, which deletes them with itself.
TRadioGroup::~TRadioGroup() { delete buttons_; }

void TRadioGroup::setItemIndex(int index) {
  // Out of range means no selection here, whereas pickItem ignores such an index.
  if (index < 0 || index >= items_.Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  showIndex();
  fireClick();
}

void TRadioGroup::pickItem(int index) {
  if (index >= 0 && index < items_.Count()) setItemIndex(index);
}

void TRadioGroup::setBounds(int left, int top, int width, int height) {
  // The base goes first, as the layout works from width_ and height_.
  TWinControl::setBounds(left, top, width, height);
  layoutButtons();
}

void TRadioGroup::rebuild() {
  for (QRadioButton* b : buttons_->list) delete b;
  buttons_->list.clear();
  // The selection is kept by position, not by text. One past the new end is cleared without
  // OnClick.
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  if (!widget_) return;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* button = new QRadioButton(qstr(items_[i]), widget_);
    button->setAutoExclusive(false);
    button->show();
    // Capturing i by value is enough, since a change of the items replaces the buttons.
    QObject::connect(button, &QRadioButton::clicked, [this, i] {
      guarded([this, i] { pickItem(i); });
      showIndex();  // a click on the checked one leaves it checked
    });
    buttons_->list.push_back(button);
  }
  layoutButtons();
  showIndex();
}

// Items fill the columns top to bottom, each column in turn, spread over the
// height below the caption.
void TRadioGroup::layoutButtons() {
  // Five items in 2 columns need 3 rows, so items 0-2 fill the first column and 3-4 the second. At
  // 185 by 105 a column is 84 wide and a row 28 high, which puts item 3 at (92, 16), 24 high.
  // Columns is a plain field: a new value shows at the next rebuild or setBounds.
  int n = int(buttons_->list.size());
  if (n == 0) return;
  int columns = std::max(1, Columns);
  int rows = (n + columns - 1) / columns;
  const int top = 16, margin = 8;
  int columnWidth = std::max(1, (width_ - 2 * margin) / columns);
  int rowHeight = std::max(1, (height_ - top - 4) / rows);
  for (int i = 0; i < n; ++i) {
    int column = i / rows, row = i % rows;
    buttons_->list[size_t(i)]->setGeometry(margin + column * columnWidth, top + row * rowHeight,
                                           columnWidth, std::min(rowHeight, 24));
  }
}

void TRadioGroup::showIndex() {
  for (size_t i = 0; i < buttons_->list.size(); ++i) {
    // The check marks are set without signals, as they only repeat the index.
    QSignalBlocker quiet(buttons_->list[i]);
    buttons_->list[i]->setChecked(int(i) == itemIndex_);
  }
}
