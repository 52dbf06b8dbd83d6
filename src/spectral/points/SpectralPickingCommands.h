#pragma once
// The point-spectrum picks of the band windows (their presses store them,
// display/SpectralPicks.h): counters, cancel and the zoom window.

// Every window's group counters back to 0.
void resetSpectralPickCounters();
// Cancel: TImageForm5, TImageForm and TRGBForm closed.
void closePickingWindows();
// The zoom window closed with a 0 x 0 bitmap.
void closeZoomWindow();
// Display | Zoom | Spectral Zoom disabled.
void disableSpectralZoomMenu();
