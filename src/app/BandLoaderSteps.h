#pragma once
// What the band loaders of the different file types share.
#include <cstdint>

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

// A slot's 16-bit band (read at the file's fileRows x fileColumns) reduced
// as its loader reduced the 8-bit band to rows x columns, the full band
// released through the controller; the band itself when the sizes agree.
uint16_t** reduceWordsAlike(uint16_t** words, int fileRows, int fileColumns, int rows,
                            int columns);

// Every band the running command's controller still holds released, and
// the controller deleted when owned is set.
void releaseControllerBands(bool owned);

// Runs the loads; when they end the command with an exception (a
// resampling factor that is not a number), what the controller read goes
// (the controller too when owned) and the exception goes on.
template <class Loads>
auto releasingBandsOnFailure(bool owned, Loads&& loads) -> decltype(loads()) {
  try {
    return loads();
  } catch (...) {
    releaseControllerBands(owned);
    throw;
  }
}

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
