/*
 * Checks that an auto-sized image takes its bitmap's dimensions, and that presses, moves and
 * releases sent to it come out as one ordered sequence of handler calls.
 */
#include <gtest/gtest.h>

#include "RecordingInteraction.h"

namespace {

class Images : public GuiTest {};

TEST_F(Images, ImageFollowsItsPictureAndReportsAPersonsMouse) {
  TForm form(nullptr, "ImageForm");
  auto* image = new TImage(&form, "Image1");
  image->AutoSize = true;
  // AutoSize is already on here, so sizing the bitmap is enough to resize the control.
  image->Picture()->Bitmap()->setSize(640, 480);
  EXPECT_EQ(image->Width(), 640);
  EXPECT_EQ(image->Height(), 480);
  std::vector<std::string> log;
  image->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnClick = [&](TObject*) { log.push_back("click"); };
  image->mouseDown(10, 20);
  image->mouseMove(11, 21);
  image->mouseUp(11, 21);
  image->mouseDown(5, 5, mbRight);
  image->mouseUp(5, 5, mbRight);
  // The left button logs as 0 and the right as 1. The click comes before its button-up, and a
  // right press and release bring no click.
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,20", "move 11,21", "click", "up 11,21",
                                           "down 1 5,5", "up 5,5"}));
  form.Show();
  Application->ProcessMessages();  // paints from the bitmap's own rows
}

}  // namespace
