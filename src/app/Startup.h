#pragma once

// Creates every form of the program once, in the fixed order, each into its
// global pointer; the main window first. Then tells the writers which files
// the session reads and how a save waits for another copy of the program,
// and how saves an ended copy left came out.
void createApplicationForms();
