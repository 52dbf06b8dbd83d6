#pragma once
// The dialogs that more than one command of the menu shows, each with the
// commands that show it.
#include <string>
#include <vector>

struct SharedDialog {
  std::string form;
  std::vector<std::string> commands;
};

extern const std::vector<SharedDialog> sharedDialogs;
