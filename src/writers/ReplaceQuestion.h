#pragma once
#include <string>
#include <vector>

// The save dialog asks only about the name typed; a save that writes other
// names made from it asks here, before it writes any of them.
// True when none of names is there yet, or when the person answers Yes to
// replacing those that are (one question listing them all). False, the
// refusal shown, when one of them is a session input. A No ends a File |
// Save command (FileIsTheResult); other callers decide what it means.
bool replacingConfirmed(const std::vector<std::string>& names);
// Those of names that are there already, each file once.
std::vector<std::string> namesTaken(const std::vector<std::string>& names);
