#pragma once

// Named steps of a file being put in place, where the tests end or stop the
// process to see what a crash there leaves: TESSAVIR_TEST_SIGNAL_AT set to
// "<step>=<signal number>" raises that signal the first time the step is
// reached. The variable is read once; without it a step costs a comparison.
void stepReached(const char* step);
