#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "vcl/Component.h"

class QAction;
class QMenu;
class QWidget;
class TForm;
class TMainMenu;

// One menu entry, a command or a submenu holding others. A submenu's OnClick
// runs when it opens. Enabling an item also enables the submenus above it, so
// an enabled command is always reachable; disabling leaves them as they are.
class TMenuItem : public TComponent {
 public:
  TMenuItem(TComponent* owner, const std::string& name, const std::string& caption);
  ~TMenuItem() override;

  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int i) const { return items_[size_t(i)]; }
  TMenuItem* Parent() const { return parent_; }
  bool isSubmenu() const { return !items_.empty() || submenu_; }
  void setSubmenu(bool v) { submenu_ = v; }  // a submenu with no items yet

  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& c);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool Visible() const { return visible_; }
  void setVisible(bool v);
  bool Checked() const { return checked_; }
  void setChecked(bool v);
  bool isSeparator() const { return caption_ == "-"; }

  // A person chooses the item. Refused (returns false) when the item or a
  // submenu above it is disabled or hidden, or while another command runs.
  bool Click();

  TNotifyEvent OnClick;
  // An item a person may choose while a command runs (File | Exit): no
  // command of its own, its OnClick runs at once, then inside that command's
  // message pump.
  bool AnswersDuringCommands = false;

  QAction* action() const { return action_; }
  QMenu* menu() const { return menu_; }
  void realize();  // builds the Qt objects for this item and its children
  // The root item of a form's menu shows its children in the form's menu bar
  // (null detaches).
  void attachBar(QWidget* bar, TForm* form);

 private:
  void applyState();
  void rebuildChildren();
  bool onModalForm() const;
  void opened();
  QWidget* bar_ = nullptr;
  TForm* form_ = nullptr;  // of the root: the form whose menu bar shows it
  std::string caption_;
  bool enabled_ = true, visible_ = true, checked_ = false, submenu_ = false;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  QAction* action_ = nullptr;
  QMenu* menu_ = nullptr;
};

// A form's menu bar; Items() is the invisible root whose children are the headers.
class TMainMenu : public TComponent {
 public:
  TMainMenu(TComponent* owner, const std::string& name);
  ~TMainMenu() override;
  TMenuItem* Items() { return &root_; }
  // The item of this menu with that name, or null.
  TMenuItem* findItem(const std::string& name);

 private:
  TMenuItem root_;
  std::unordered_map<std::string, TMenuItem*> index_;
  uint64_t indexedAt_ = ~uint64_t(0);
};

// One row of a form's menu table: the member that keeps the item, its name
// and caption, the member of the item it goes under (null: a header of the
// bar) and whether it starts enabled.
struct MenuTableRow {
  MenuTableRow(TMenuItem** item, const char* name, const char* caption, TMenuItem** parent,
               bool enabled = true)
      : item(item), name(name), caption(caption), parent(parent), enabled(enabled) {}
  TMenuItem** item;
  const char* name;
  const char* caption;
  TMenuItem** parent;
  bool enabled;
};
// Makes the rows' items in the menu, in order; each parent comes before its items.
void addMenuTable(TMainMenu* menu, std::initializer_list<MenuTableRow> rows);
