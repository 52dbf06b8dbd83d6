#pragma once
// Every command item of the main menu with the files that enable it and the
// steps a user takes before clicking it, and the walk to that click: the
// menu reach table that the menu tests share.
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Harness;
class TMenuItem;

struct Reach {
  const char* item;
  const char* files;   // what File | Open selects, in one open (MenuReachFixtures.h)
  const char* before;  // commands or main-window check boxes clicked first ("A,B"), or ""
  const char* first;   // the beginning of the command's first step the user sees
  const char* disabledBecause = nullptr;  // why no file selection enables it
};

// The first step of a command that only sets a switch.
inline constexpr std::string_view switchOnly = "(a switch: nothing shown)";

// One row per command item, in menu order.
std::span<const Reach> menuReaches();
// The row of an item (std::invalid_argument when there is none).
const Reach& rowOf(const std::string& item);

// The headers of the menu bar, and the one an item is under ("" for none).
extern const std::vector<std::string> menuHeaders;
std::string headerOf(const std::string& item);

// The names of the items of the main menu that pass the test.
std::set<std::string> menuItemsWhere(const Harness& h, const std::function<bool(const TMenuItem&)>& test);

// The item and every menu above it enabled and visible.
bool reachable(const Harness& h, const std::string& name);

// A row as a user reaches it after the row before: File | Close, File |
// Open with each selection of opens in turn (afterOpen after each), then
// the commands before. Fails the test (fatally) when a step is refused.
// File | Close where the menu offers it, and the criteria bars, which it
// keeps, put at 0: a session as a fresh start has it.
void closeSession(Harness& h);
void reachRow(Harness& h, const Reach& r, const std::vector<std::vector<std::string>>& opens,
              const std::function<void()>& afterOpen = {});
// The steps a row takes before its command ("A,B": commands clicked, or
// main-window check boxes), on the session as it is; false when one is refused.
bool takeStepsBefore(Harness& h, const std::string& before);
