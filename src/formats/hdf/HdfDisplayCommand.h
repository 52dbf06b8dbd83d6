#pragma once
class TMainWindow;

// The HDF path of the single-band display: the product by its name part,
// its band read, stretched to 8 bits and drawn into the band window.
void displayHdfBand(TMainWindow& window);
