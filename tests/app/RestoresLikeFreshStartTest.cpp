// A command that borrows a shared dialog and puts it back at its end leaves
// it as a fresh start shows it: its title and every control's caption,
// range, shown and enabled states, tick, position and text. Each case starts
// the program afresh, with Information Messages On (as the program starts)
// or Off, and runs the command to its end with every dialog answered OK as
// it is shown.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CommandSights.h"
#include "support/FormStates.h"
#include "support/FormViews.h"

namespace {

struct Borrower {
  const char* item;
  std::vector<const char*> dialogs;  // the dialogs it borrows
};

const Borrower borrowers[] = {
    {"LandsatDNEuclidianDistance", {"gapForm", "spectralCriteriaForm"}},
    {"EuclidianDistanceASTER", {"gapForm", "spectralCriteriaForm"}},
    {"SPOTEuclideanDistance", {"gapForm", "spectralCriteriaForm"}},
    {"ManualInput3", {"gapForm", "spectralCriteriaForm"}},
    {"ComputeLandsatTOAReflectance", {"gapForm"}},
    {"SPOTApproximateSurfaceReflectance", {"gapForm", "bandRatioForm"}},
    {"DarkAreaTechnique2", {"bandRatioForm"}},
    {"BandRatio", {"bandRatioForm"}},
    {"TasseledCapTransformation1", {"gapForm"}},
    {"TwoFiles", {"gapForm"}},
    {"TwoFileMethod1", {"gapForm"}},
    {"SingleSPOTMultispectralBand1", {"gapForm"}},
    {"fourFiles", {"gapForm", "imageProcessingInputBox"}},
    {"BroveyTransform", {"imageProcessingInputBox"}},
    {"FiveFiles1", {"imageProcessingInputBox"}},
    {"SubtractTwoBands", {"imageProcessingInputBox"}},
};

void PrintTo(const Borrower& b, std::ostream* os) { *os << b.item; }

using Case = std::tuple<Borrower, bool>;  // the command, Information Messages On

class RestoresLikeFreshStart : public ::testing::TestWithParam<Case> {};

TEST_P(RestoresLikeFreshStart, DialogsBorrowedShowWhatAFreshStartShows) {
  const auto& [borrower, messagesOn] = GetParam();
  SightHarness h;
  if (!messagesOn) ASSERT_TRUE(h.click("Off1"));
  std::vector<std::pair<TForm*, StateView>> fresh;
  for (const char* name : borrower.dialogs) {
    auto* dialog = dynamic_cast<TForm*>(Application->findGlobal(name));
    ASSERT_NE(dialog, nullptr) << name;
    fresh.emplace_back(dialog, formState(dialog));
  }
  ASSERT_TRUE(h.run(rowOf(borrower.item)));
  for (const auto& [dialog, start] : fresh)
    for (const std::string& d : viewDifferences(start, formState(dialog))) ADD_FAILURE() << d;
}

INSTANTIATE_TEST_SUITE_P(Table, RestoresLikeFreshStart,
                         ::testing::Combine(::testing::ValuesIn(borrowers), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(std::get<0>(info.param).item) +
                                  (std::get<1>(info.param) ? "_MessagesOn" : "_MessagesOff");
                         });

}  // namespace
