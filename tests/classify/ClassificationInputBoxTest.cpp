// "Classification Input Box": typed texts to stored letters and counts, or
// to the messages that keep it open.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>

#include "classify/ClassifyFixtures.h"
#include "support/Keyboard.h"

namespace {

// One run of the dialog: the four typed texts, the messages OK must raise, and the values the form
// must hold afterwards. The stored fields are checked for refused rows too.
struct BoxCase {
  const char* method;
  const char* distance;
  const char* clusters;
  const char* passes;
  std::vector<std::string> messages;  // in order; empty: it closes
  char storedMethod, storedDistance;
  int storedClusters, storedPasses;
};

// GoogleTest finds this through the argument's namespace when testing::PrintToString(c) is called,
// so it has to stay in the same namespace as BoxCase. A failure then names the row by its typed
// texts.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << '"' << c.method << "\" \"" << c.distance << "\" \"" << c.clusters << "\" \"" << c.passes
      << '"';
}

const std::string badCounts = "Invalid entry for numberClusters and numberPasses!";
const std::string badMethod = "You must enter only characters for Computation Method!";
const std::string badDistance = "Invalid entry for Distance Algorithm!";

}  // namespace

// Letters are stored one by one, counts as a pair. "cluster mean" is refused, yet the distance
// typed with it is kept as 'b'; passes left empty keep a valid "4" clusters from being stored.
TEST(ClassificationInputBox, TextsGiveLettersCountsOrMessages) {
  Harness h;
  EXPECT_EQ(Form26->Caption(), "Classification Input Box");
  EXPECT_EQ(Form26->BorderIcons(), 0);
  EXPECT_EQ(Form26->ComboBox2->Items()->Count(), 6);
  EXPECT_EQ(Form26->ComboBox3->Text(), "6");
  EXPECT_EQ(Form26->ComboBox4->Items()->Count(), 4);

  // The starting values are 'a', 'e', 6 and 1; what a case does not store keeps them.
  const BoxCase cases[] = {
      {"Cluster Median", "City Block Distance", "2", "4", {}, 'm', 'b', 2, 4},
      {"Cluster Mean", "Pearson Correlation Coefficient", "7", "3", {}, 'a', 'c', 7, 3},
      {"Cluster Mean", "Absolute Value Pearson Corellation Coefficient", "6", "1", {}, 'a', 'a', 6, 1},
      {"Cluster Mean", "Absolute Uncentered Pearson Corellation", "6", "1", {}, 'a', 'x', 6, 1},
      {"Cluster Mean", "Uncentered Pearson Corellation", "6", "1", {}, 'a', 'u', 6, 1},
      {"Cluster Mean", "Absolute Value Pearson Correlation Coefficient", "8", "2", {badDistance},
       'a', 'e', 8, 2},
      {"cluster mean", "City Block Distance", "6", "1", {badMethod}, 'a', 'b', 6, 1},
      {"Cluster Mean ", "Euclidian Distance", "6", "1", {badMethod}, 'a', 'e', 6, 1},
      {"Median", "Euclidean Distance", "8", "2", {badMethod, badDistance}, 'a', 'e', 8, 2},
      {"Cluster Mean", "Euclidian Distance", "+3", "1", {badCounts}, 'a', 'e', 6, 1},
      {"Cluster Mean", "Euclidian Distance", "-3", "1", {badCounts}, 'a', 'e', 6, 1},
      {"Cluster Mean", "Euclidian Distance", " 3", "1", {badCounts}, 'a', 'e', 6, 1},
      {"Cluster Mean", "Euclidian Distance", "3.5", "1", {badCounts}, 'a', 'e', 6, 1},
      {"Cluster Mean", "Euclidian Distance", "4", "", {badCounts}, 'a', 'e', 6, 1},
      // No clusters cannot be clustered: refused, nothing stored.
      {"Cluster Mean", "Euclidian Distance", "0", "4", {badCounts}, 'a', 'e', 6, 1},
      // Too large for an int: the box, and the dialog stays open with the counts kept.
      {"Cluster Mean", "Euclidian Distance", "99999999999", "4", {"Text box entry must be an integer!"},
       'a', 'e', 6, 1},
  };
  for (const BoxCase& c : cases) {
    // Without this reset a row would inherit from the one before: the "Median" row stores 8 and 2
    // though its letters are refused, and the "+3" row after it expects 6 and 1.
    Form26->resetForNewSession();
    h.messages.clear();
    answerClassification(h, c.method, c.distance, c.clusters, c.passes);
    const TModalResult result = Form26->ShowModal();
    std::vector<std::string> texts;
    for (const RecordedMessage& m : h.messages) texts.push_back(m.text);
    // Order counts here: a row with both letters refused expects the method's message before the
    // distance's.
    EXPECT_EQ(texts, c.messages) << testing::PrintToString(c);
    EXPECT_EQ(result == mrOk, c.messages.empty()) << testing::PrintToString(c);
    EXPECT_EQ(Form26->computationMethod, c.storedMethod) << testing::PrintToString(c);
    EXPECT_EQ(Form26->distanceAlgorithm, c.storedDistance) << testing::PrintToString(c);
    EXPECT_EQ(Form26->numberClusters, c.storedClusters) << testing::PrintToString(c);
    EXPECT_EQ(Form26->numberPasses, c.storedPasses) << testing::PrintToString(c);
    // The size test comes first because accepted rows have no message to index.
    if (c.messages.size() == 1 && c.messages[0].starts_with("Text box")) {
      EXPECT_EQ(h.messages[0].caption, "Conversion Error");
    }
  }

  // Cancel keeps the values of the last OK; the next OK runs again.
  answerClassification(h, "Cluster Median", "City Block Distance", "12", "8");
  ASSERT_EQ(Form26->ShowModal(), mrOk);
  // The texts typed before Cancel differ from the stored 12 and 'm', so a Cancel that stored them
  // would show below.
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1", false);
  EXPECT_EQ(Form26->ShowModal(), mrCancel);
  EXPECT_EQ(Form26->getOkFlag(), 0);
  EXPECT_EQ(Form26->numberClusters, 12);
  EXPECT_EQ(Form26->computationMethod, 'm');
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1");
  EXPECT_EQ(Form26->ShowModal(), mrOk);
  EXPECT_EQ(Form26->getOkFlag(), 1);

  // The session reset restores the values, not the texts.
  Form26->resetForNewSession();
  EXPECT_EQ(Form26->numberClusters, 6);
  EXPECT_EQ(Form26->ComboBox3->Text(), "2");

  // At least one digit is needed, leading zeros pass, and only ASCII digits count: the last text
  // is an Arabic-Indic one. The first entry spells out std::pair to give the braced list its
  // element type.
  for (auto [text, digits] : {std::pair{"0123", true}, {"", false}, {"1 2", false}, {"١", false}})
    EXPECT_EQ(TForm26::isDigitsOnly(text), digits) << text;
}

// An entry refused gives its box the keyboard again, its text selected:
// what is typed next replaces it, and Return closes the box with it.
TEST(ClassificationInputBox, RefusedEntryGivesItsBoxTheKeyboard) {
  Harness h;
  const struct {
    TComboBox* box;
    const char* refused;
    std::string message;
    const char* typed;
    // Letters are held as their character codes, so one int serves all four boxes.
    int stored;  // the value OK stores from the box typed in
  } cases[] = {
      {Form26->ComboBox3, "abc", badCounts, "8", 8},
      {Form26->ComboBox4, "abc", badCounts, "4", 4},
      {Form26->ComboBox3, "0", badCounts, "12", 12},
      {Form26->ComboBox4, "99999999999", "Text box entry must be an integer!", "2", 2},
      {Form26->ComboBox2, "abc", badDistance, "City Block Distance", 'b'},
      {Form26->ComboBox1, "abc", badMethod, "Cluster Median", 'm'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box->Name() + " \"" + c.refused + "\"");
    // A cancelled run first fills all four boxes with valid texts, because texts outlive a run.
    // Only the box under test is then wrong.
    answerClassification(h, "Cluster Mean", "Euclidian Distance", "6", "1", false);
    ASSERT_EQ(Form26->ShowModal(), mrCancel);
    h.messages.clear();
    bool inTheBox = false;
    h.onModal("Form26", [&](TForm* form) {
      c.box->setText(c.refused);
      // Clicks and keys need the dialog's event loop, which starts only at runModalLoop below.
      // Posted work waits until that loop runs.
      Application->postToEventLoop([&, form] {
        clickWithMouse(Form26->Button1->widget());
        settle();
        const QWidget* focus = form->widget()->focusWidget();
        // The focus counts when it lies on a widget nested at any depth in the box.
        inTheBox = focus && c.box->widget()->isAncestorOf(focus);
        // Nothing clears the box first: were "abc" not selected, typing "8" would add to it
        // instead of replacing it.
        typeKeys(c.typed);
        pressKey(Qt::Key_Return);
        // If Return did not close the dialog, this ends the loop, so the test fails on mrOk below
        // instead of hanging.
        if (form->ModalResult() == mrNone) form->setModalResult(mrCancel);
      });
      return form->runModalLoop();
    });
    ASSERT_EQ(Form26->ShowModal(), mrOk);
    ASSERT_FALSE(h.messages.empty());
    EXPECT_EQ(h.messages[0].text, c.message);
    EXPECT_TRUE(inTheBox);
    EXPECT_EQ(c.box->Text(), c.typed);
    // This array and boxes below must keep the same order, as the position of c.box picks the
    // value: ComboBox4 is at index 3, which gives numberPasses.
    const int stored[] = {Form26->computationMethod, Form26->distanceAlgorithm, Form26->numberClusters,
                          Form26->numberPasses};
    const TComboBox* boxes[] = {Form26->ComboBox1, Form26->ComboBox2, Form26->ComboBox3, Form26->ComboBox4};
    EXPECT_EQ(stored[std::find(std::begin(boxes), std::end(boxes), c.box) - std::begin(boxes)], c.stored);
  }
}
