#pragma once
#include <functional>
#include <string>

// Opens a web address or document in the person's default program; false
// when no program could be started for it.
bool shellOpen(const std::string& address);
// Ends the process at once with this code, its scratch folder removed.
[[noreturn]] void exitProcess(int code);
// A short sound.
void beep();

// Tests replace these to record instead of acting. exitProcess's hook must
// not return (tests throw ProcessExitRequested).
struct SystemHooks {
  std::function<bool(const std::string&)> shellOpen;  // the launch's result
  std::function<void(int)> exitProcess;
  std::function<void()> beep;
};
SystemHooks& systemHooks();

struct ProcessExitRequested {
  int code;
};
