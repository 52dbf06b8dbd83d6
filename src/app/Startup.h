#pragma once

// Creates every form of the program once, in the fixed order, each into its
// global pointer; the main window first.
void createApplicationForms();
