/*
 * Shows a bitmap in a Qt widget and reports the mouse on it in picture coordinates. The view holds
 * no pixels of its own: it reads the control's bitmap at each paint, and turns mouse events into
 * picture points that it passes to the control, whose mouse methods call the program's handlers.
 * When the bitmap reports a change, the control adapts its size if asked to and repaints.
 */
#include "vcl/Image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "vcl/Bitmap.h"
#include "vcl/QtSupport.h"

namespace {

TMouseButton buttonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// Draws only the exposed part, read straight from the bitmap's memory.
class ImageView : public QWidget {
 public:
  ImageView(QWidget* parent, TImage* image) : QWidget(parent), image_(image) {
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const TBitmap* bitmap = image_->Picture()->Bitmap();
    // Also keeps the divisions by width() and height() below from dividing by zero.
    if (bitmap->Empty() || width() <= 0 || height() <= 0) return;
    const int bw = bitmap->Width(), bh = bitmap->Height();
    const bool stretch = image_->Stretch;
    QRect area = event->rect();
    // Unstretched, widget and bitmap coordinates are the same, so the clip keeps row and column
    // inside the bitmap.
    if (!stretch) area &= QRect(0, 0, bw, bh);
    if (area.isEmpty()) return;
    QRgb colours[256];
    const bool indexed = bitmap->PixelFormat() == pf8bit;
    if (indexed)
      for (int i = 0; i < 256; ++i) {
        TColor c = bitmap->paletteEntry(i);
        colours[i] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      }
    QImage view(area.size(), QImage::Format_RGB32);
    for (int j = 0; j < area.height(); ++j) {
      int y = area.top() + j;
      // Scaled with a 64-bit product, which cannot overflow here: for a 100-row bitmap in a
      // 300-pixel view, y = 299 reads row 99, the last.
      const uint8_t* in = bitmap->ScanLine(stretch ? int(int64_t(y) * bh / height()) : y);
      auto* out = reinterpret_cast<QRgb*>(view.scanLine(j));
      for (int i = 0; i < area.width(); ++i) {
        int x = area.left() + i;
        int sx = stretch ? int(int64_t(x) * bw / width()) : x;
        // 24-bit pixels lie in memory as blue, green, red.
        out[i] = indexed ? colours[in[sx]] : qRgb(in[3 * sx + 2], in[3 * sx + 1], in[3 * sx]);
      }
    }
    QPainter(this).drawImage(area.topLeft(), view);
  }

  void mousePressEvent(QMouseEvent* e) override {
    QPoint p = toPicture(e->position().toPoint());
    guarded([&] { image_->mouseDown(p.x(), p.y(), buttonOf(e->button()), shiftOf(e)); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QPoint p = toPicture(e->position().toPoint());
    guarded([&] { image_->mouseMove(p.x(), p.y(), shiftOf(e)); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPoint p = toPicture(e->position().toPoint());
    guarded([&] { image_->mouseUp(p.x(), p.y(), buttonOf(e->button()), shiftOf(e)); });
  }

 private:
  QPoint toPicture(QPoint p) const {
    const TBitmap* bitmap = image_->Picture()->Bitmap();
    if (!image_->Stretch || width() <= 0 || height() <= 0) return p;
    return {int(int64_t(p.x()) * bitmap->Width() / width()),
            int(int64_t(p.y()) * bitmap->Height() / height())};
  }
  TImage* image_;
};

}  // namespace

TImage::TImage(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  attachWidget(new ImageView(hostOf(parent), this));
  setBounds(0, 0, 105, 105);
  picture_.Bitmap()->onModified = [this] { pictureChanged(); };
}

// The callback holds this control's pointer, so it is removed before the members go.
TImage::~TImage() { picture_.Bitmap()->onModified = nullptr; }

TCanvas* TImage::Canvas() { return picture_.Bitmap()->Canvas(); }

void TImage::pictureChanged() {
  if (AutoSize && (picture_.Width() != width_ || picture_.Height() != height_))
    setBounds(left_, top_, picture_.Width(), picture_.Height());
  Repaint();
}

void TImage::mouseDown(int x, int y, TMouseButton button, TShiftState shift) {
  if (button == mbLeft) pressed_ = true;
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TImage::mouseMove(int x, int y, TShiftState shift) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// As a click is counted: a left press and release on the picture, the
// click reported before the release.
void TImage::mouseUp(int x, int y, TMouseButton button, TShiftState shift) {
  if (button == mbLeft && pressed_) {
    // Cleared before the handler runs, so a release arriving during the click counts no second
    // one.
    pressed_ = false;
    fireClick();
  }
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
