// Keys in every dialog the commands of the menu show modally, and in every
// other window with a button shown modally on its own: each in its real
// modal loop, the keys sent through its window as the platform sends a
// person's. Tab to a button and Enter does what a click on it does; Escape
// does what a click on the Cancel button does, or else what the close box
// does where it cancels the form; Enter in any other control does what a
// click on the default button does. After a click that disables or hides
// its button, Enter presses the default button, or nothing: never the next
// button in tab order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QtTest/qtest_gui.h>  // the key helpers, whatever Qt modules the build defines
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommandSights.h"
#include "app/ExitForm.h"
#include "platform/SystemHooks.h"
#include "support/Keyboard.h"

namespace {

// What a form did with a person's input: the buttons pressed, and the
// result the modal loop ended with.
struct Outcome {
  std::vector<std::string> pressed;
  TModalResult result;
  bool operator==(const Outcome&) const = default;
};

constexpr TModalResult stayedOpen = 100;  // still open after the input

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << "pressed {";
  for (const std::string& name : o.pressed) os << " " << name;
  os << " }, ";
  return o.result == stayedOpen ? os << "stayed open" : os << "result " << o.result;
}

void key(TForm* form, Qt::Key k) { QTest::keyClick(form->widget()->windowHandle(), k); }

bool holdsFocus(TForm* form, const QWidget* target) {
  const QWidget* focus = form->widget()->focusWidget();
  return focus && (focus == target || target->isAncestorOf(focus));
}

// Tab until the control has the focus, at most once round the form.
bool tabTo(TForm* form, const TControl* control) {
  const int stops = int(form->widget()->findChildren<QWidget*>().size()) + 1;
  for (int i = 0; i < stops && !holdsFocus(form, control->widget()); ++i) key(form, Qt::Key_Tab);
  return holdsFocus(form, control->widget());
}

// Shown and enabled on its form, which may not be on screen yet.
bool pressable(const TControl* c) {
  for (const TControl* up = c; up != c->ParentForm(); up = up->Parent())
    if (!up->Visible() || !up->Enabled()) return false;
  return c->ParentForm()->Enabled();
}

// Every modal form, the first time it shows a set of buttons, goes through
// the keys in its real loop before the command gets its answer.
class KeyHarness : public SightHarness {
 public:
  std::set<std::string> tested;  // forms gone through

  TModalResult showModal(TForm* form) override {
    const std::string shape = shapeOf(form);
    if (shapes_.insert(form->Name() + shape).second) {
      SCOPED_TRACE(form->Name() + " showing" + shape);
      tryKeys(form);
      tested.insert(form->Name());
    }
    return SightHarness::showModal(form);
  }

 private:
  std::set<std::string> shapes_;
  std::vector<std::string> pressed_;

  // The buttons a person can press, with the default and cancel marks.
  static std::string shapeOf(const TForm* form) {
    std::string shape;
    for (TComponent* c : form->Components())
      if (auto* b = dynamic_cast<TButton*>(c); b && pressable(b))
        shape += " " + b->Name() + (b->Default ? "(default)" : "") + (b->Cancel ? "(cancel)" : "");
    return shape;
  }

  // Which controls the form shows and enables, as it came.
  struct Looks {
    TControl* control;
    bool visible, enabled;
  };
  static std::vector<Looks> looksOf(const TForm* form) {
    std::vector<Looks> looks;
    for (TComponent* c : form->Components())
      if (auto* control = dynamic_cast<TControl*>(c))
        looks.push_back({control, control->Visible(), control->Enabled()});
    return looks;
  }

  // The person's input in the form's real modal loop, the form's controls
  // shown and enabled as it came (a press may hide or disable some). A form
  // a press shows in turn keeps its own record.
  Outcome attempt(TForm* form, const std::vector<Looks>& looks, const std::function<void()>& person) {
    for (const Looks& l : looks) {
      l.control->setVisible(l.visible);
      l.control->setEnabled(l.enabled);
    }
    std::vector<std::string> outer = std::exchange(pressed_, {});
    form->setModalResult(mrNone);
    Application->postToEventLoop([form, person] {
      settle();
      person();
      if (form->Visible() && form->ModalResult() == mrNone) form->setModalResult(stayedOpen);
    });
    const TModalResult result = form->runModalLoop();
    return {std::exchange(pressed_, std::move(outer)), result};
  }

  void tryKeys(TForm* form) {
    const std::vector<Looks> looks = looksOf(form);
    std::vector<TButton*> buttons;
    std::vector<TControl*> others;  // one focusable control of each kind
    std::set<std::string> kinds;
    TButton *defaultButton = nullptr, *cancelButton = nullptr;
    for (TComponent* c : form->Components()) {
      auto* control = dynamic_cast<TControl*>(c);
      if (!control || !control->widget() || !pressable(control)) continue;
      if (auto* b = dynamic_cast<TButton*>(control)) {
        buttons.push_back(b);
        if (b->Default && !defaultButton) defaultButton = b;
        if (b->Cancel && !cancelButton) cancelButton = b;
        // The marks are where a person looks for them.
        if (b->Caption() == "OK") EXPECT_TRUE(b->Default) << b->Name() << " \"OK\" is not the default";
        if (b->Caption() == "Cancel") EXPECT_TRUE(b->Cancel) << b->Name() << " \"Cancel\" does not cancel";
      } else if ((control->widget()->focusPolicy() & Qt::TabFocus) &&
                 kinds.insert(control->widget()->metaObject()->className()).second) {
        others.push_back(control);
      }
    }

    // Each press recorded, then done as the form does it: also of a button
    // a press makes pressable.
    std::map<TButton*, TNotifyEvent> handlers;
    for (TComponent* c : form->Components()) {
      auto* b = dynamic_cast<TButton*>(c);
      if (!b) continue;
      handlers[b] = b->OnClick;
      b->OnClick = [this, b, original = b->OnClick](TObject* sender) {
        pressed_.push_back(b->Name());
        if (original) original(sender);
      };
    }

    std::map<TButton*, Outcome> clicked;
    for (TButton* b : buttons) {
      // "Yes" ends the process: ExitFormKeysDeathTest holds it.
      if (form == Form42 && b == Form42->Button1) continue;
      SCOPED_TRACE(b->Name() + " \"" + b->Caption() + "\"");
      bool turnedOff = false;
      std::vector<std::string> thenEnter{b->Name()};
      clicked[b] = attempt(form, looks, [&] {
        clickWithMouse(b->widget());
        turnedOff = form->Visible() && !pressable(b);
        for (TComponent* c : form->Components())
          if (auto* d = dynamic_cast<TButton*>(c); turnedOff && d && d->Default && pressable(d))
            return thenEnter.push_back(d->Name());
      });
      EXPECT_EQ(clicked[b].pressed, std::vector<std::string>{b->Name()}) << "a click presses it";
      if (turnedOff) {
        const Outcome then = attempt(form, looks, [&] {
          clickWithMouse(b->widget());
          key(form, Qt::Key_Return);
        });
        EXPECT_EQ(then.pressed, thenEnter) << "the click turned it off, then Enter";
      }
      bool reached = false;
      const Outcome typed = attempt(form, looks, [&] {
        reached = tabTo(form, b);
        if (reached) key(form, Qt::Key_Return);
      });
      EXPECT_TRUE(reached) << "Tab does not reach it";
      if (reached) EXPECT_EQ(typed, clicked[b]) << "Tab to it and Enter";
    }

    // Escape from where the form puts the focus.
    const Outcome escaped = attempt(form, looks, [form] { key(form, Qt::Key_Escape); });
    if (cancelButton && clicked.count(cancelButton)) {
      EXPECT_EQ(escaped, clicked[cancelButton]) << "Escape, as a click on " << cancelButton->Name();
    } else if ((form->BorderIcons() & biSystemMenu) || form->Name() == "PanSharpenForm") {
      // The pan-sharpen form shows no close box: Escape closes it as the window manager does.
      const Outcome closeBox = attempt(form, looks, [form] {
        QCloseEvent close;
        QApplication::sendEvent(form->widget(), &close);
      });
      EXPECT_EQ(escaped, closeBox) << "Escape, as the close box";
    } else {
      EXPECT_EQ(escaped, (Outcome{{}, stayedOpen})) << "Escape without a Cancel button or close box";
    }

    for (TControl* control : others) {
      SCOPED_TRACE("Enter in " + control->Name());
      bool reached = false;
      const Outcome entered = attempt(form, looks, [&] {
        reached = tabTo(form, control);
        if (reached) key(form, Qt::Key_Return);
      });
      EXPECT_TRUE(reached) << "Tab does not reach it";
      if (!reached) continue;
      if (defaultButton && clicked.count(defaultButton))
        EXPECT_EQ(entered, clicked[defaultButton]) << "as a click on " << defaultButton->Name();
      else
        EXPECT_EQ(entered, (Outcome{{}, stayedOpen})) << "a form without a default button";
    }

    for (auto& [b, handler] : handlers) b->OnClick = handler;
    form->setModalResult(mrNone);
  }
};

class DialogKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(DialogKeys, EnterPressesTheFocusedOrDefaultButtonAndEscapeCancels) {
  KeyHarness h;
  ASSERT_TRUE(h.click("Off1"));
  for (const Reach* row : runnableRows(GetParam())) {
    SCOPED_TRACE(row->item);
    h.run(*row);
  }
}

// A menu, or a part of 48 rows of a longer one, a process.
INSTANTIATE_TEST_SUITE_P(Menu, DialogKeys, ::testing::ValuesIn(menuParts(48)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Every window of the program with a button, shown modally on its own and
// cancelled: also those that no command of the table shows modally (shown
// beside the image windows, or only on a file or machine the table lacks).
TEST(DialogKeysOnTheirOwn, EveryFormWithAButton) {
  KeyHarness h;
  h.cancels = true;
  for (TForm* form : Application->forms()) {
    if (form == Application->MainForm()) continue;
    const auto& parts = form->Components();
    if (std::none_of(parts.begin(), parts.end(), [](TComponent* c) { return dynamic_cast<TButton*>(c); }))
      continue;
    SCOPED_TRACE(form->Name());
    form->ShowModal();
    EXPECT_TRUE(h.tested.count(form->Name()));
  }
}

// File | Exit, Tab to "Yes" and Enter: the program ends at once, with code 0.
TEST(ExitFormKeysDeathTest, TabToYesAndEnterEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of the application
  Harness h;
  ASSERT_TRUE(h.click("Exit1"));
  settle();
  EXPECT_EXIT(
      {
        systemHooks().exitProcess = nullptr;  // the real end of the process
        // It skips the destructors: this process's own harness folder goes first.
        std::filesystem::remove_all(h.tempDir());
        if (tabTo(Form42, Form42->Button1)) key(Form42, Qt::Key_Return);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
