// The modes of the band window's mouse: the main window's running average
// and Draw Box commands, and the Mask Tools shapes drawn between the two
// mask points.
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "vcl/Canvas.h"

void TMainWindow::ComputeRunningAverage1Click(TObject*) {
  ImageForm->setRunningAverage(true);
  runningAverageLabel->Show();
  runningAverageValue->Show();
  resetButton->Show();
}

void TMainWindow::resetButtonClick(TObject*) {
  ImageForm->setRunningAverage(false);
  runningAverageLabel->Hide();
  runningAverageValue->Hide();
  resetButton->Hide();
  ImageForm->resetRunningAverage();
}

void TMainWindow::On3Click(TObject*) {
  ImageForm->setDrawBox(true);
  RGBForm->setDrawBox(true);
}

void TMainWindow::Off3Click(TObject*) {
  ImageForm->setDrawBox(false);
  RGBForm->setDrawBox(false);
}

void TImageForm::Freehand1Click(TObject*) {
  freehandDrawing = !freehandDrawing;
  MainWindow->Memo1->Lines->Add(freehandDrawing ? "Freehand drawing ON" : "Freehand drawing OFF");
}

namespace {

enum class Shape { closedCircle, openCircle, rectangle };

// The shape in the rectangle spanned by the two mask points, in the pen.
void drawMaskShape(TImageForm& f, Shape shape) {
  f.freehandDrawing = false;
  TCanvas* canvas = f.Image1->Canvas();
  if (shape == Shape::openCircle) {
    canvas->Brush()->Style = bsClear;
  } else {
    canvas->Brush()->Style = bsSolid;
    canvas->Brush()->Color = canvas->Pen()->Color;
  }
  const TImageForm::MaskPoint& a = f.maskPoints[0];
  const TImageForm::MaskPoint& b = f.maskPoints[1];
  if (shape == Shape::rectangle)
    canvas->Rectangle(a.x, a.y, b.x, b.y);
  else
    canvas->Ellipse(a.x, a.y, b.x, b.y);
  f.Image1->Picture()->Bitmap()->Modified();
}

}  // namespace

void TImageForm::Circle1Click(TObject*) { drawMaskShape(*this, Shape::closedCircle); }
void TImageForm::OpenCircle1Click(TObject*) { drawMaskShape(*this, Shape::openCircle); }
void TImageForm::Rectangle1Click(TObject*) { drawMaskShape(*this, Shape::rectangle); }
