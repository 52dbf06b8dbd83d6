#include "vcl/MenuItem.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/QtSupport.h"

namespace {

// Captions are shown as written: "&" is a character, not a mnemonic.
QString menuText(const std::string& caption) {
  return qstr(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Counts the changes to any menu's tree: a menu's index of its items by name
// is good while the count stays what it was when the index was made.
uint64_t menuTreeChanges = 0;

}  // namespace

TMenuItem::TMenuItem(TComponent* owner, const std::string& name, const std::string& caption)
    : TComponent(owner, name), caption_(caption) {}

TMenuItem::~TMenuItem() {
  ++menuTreeChanges;
  if (parent_) {
    auto& siblings = parent_->items_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TMenuItem* child : items_) child->parent_ = nullptr;
  // A submenu's action belongs to its menu.
  if (menu_)
    delete menu_;
  else
    delete action_;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  ++menuTreeChanges;
  if (item->parent_) {
    auto& old = item->parent_->items_;
    old.erase(std::remove(old.begin(), old.end(), item), old.end());
  }
  item->parent_ = this;
  items_.insert(items_.begin() + std::clamp(index, 0, Count()), item);
  if (bar_ || menu_) {
    realize();
  } else if (action_) {
    // A command that now holds items becomes a submenu.
    delete action_;
    action_ = nullptr;
    realize();
    if (parent_) parent_->rebuildChildren();
  }
}

void TMenuItem::setCaption(const std::string& c) {
  caption_ = c;
  applyState();
}

void TMenuItem::setEnabled(bool v) {
  enabled_ = v;
  applyState();
  if (v)
    for (TMenuItem* p = parent_; p; p = p->parent_)
      if (!p->enabled_) p->setEnabled(true);
}

void TMenuItem::setVisible(bool v) {
  visible_ = v;
  applyState();
}

void TMenuItem::setChecked(bool v) {
  checked_ = v;
  applyState();
}

bool TMenuItem::Click() {
  if (isSeparator()) return false;
  for (const TMenuItem* i = this; i; i = i->parent_)
    if (!i->enabled_ || !i->visible_) return false;
  auto run = [this] {
    if (OnClick) OnClick(this);
  };
  if (!Application) {
    run();
    return true;
  }
  // An item made to answer while a command runs is no command of its own:
  // its handler sees whether one runs.
  if (AnswersDuringCommands) {
    run();
    return true;
  }
  if (Application->commandRunning()) {
    // Only the menu of the modal window the running command waits on answers.
    if (!onModalForm()) return false;
    run();
    return true;
  }
  return Application->runCommand(run);
}

bool TMenuItem::onModalForm() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->form_ && root->form_->isModal();
}

// A person opens the submenu.
void TMenuItem::opened() {
  if (!OnClick) return;
  auto run = [this] { OnClick(this); };
  if (!Application)
    guarded(run);
  else if (!Application->commandRunning())
    Application->runCommand(run);
  else if (onModalForm())
    guarded(run);
}

void TMenuItem::realize() {
  if (parent_ || !bar_) {
    if (isSubmenu() && !menu_) {
      menu_ = new QMenu;
      action_ = menu_->menuAction();
      QObject::connect(menu_, &QMenu::aboutToShow, [this] { opened(); });
    } else if (!isSubmenu() && !action_) {
      action_ = new QAction;
      QObject::connect(action_, &QAction::triggered, [this] {
        guarded([this] { Click(); });
        applyState();  // Qt toggled a checkable action on its own
      });
    }
  }
  for (TMenuItem* child : items_) child->realize();
  rebuildChildren();
  applyState();
}

void TMenuItem::attachBar(QWidget* bar, TForm* form) {
  bar_ = bar;
  form_ = bar ? form : nullptr;
  if (bar_) realize();
}

void TMenuItem::rebuildChildren() {
  QWidget* host = bar_ ? bar_ : static_cast<QWidget*>(menu_);
  if (!host) return;
  for (QAction* a : host->actions()) host->removeAction(a);
  for (TMenuItem* child : items_)
    if (child->action_) host->addAction(child->action_);
}

void TMenuItem::applyState() {
  if (!action_) return;
  // A separator has no text: the style would draw it beside the line.
  action_->setText(isSeparator() ? QString() : menuText(caption_));
  action_->setSeparator(isSeparator());
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
}

TMainMenu::TMainMenu(TComponent* owner, const std::string& name)
    : TComponent(owner, name), root_(nullptr, "", "") {}

TMainMenu::~TMainMenu() {
  if (auto* form = dynamic_cast<TForm*>(Owner()); form && form->Menu() == this)
    form->setMenu(nullptr);
}

// Every command a person runs looks up menu items by name: the lookup goes
// through an index, made again after the tree changed or when it does not
// hold the name (an item renamed).
TMenuItem* TMainMenu::findItem(const std::string& name) {
  if (name.empty()) return nullptr;
  if (indexedAt_ == menuTreeChanges) {
    const auto found = index_.find(name);
    if (found != index_.end() && found->second->Name() == name) return found->second;
  }
  index_.clear();
  // Depth first, each item before its own items: the first of a name is found.
  std::function<void(TMenuItem*)> add = [&](TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i) {
      index_.emplace(item->Items(i)->Name(), item->Items(i));
      add(item->Items(i));
    }
  };
  add(&root_);
  indexedAt_ = menuTreeChanges;
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : found->second;
}

void addMenuTable(TMainMenu* menu, std::initializer_list<MenuTableRow> rows) {
  for (const MenuTableRow& row : rows) {
    *row.item = new TMenuItem(menu, row.name, row.caption);
    (row.parent ? *row.parent : menu->Items())->Add(*row.item);
    // Items start enabled; enabling one again would also enable the submenus above it.
    if (!row.enabled) (*row.item)->setEnabled(false);
  }
}
