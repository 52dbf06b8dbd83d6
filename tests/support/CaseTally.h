#pragma once
// What a table test checked and what it left unchecked, and why: printed
// when the test ends, so that nothing is skipped in silence.
#include <map>
#include <string>
#include <vector>

class CaseTally {
 public:
  explicit CaseTally(std::string table) : table_(std::move(table)) {}
  // Named after the running test.
  CaseTally();
  // Prints the summary.
  ~CaseTally();
  CaseTally(const CaseTally&) = delete;
  CaseTally& operator=(const CaseTally&) = delete;

  void checked() { ++checked_; }
  // Checked, and counted among those of its kind ("finished").
  void checked(const std::string& kind) {
    ++checked_;
    ++kinds_[kind];
  }
  void skipped(const std::string& what, const std::string& why);
  // A line of its own in the summary.
  void note(const std::string& line) { notes_.push_back(line); }
  int checkedCount() const { return checked_; }
  int skippedCount() const;
  // How many were skipped for this reason.
  int skippedFor(const std::string& why) const;

 private:
  std::string table_;
  int checked_ = 0;
  std::map<std::string, int> kinds_;
  std::vector<std::string> notes_;
  std::map<std::string, std::vector<std::string>> skipped_;  // reason -> cases
};
