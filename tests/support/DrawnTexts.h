#pragma once
// The texts a window shows on its pictures, as a person reads them: each
// text drawn on a picture lies whole on the part of that picture in view,
// no text (drawn, or a label laid over the window) runs into another, and a
// picture that holds drawn text shows no grey beside its drawing: it covers
// its control, and the whole client area where only texts lie over it.
#include <set>
#include <string>

class QWidget;
class TForm;

// True when widget a is stacked above widget b in their window.
bool stackedAbove(const QWidget* a, const QWidget* b);

// Where two texts on one row must stay apart, in pixels: closer, they read as one word.
inline constexpr int textGap = 3;

// Adds one line per fault to faults, each beginning with where.
void checkDrawnTexts(const std::string& where, const TForm* form, std::set<std::string>& faults);
