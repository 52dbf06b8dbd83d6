// The progress bar steps exactly but reaches the screen by time: Qt repaints
// a visible bar at once on every change it can show.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <memory>

#include "RecordingInteraction.h"

namespace {

using std::chrono::milliseconds;

class ProgressBarThrottle : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    form.reset(new TForm(nullptr, "Form1"));
    bar = new TProgressBar(form.get(), "ProgressBar1");
    UpdateThrottle::setClock([this] { return now; });
    widget = static_cast<QProgressBar*>(bar->widget());
    QObject::connect(widget, &QProgressBar::valueChanged, [this](int v) { shown.push_back(v); });
    bar->Show();
  }
  void TearDown() override {
    UpdateThrottle::setClock(nullptr);
    GuiTest::TearDown();
  }
  // A run of maximum steps begins as the feedback begins one.
  void startRun(int maximum) {
    bar->setPosition(0);
    bar->setMin(0);
    bar->setMax(maximum);
    shown.clear();
  }
  void steps(int count) {
    for (int i = 0; i < count; ++i) bar->StepBy(1);
  }

  UpdateThrottle::TimePoint now = UpdateThrottle::TimePoint{} + std::chrono::hours(1);
  std::unique_ptr<TForm> form;  // made once the application is
  TProgressBar* bar = nullptr;
  QProgressBar* widget = nullptr;
  std::vector<int> shown;  // the values the widget took
};

TEST_F(ProgressBarThrottle, ManyStepsWithinOneTickReachTheWidgetOnce) {
  startRun(1000);
  steps(300);
  EXPECT_EQ(bar->Position(), 300) << "the position is exact for any reader";
  EXPECT_TRUE(shown.empty()) << "the run began within this tick";

  now += UpdateThrottle::interval;
  steps(300);
  EXPECT_EQ(shown, (std::vector<int>{301}))
      << "the first step of a new tick goes through, the rest wait";

  now += milliseconds(10);
  steps(399);
  EXPECT_EQ(shown, (std::vector<int>{301}));
  bar->StepBy(1);
  EXPECT_EQ(shown, (std::vector<int>{301, 1000}))
      << "the last step of a run always reaches the widget";
  EXPECT_EQ(widget->value(), bar->Position());
}

// A run that stops short of its maximum still leaves its last position on
// screen: when the bar is hidden, when the pump delivers, when a command ends.
TEST_F(ProgressBarThrottle, AHeldBackPositionIsShownWhenTheBarIsHiddenPumpedOrTheCommandEnds) {
  startRun(1000);
  steps(10);
  bar->Hide();
  EXPECT_EQ(shown, (std::vector<int>{10}));

  bar->Show();
  startRun(1000);
  steps(20);
  Application->ProcessMessages();
  EXPECT_EQ(shown, (std::vector<int>{20}));

  startRun(1000);
  Application->runCommand([&] { steps(30); });
  EXPECT_EQ(shown, (std::vector<int>{30}));

  startRun(1000);
  steps(40);
  startRun(500);
  EXPECT_EQ(widget->maximum(), 500);
  EXPECT_EQ(widget->value(), 0) << "a new range shows the reset at once";
}

TEST_F(ProgressBarThrottle, ABarDeletedWhileHoldingBackIsForgotten) {
  startRun(1000);
  steps(5);
  form.reset();
  Application->ProcessMessages();  // would reach the deleted bar
}

}  // namespace
