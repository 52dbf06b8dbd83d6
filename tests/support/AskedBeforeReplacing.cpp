/*
 * Runs a file-writing command three times and compares the bytes in its folder around each run.
 * questionsOf executes one run and picks out the Yes/No questions it showed, while the contents
 * after the first run serve as the reference for the last.
 */
#include "support/AskedBeforeReplacing.h"

#include <gtest/gtest.h>

#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// The messages `run` shows: the Yes/No questions among them.
std::vector<RecordedMessage> questionsOf(Harness& h, const std::function<void()>& run,
                                         size_t& shown) {
  const size_t before = h.messages.size();
  run();
  shown = h.messages.size() - before;
  std::vector<RecordedMessage> questions;
  // The low four bits of the flags hold the button set; icon and default-button bits lie above
  // them and must be masked off before comparing.
  for (size_t i = before; i < h.messages.size(); ++i)
    if ((h.messages[i].flags & 0xF) == MB_YESNO) questions.push_back(h.messages[i]);
  return questions;
}

}  // namespace

void expectAskedBeforeReplacing(Harness& h, const std::string& folder,
                                const std::vector<std::string>& outputs,
                                const std::function<void()>& run) {
  size_t shown = 0;
  {
    SCOPED_TRACE("first run");
    EXPECT_TRUE(questionsOf(h, run, shown).empty());
  }
  const auto first = folderFiles(folder);
  // Stops here if an output is missing, because first.at(output) further down needs the entry.
  for (const std::string& output : outputs)
    ASSERT_EQ(first.count(output), 1u) << output << " not written";

  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "answered No" : "answered Yes");
    // Different bytes make the Yes run prove itself: with the first run's contents still in place,
    // a command that wrote nothing would pass.
    if (answer == IDYES)
      for (const std::string& output : outputs) writeBytes(output, {'o', 'l', 'd'});
    // Taken after the overwriting, so it is the state the run starts from.
    const auto before = folderFiles(folder);
    h.nextMessageAnswer(answer);
    const std::vector<RecordedMessage> questions = questionsOf(h, run, shown);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(shown, 1u) << "the question was not the only message";
    EXPECT_TRUE(questions.front().flags & MB_DEFBUTTON2) << "Return would replace them";
    for (const std::string& output : outputs)
      EXPECT_NE(questions.front().text.find(output), std::string::npos) << output << " not named";
    const auto after = folderFiles(folder);
    if (answer == IDNO) {
      // Equal counts together with every earlier path still present and unchanged mean that
      // nothing was added, removed or rewritten with other bytes.
      EXPECT_EQ(after.size(), before.size()) << "a file was added";
      for (const auto& [path, bytes] : before)
        EXPECT_TRUE(after.count(path) && after.at(path) == bytes) << path << " changed";
    } else {
      for (const std::string& output : outputs)
        EXPECT_TRUE(after.count(output) && after.at(output) == first.at(output))
            << output << " not written again";
    }
  }
}
