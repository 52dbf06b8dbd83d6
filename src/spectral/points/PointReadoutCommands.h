#pragma once
class TMainWindow;

// The main window's position, coordinate and pixel readouts of the point
// spectra, shown while a set is armed and hidden after its run.
void setPointReadoutsVisible(TMainWindow& w, bool visible);
