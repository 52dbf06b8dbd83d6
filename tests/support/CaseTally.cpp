/*
 * Collects counts and reasons while a table test runs and reports them from the destructor, to the
 * console and as test properties. A tally therefore has to be a local of the test: destroyed
 * inside it, its properties are recorded with that test.
 */
#include "support/CaseTally.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

std::string runningTest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Google Test returns null when no test is running, hence the fallback name.
  return test ? std::string(test->test_suite_name()) + "." + test->name() : "the table";
}

}  // namespace

CaseTally::CaseTally() : table_(runningTest()) {}

CaseTally::~CaseTally() {
  std::string kinds;
  // Builds for example " (3 failed, 2 finished)", kinds in alphabetical order from the map; the
  // closing bracket is added on printing.
  for (const auto& [kind, count] : kinds_) kinds += (kinds.empty() ? " (" : ", ") + std::to_string(count) + " " + kind;
  std::cout << "[ tally    ] " << table_ << ": " << checked_ << " checked" << (kinds.empty() ? "" : kinds + ")") << ", "
            << skippedCount() << " skipped\n";
  for (const std::string& line : notes_) std::cout << "[ tally    ] " << line << "\n";
  for (const auto& [why, cases] : skipped_) {
    std::cout << "[ skipped  ] " << cases.size() << " because " << why << ":\n";
    for (const std::string& c : cases) std::cout << "               " << c << "\n";
  }
  std::cout.flush();
  ::testing::Test::RecordProperty("checked", checked_);
  ::testing::Test::RecordProperty("skipped", skippedCount());
}

void CaseTally::skipped(const std::string& what, const std::string& why) { skipped_[why].push_back(what); }

int CaseTally::skippedCount() const {
  int count = 0;
  for (const auto& [why, cases] : skipped_) count += int(cases.size());
  return count;
}

int CaseTally::skippedFor(const std::string& why) const {
  // Uses find, since operator[] would insert the reason and is not available in a const method.
  const auto found = skipped_.find(why);
  return found == skipped_.end() ? 0 : int(found->second.size());
}
