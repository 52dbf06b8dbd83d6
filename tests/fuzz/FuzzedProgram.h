#pragma once
// What every fuzz target shares: the program started once, hidden, with a
// first input read while the leak check is off (Qt and fontconfig set up
// caches on first use, some never freed; they are not the readers'); each
// input written to a file of the target's name; and a request to end the
// program counted as a finding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Harness;

// The running program's harness, made by startFuzzedProgram.
Harness& fuzzHarness();
// Starts the program, hides the main window (hidden windows do not repaint
// the progress bar and the log after every strip) and reads warmUp.
void startFuzzedProgram(const std::function<void()>& warmUp);
// The input written to the harness's temporary folder under name.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);
// Runs read; a request to end the program aborts, so that libFuzzer reports it.
void readGuarded(const std::function<void()>& read);
