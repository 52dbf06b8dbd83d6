#pragma once

// Named steps of a file being put in place. The program does nothing there;
// the test programs set a watcher that ends or stops the process at a step,
// to see what a crash there leaves (tests/support/StepSignalsInTests.cpp).
// Without a watcher a step costs a load and a comparison.
void stepReached(const char* step);
using StepWatcher = void (*)(const char* step);
void setStepWatcher(StepWatcher watcher);
