/*
 * Keeps items, selection flags and current index in the control and mirrors them in a Qt list.
 * Changes from code alter this state first, then rebuild copies it to the widget with signals
 * blocked. A person's selection travels the other way, from the widget into the flags and index,
 * and a click on an item fires the click handler.
 */
#include "vcl/ListBox.h"

#include <QListWidget>
#include <algorithm>

#include "vcl/QtSupport.h"

namespace {

QListWidget* listOf(QWidget* widget) { return static_cast<QListWidget*>(widget); }

}  // namespace

TListBox::TListBox(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* list = new QListWidget(hostOf(parent));
  attachWidget(list);
  setBounds(0, 0, 121, 97);
  items_.onChanged = [this] { rebuild(); };
  // Code changes the list with its signals blocked: these are a person's.
  QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
    QListWidget* l = listOf(widget_);
    // Stops at the shorter of the two, so neither is read past its end.
    for (int i = 0; i < l->count() && size_t(i) < selected_.size(); ++i)
      selected_[size_t(i)] = l->item(i)->isSelected();
    itemIndex_ = l->currentRow();
  });
  QObject::connect(list, &QListWidget::itemClicked, [this] { guarded([this] { fireClick(); }); });
}

void TListBox::setItemIndex(int index) {
  itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1;
  // With multiple selection the index moves alone and the flags stay.
  if (!multiSelect_) {
    std::fill(selected_.begin(), selected_.end(), false);
    if (itemIndex_ >= 0) selected_[size_t(itemIndex_)] = true;
  }
  rebuild();
}

void TListBox::setMultiSelect(bool v) {
  multiSelect_ = v;
  if (auto* list = listOf(widget_))
    list->setSelectionMode(v ? QAbstractItemView::ExtendedSelection
                             : QAbstractItemView::SingleSelection);
  // Back to single selection, only the current item stays selected: with 1 and 3 picked and index
  // 3, item 1 is dropped.
  if (!v) setItemIndex(itemIndex_);
}

bool TListBox::Selected(int index) const {
  return index >= 0 && size_t(index) < selected_.size() && selected_[size_t(index)];
}

void TListBox::setSelected(int index, bool v) {
  if (index < 0 || index >= items_.Count()) return;
  if (!multiSelect_) {
    // Deselecting the current item leaves no index (-1); deselecting another keeps the current
    // one.
    setItemIndex(v ? index : (index == itemIndex_ ? -1 : itemIndex_));
    return;
  }
  selected_[size_t(index)] = v;
  rebuild();
}

// -1 when only one item can be selected, as callers of a single-select list expect.
int TListBox::SelCount() const {
  if (!multiSelect_) return -1;
  return int(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::pickItem(int index) {
  if (index < 0 || index >= items_.Count()) return;
  itemIndex_ = index;
  std::fill(selected_.begin(), selected_.end(), false);
  selected_[size_t(index)] = true;
  rebuild();
  fireClick();
}

void TListBox::rebuild() {
  selected_.resize(size_t(items_.Count()), false);
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  QListWidget* list = listOf(widget_);
  if (!list) return;
  // Otherwise the widget's selection signal would overwrite selected_ halfway through the copying.
  QSignalBlocker quiet(list);
  if (list->count() != items_.Count()) {
    list->clear();
    for (const std::string& item : items_.lines()) list->addItem(qstr(item));
  } else {
    for (int i = 0; i < items_.Count(); ++i) list->item(i)->setText(qstr(items_[i]));
  }
  for (int i = 0; i < items_.Count(); ++i) list->item(i)->setSelected(selected_[size_t(i)]);
  // NoUpdate moves the current row without disturbing the selection just set.
  list->setCurrentRow(itemIndex_, QItemSelectionModel::NoUpdate);
}
