// The command guard, the exception display and the menus a person clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "RecordingInteraction.h"
#include "platform/SystemHooks.h"

namespace {

// A form with File | Open, Recent (a submenu) | Scene.
struct MenuForm {
  std::unique_ptr<TForm> form{new TForm(nullptr, "MainWindow")};
  TMainMenu* menu = new TMainMenu(form.get(), "MainMenu1");
  TMenuItem* file = new TMenuItem(form.get(), "File1", "&File");
  TMenuItem* open = new TMenuItem(form.get(), "Open1", "Open");
  TMenuItem* recent = new TMenuItem(form.get(), "Recent1", "Recent");
  TMenuItem* scene = new TMenuItem(form.get(), "Scene1", "R&G scene");
  TButton* button = new TButton(form.get(), "Button1");
  std::vector<std::string> log;

  MenuForm() {
    menu->Items()->Add(file);
    file->Add(open);
    file->Add(new TMenuItem(form.get(), "N1", "-"));
    file->Add(recent);
    form->setMenu(menu);
    recent->Add(scene);  // after the menu bar exists
    for (TMenuItem* item : {file, open, recent, scene})
      item->OnClick = [this, item](TObject*) { log.push_back(item->Name()); };
    button->OnClick = [this](TObject*) { log.push_back("Button1"); };
  }
};

class Commands : public GuiTest {};

TEST_F(Commands, MenuItemsAreFoundByNameAndRefusedWhenDisabledOrHidden) {
  MenuForm m;
  EXPECT_EQ(m.menu->findItem("Scene1"), m.scene);
  EXPECT_EQ(m.menu->findItem("nothing"), nullptr);
  EXPECT_FALSE(m.menu->findItem("N1")->Click());
  // A separator is a plain line: no caption for the style to draw beside it.
  ASSERT_NE(m.menu->findItem("N1")->action(), nullptr);
  EXPECT_TRUE(m.menu->findItem("N1")->action()->isSeparator());
  EXPECT_TRUE(m.menu->findItem("N1")->action()->text().isEmpty());
  // Items added, moved or deleted after a search are found where they are now.
  auto* later = new TMenuItem(m.form.get(), "Later1", "Later");
  m.recent->Add(later);
  EXPECT_EQ(m.menu->findItem("Later1"), later);
  m.file->Add(later);
  EXPECT_EQ(m.menu->findItem("Later1")->Parent(), m.file);
  delete later;
  EXPECT_EQ(m.menu->findItem("Later1"), nullptr);
  EXPECT_EQ(m.menu->findItem("Scene1"), m.scene);

  m.file->setEnabled(false);
  EXPECT_FALSE(m.scene->Click());
  m.recent->setEnabled(false);
  m.scene->setEnabled(true);  // enabling reaches up to every submenu above
  EXPECT_TRUE(m.file->Enabled());
  EXPECT_TRUE(m.recent->Enabled());
  EXPECT_TRUE(m.scene->Click());
  m.file->setEnabled(false);  // disabling leaves the items below alone
  EXPECT_TRUE(m.scene->Enabled());
  EXPECT_FALSE(m.open->Click());
  m.file->setEnabled(true);
  m.recent->setVisible(false);
  EXPECT_FALSE(m.scene->Click());
  EXPECT_TRUE(m.open->Click());
  EXPECT_TRUE(m.file->Click());  // opening a submenu runs its OnClick
  EXPECT_EQ(m.log, (std::vector<std::string>{"Scene1", "Open1", "File1"}));
}

TEST_F(Commands, WhileACommandRunsThePumpStartsNoOtherCommand) {
  MenuForm m;
  // A dialog the command waits on: its own button and menu still answer.
  TForm dialog(nullptr, "Dialog");
  auto* ok = new TButton(&dialog, "OK");
  ok->ModalResult = mrOk;
  auto* dialogMenu = new TMainMenu(&dialog, "DialogMenu");
  auto* process = new TMenuItem(&dialog, "Process1", "Process");
  dialogMenu->Items()->Add(process);
  dialog.setMenu(dialogMenu);
  process->OnClick = [&](TObject*) { dialog.Close(); };
  std::vector<TModalResult> results;
  answers.responder = [&](TForm* f) {
    if (results.empty())
      f->find<TButton>("OK")->Click();
    else
      EXPECT_TRUE(f->Menu()->findItem("Process1")->Click());
    return f->ModalResult();
  };
  std::vector<bool> accepted;
  EXPECT_TRUE(Application->runCommand([&] {
    EXPECT_TRUE(Application->commandRunning());
    Application->postToEventLoop([&] {
      accepted.push_back(m.open->Click());
      accepted.push_back(Application->runCommand([&] { m.log.push_back("nested"); }));
      m.button->Click();
    });
    Application->ProcessMessages();
    results.push_back(dialog.ShowModal());
    results.push_back(dialog.ShowModal());
  }));
  EXPECT_EQ(accepted, (std::vector<bool>{false, false}));
  EXPECT_EQ(results, (std::vector<TModalResult>{mrOk, mrCancel}));
  EXPECT_TRUE(m.log.empty());

  // Outside a command the dialog's menu is as any other; the main form's items run again.
  EXPECT_TRUE(process->Click());
  EXPECT_TRUE(m.open->Click());
  m.button->Click();
  EXPECT_EQ(m.log, (std::vector<std::string>{"Open1", "Button1"}));
}

// A loop's pump delivers what is pending only when the interval has passed
// since the last delivery: many quick pumps deliver a few times, a pump after
// the interval delivers, and the plain pump always does.
TEST_F(Commands, TheRowPumpDeliversOncePerInterval) {
  using Clock = std::chrono::steady_clock;
  int delivered = 0;
  auto postOne = [&] { Application->postToEventLoop([&] { ++delivered; }); };

  Application->ProcessMessages();
  const Clock::time_point start = Clock::now();
  const int pumps = 20000;
  int deliveringPumps = 0;
  for (int i = 0; i < pumps; ++i) {
    const int before = delivered;
    postOne();
    Application->ProcessRowMessages();
    deliveringPumps += delivered != before;
  }
  const auto elapsed = Clock::now() - start;
  EXPECT_LE(deliveringPumps, 1 + elapsed / TApplication::rowPumpInterval)
      << "no two deliveries within one interval";
  EXPECT_LT(deliveringPumps, pumps);

  Application->ProcessMessages();
  EXPECT_EQ(delivered, pumps) << "the plain pump delivers whatever waits";
  postOne();
  Application->ProcessMessages();
  EXPECT_EQ(delivered, pumps + 1) << "also right after another delivery";

  postOne();
  std::this_thread::sleep_for(TApplication::rowPumpInterval + std::chrono::milliseconds(5));
  Application->ProcessRowMessages();
  EXPECT_EQ(delivered, pumps + 2) << "a pump after the interval delivers";

  bool ranByTheEnd = false;
  EXPECT_TRUE(Application->runCommand([&] {
    Application->ProcessMessages();
    Application->postToEventLoop([&] { ranByTheEnd = true; });
    Application->ProcessRowMessages();
  }));
  EXPECT_TRUE(ranByTheEnd) << "what the last pumps held back comes before the command ends";
}

TEST_F(Commands, TheMainWindowDoesNotCloseWhileACommandRuns) {
  auto* main = new TForm(nullptr, "MainWindow");
  Application->registerForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->Show();
  Application->runCommand([&] { main->Close(); });
  EXPECT_TRUE(main->Visible());
  EXPECT_FALSE(Application->terminated());
  main->Close();
  EXPECT_FALSE(main->Visible());
  EXPECT_TRUE(Application->terminated());
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// A person's click on a window's close box.
void closeBox(TForm& form) {
  QCloseEvent close;
  QCoreApplication::sendEvent(form.widget(), &close);
}

// While a command runs, only what is made to answer then acts: a menu item
// and a form so made (the question whether to quit), and the main window's
// close box, which asks its OnCloseQuery and stays open.
TEST_F(Commands, DuringACommandOnlyWhatIsMadeToAnswerActs) {
  MenuForm m;
  Application->registerForm(m.form.get());
  ASSERT_EQ(Application->MainForm(), m.form.get());
  auto* exit = new TMenuItem(m.form.get(), "Exit1", "Exit");
  m.file->Add(exit);
  exit->AnswersDuringCommands = true;
  exit->OnClick = [&](TObject*) { m.log.push_back("Exit1"); };
  TForm question(nullptr, "Question"), plain(nullptr, "Plain");
  question.AnswersDuringCommands = true;
  auto* yes = new TButton(&question, "Yes");
  yes->OnClick = [&](TObject*) { m.log.push_back("Yes"); };
  auto* press = new TButton(&plain, "Press");
  press->OnClick = [&](TObject*) { m.log.push_back("Press"); };
  int askedDuringCommand = 0;
  m.form->OnCloseQuery = [&](TObject*, bool&) { askedDuringCommand += Application->commandRunning(); };
  for (TForm* form : {m.form.get(), &question, &plain}) form->Show();

  std::vector<bool> accepted;
  ASSERT_TRUE(Application->runCommand([&] {
    Application->postToEventLoop([&] {
      accepted.push_back(m.open->Click());
      accepted.push_back(exit->Click());
      yes->Click();
      press->Click();
      closeBox(plain);
      closeBox(question);
      closeBox(*m.form);
    });
    Application->ProcessMessages();
  }));
  EXPECT_EQ(accepted, (std::vector<bool>{false, true}));
  EXPECT_EQ(m.log, (std::vector<std::string>{"Exit1", "Yes"}));
  EXPECT_TRUE(plain.Visible());
  EXPECT_FALSE(question.Visible());
  EXPECT_EQ(askedDuringCommand, 1);
  EXPECT_TRUE(m.form->Visible());
  EXPECT_FALSE(Application->terminated());

  closeBox(*m.form);
  EXPECT_EQ(askedDuringCommand, 1);
  EXPECT_FALSE(m.form->Visible());
  EXPECT_TRUE(Application->terminated());
}

// The message loop ends when the main window closes, also while other
// windows are up or were shown once (a form's window only hides when asked
// to close, so a loop that first asks every window would never end).
TEST_F(Commands, ClosingTheMainWindowEndsTheLoopWhateverOtherWindowsAreUp) {
  auto* main = new TForm(nullptr, "MainWindow");
  Application->registerForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  TForm picture(nullptr, "Picture"), plot(nullptr, "Plot"), dialog(nullptr, "Dialog");
  for (TForm* form : {main, &picture, &plot, &dialog}) form->Show();
  dialog.Hide();

  QTimer closing, givingUp;
  closing.setSingleShot(true);
  givingUp.setSingleShot(true);
  QObject::connect(&closing, &QTimer::timeout, [main] { closeBox(*main); });
  QObject::connect(&givingUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  closing.start(0);
  givingUp.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(main->Visible());
  EXPECT_TRUE(Application->terminated());
  delete main;
}

TEST_F(Commands, AnExceptionInACommandIsShownAndTheProgramGoesOn) {
  Application->Title = "TESSAVIR";
  bool ran = Application->runCommand([] {
    Application->setCursor(crHourGlass);
    throw std::runtime_error("Out of memory");
  });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Application->commandRunning());
  EXPECT_EQ(Application->cursor(), crDefault);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].text, "Out of memory");
  EXPECT_EQ(answers.messages[0].caption, "TESSAVIR");
  EXPECT_EQ(answers.messages[0].flags & 0xF, MB_OK);

  // A stand-in for the end of the process is not swallowed.
  EXPECT_THROW(Application->runCommand([] { throw ProcessExitRequested{1}; }),
               ProcessExitRequested);
  EXPECT_FALSE(Application->commandRunning());

  ShowMessage("Done");
  EXPECT_EQ(answers.messages.back().text, "Done");
  EXPECT_EQ(answers.messages.back().flags, MB_OK);
}

}  // namespace
