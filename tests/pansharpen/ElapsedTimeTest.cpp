// "Elapsed processing time" is the command's work: the time a person takes
// to answer its dialogs is left out, wherever the command reads the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "CommandFixture.h"
#include "pansharpen/PanSharpenForm.h"

TEST(ElapsedTime, LeavesOutTheTimeSpentAnsweringDialogs) {
  Harness h;
  const auto paths = writeFourBands(h, 8, 8, 16, 16, flat(90), flat(60), flat(30), flat(60));
  ASSERT_TRUE(h.open(paths));
  const auto answerTime = std::chrono::milliseconds(1500);
  h.onModal("PanSharpenForm", [&](TForm*) {
    std::this_thread::sleep_for(answerTime);
    return mrOk;
  });

  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(h.click("BroveyTransform"));
  const auto whole = std::chrono::steady_clock::now() - before;
  ASSERT_EQ(h.modalForms, std::vector<std::string>{"PanSharpenForm"});

  const std::string last = h.log().back();
  const std::string prefix = "Elapsed processing time: ";
  ASSERT_EQ(last.rfind(prefix, 0), 0u) << last;
  const double logged = std::stod(last.substr(prefix.size()));
  const double work = std::chrono::duration<double>(whole - answerTime).count();
  EXPECT_GE(logged, 0.0);
  EXPECT_LE(logged, work + 0.002) << "the whole click took "
                                   << std::chrono::duration<double>(whole).count() << " s";
}
