#pragma once
// The point-spectrum picks of the band windows: a press in TImageForm,
// TImageForm5 or TRGBForm while "Zoom Disabled" is checked stores a pick in
// the Point Spectrum Form.

// Wires the presses of the band windows; called once the windows exist.
void installSpectralPicking();
// One press at full-image pixel (x, y) on a window's counter of a group.
void pickSpectralPixel(int& counter, bool group2, int x, int y);
// Every window's group counters back to 0.
void resetSpectralPickCounters();
// Cancel: TImageForm5, TImageForm and TRGBForm closed.
void closePickingWindows();
// The zoom window closed with a 0 x 0 bitmap.
void closeZoomWindow();
// Display | Zoom | Spectral Zoom disabled.
void disableSpectralZoomMenu();
