/*
 * Collects the labels and pictures of a form, brings their rectangles into the coordinates of the
 * viewport, and reports texts that are cut off, covered or too close to each other. Labels are
 * gathered first, because an opaque one can hide a drawn text and so take it out of the later
 * checks. The drawn texts that remain join the labels in one list, which is compared pair by pair.
 * Last comes the check that a picture fills the window, which depends on what else lies there.
 */
#include "support/DrawnTexts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "vcl/Vcl.h"

namespace {

struct Text {
  std::string name;   // "Image1 \"avg= 0.5\"" or "Label1 \"0 to 5\""
  QRect rect;         // in the window's client area
  const TImage* on;   // the picture it is drawn on, or null for a label
  const QWidget* widget;  // the label, or the picture
  bool opaque;        // a label that paints its background
};

// QRect's right and bottom are the last pixels inside, so one is added to print the edge past
// them: left 10 and width 30 give right 39, printed as 40.
std::string describe(const QRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" + std::to_string(r.right() + 1) +
         "," + std::to_string(r.bottom() + 1) + ")";
}

// With a ending at pixel 39, b runs into it when it starts at 42 (two free pixels) but not at 43
// (three). Rows have no such gap: they must share at least one pixel row.
bool runInto(const QRect& a, const QRect& b) {
  const bool sameRows = a.top() <= b.bottom() && b.top() <= a.bottom();
  return sameRows && a.left() < b.right() + 1 + textGap && b.left() < a.right() + 1 + textGap;
}

// The child of `common` that holds w (w itself when it is a child).
const QWidget* branchUnder(const QWidget* common, const QWidget* w) {
  while (w && w->parentWidget() != common) w = w->parentWidget();
  return w;
}

}  // namespace

// Qt keeps child widgets in stacking order, the topmost last, so the two branches are compared
// under the nearest common ancestor. False when there is none, or when b lies inside a, as both
// are then in the same branch.
bool stackedAbove(const QWidget* a, const QWidget* b) {
  const QWidget* common = a->parentWidget();
  while (common && !common->isAncestorOf(b)) common = common->parentWidget();
  if (!common) return false;
  const QObjectList& order = common->children();
  return order.indexOf(const_cast<QWidget*>(branchUnder(common, a))) >
         order.indexOf(const_cast<QWidget*>(branchUnder(common, b)));
}

void checkDrawnTexts(const std::string& where, const TForm* form, std::set<std::string>& faults) {
  const QWidget* viewport = form->container()->parentWidget();
  const QRect seen(QPoint(0, 0), viewport->size());
  std::vector<const TImage*> pictures;
  std::vector<const TControl*> others;
  std::vector<Text> labels;
  for (TComponent* c : form->Components()) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control || !control->Showing() || !control->widget()) continue;
    const QWidget* w = control->widget();
    if (auto* picture = dynamic_cast<const TImage*>(control)) {
      pictures.push_back(picture);
      continue;
    }
    others.push_back(control);
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->text().isEmpty() || label->wordWrap()) continue;
    // A text can be wider than its label, so the wider of the two counts when looking for
    // collisions.
    const int width = std::max(w->width(), QFontMetrics(w->font()).horizontalAdvance(label->text()));
    labels.push_back({control->Name() + " \"" + control->Caption() + "\"",
                      QRect(w->mapTo(viewport, QPoint(0, 0)), QSize(width, w->height())), nullptr, w,
                      w->autoFillBackground()});
  }
  if (pictures.empty()) return;

  std::vector<Text> texts = labels;
  for (const TImage* picture : pictures) {
    const QWidget* w = picture->widget();
    const QRect control(w->mapTo(viewport, QPoint(0, 0)), w->size());
    const TBitmap* bitmap = const_cast<TImage*>(picture)->Picture()->Bitmap();
    const QRect drawing(control.topLeft(), QSize(bitmap->Width(), bitmap->Height()));
    const QRect inView = control & seen & drawing;
    const std::vector<TDrawnText>& drawn = bitmap->drawnTexts();
    // Text rectangles are in bitmap pixels and match the screen only when the picture is not
    // stretched. A picture skipped here still counts as a cover over others and in the fill check.
    if (drawn.empty() || picture->Stretch) continue;
    if (!drawing.contains(control & seen))
      faults.insert(where + picture->Name() + " shows " + describe(control & seen) + " of a picture " +
                    std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height()) + ": grey beside the plot");
    for (const TDrawnText& t : drawn) {
      // Right and Bottom lie one past the text, while this QRect constructor takes the last pixel
      // inside: Left 5 and Right 25 become pixels 5 to 24.
      const QRect rect = QRect(QPoint(t.rect.Left, t.rect.Top), QPoint(t.rect.Right - 1, t.rect.Bottom - 1))
                             .translated(control.topLeft());
      const std::string name = picture->Name() + " \"" + t.text + "\"";
      // An opaque label laid over the whole text hides it: one text is read there.
      if (std::any_of(labels.begin(), labels.end(), [&](const Text& label) {
            return label.opaque && label.rect.contains(rect) && stackedAbove(label.widget, w);
          }))
        continue;
      if (!inView.contains(rect))
        faults.insert(where + name + " at " + describe(rect) + " runs off the picture in view " + describe(inView));
      for (const TImage* other : pictures) {
        const QRect otherRect(other->widget()->mapTo(viewport, QPoint(0, 0)), other->widget()->size());
        if (other != picture && otherRect.intersects(rect) && stackedAbove(other->widget(), w))
          faults.insert(where + name + " lies under " + other->Name());
      }
      texts.push_back({name, rect, picture, w, false});
    }
  }
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (runInto(texts[i].rect, texts[j].rect))
        faults.insert(where + texts[i].name + " at " + describe(texts[i].rect) + " runs into " + texts[j].name +
                      " at " + describe(texts[j].rect));

  // A plot with only texts laid over it fills its window.
  bool plot = false;
  // Only drawn texts have a picture in `on`, so labels alone do not make a plot.
  for (const Text& t : texts) plot = plot || t.on;
  const auto overPicture = [&](const TControl* c) {
    const QRect rect(c->widget()->mapTo(viewport, QPoint(0, 0)), c->widget()->size());
    return std::any_of(pictures.begin(), pictures.end(), [&](const TImage* p) {
      return QRect(p->widget()->mapTo(viewport, QPoint(0, 0)), p->widget()->size()).contains(rect);
    });
  };
  // A control reaching outside every picture means the window has other content, and no picture
  // has to fill it. With no other controls the condition holds.
  if (!plot || !std::all_of(others.begin(), others.end(), overPicture)) return;
  const bool filled = std::any_of(pictures.begin(), pictures.end(), [&](const TImage* p) {
    return QRect(p->widget()->mapTo(viewport, QPoint(0, 0)), p->widget()->size()).contains(seen);
  });
  if (!filled) faults.insert(where + "no picture fills the client area " + describe(seen));
}
