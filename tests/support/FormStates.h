#pragma once
// Everything a window shows, values included, read back control by control
// through the class library: its title, whether it is on screen, its size
// and scroll ranges, its pictures' sizes and pixels, and each control's
// caption, tooltip, shown and enabled states, place, font, ticks, position,
// range, text, items and lines, and each menu item's caption and states.
#include <cstdint>
#include <map>
#include <string>

class TBitmap;
class TControl;
class TForm;

// "Form" (the window itself), "Form.Control" and "Form.MenuItem" -> what is
// seen of it; "Form.Control|value" -> what the control holds (ticks,
// position, typed text, a value label's text, picks, lines, pixels).
using StateView = std::map<std::string, std::string>;
inline constexpr const char* valueSuffix = "|value";

// unheld: a control whose value is left out unread (the log, which costs
// more to read than all the rest).
StateView formState(const TForm* form, const TControl* unheld = nullptr);
// Every form of the application.
StateView allFormStates(const TControl* unheld = nullptr);

// Compared line by line with viewDifferences (support/FormViews.h).

// A checksum of a picture's pixels, mixed into seed.
uint64_t pixelHash(const TBitmap& bitmap, uint64_t seed = 1469598103934665603ull);
