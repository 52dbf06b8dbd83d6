#pragma once
// What the band loaders of the different file types share.
class TForm;
class TMainWindow;

// Down-sampling of a slot: none, the factor asked for now (slot 1), or the
// factor chosen for slot 1 (the other slots of the set).
enum class Resampling { none, askFactor, factorOfSlot1 };
// The options dialog's processing chain: not run, run after the dialog, run
// with the dialog's settings as they are.
enum class Chain { none, withDialog, withoutDialog };

// The band reduced by the factor (shown and kept in the session when asked
// for, else the factor chosen for slot 1): the old array is freed and rows
// and columns are divided by the factor.
unsigned char** reduceBand(TMainWindow& window, unsigned char** band, int& rows, int& columns,
                           bool askFactor);

struct BandSize {
  int rows = 0, columns = 0;
};
// L1G slot 1, 2, 3, 5, 6 or 7 read by its loader at the session's L1G size:
// the size of the array it left (reduced when resampling is on), {0, 0} when
// the file could not be read. The session's L1G size is left as it was.
BandSize loadL1gSlotSized(TMainWindow& window, int slot);

// The window a slot draws into, as the loaders' tables name it.
namespace loader_windows {
TForm* noWindow();
TForm* window1();
TForm* window2();
TForm* window3();
TForm* window4();
TForm* window5();
TForm* window6();
}  // namespace loader_windows
