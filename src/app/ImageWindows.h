#pragma once
// Emptying the image windows between sessions. The windows live for the whole
// run; only their pictures go.
class TForm;

// Width 0, then height 0 on the bitmaps of the window's pictures (Image1, and
// Image2 where it has one).
void emptyPictures(TForm* window);
// Close (hide) the window, then empty its pictures.
void closeAndEmpty(TForm* window);
