// System | Information Messages, System | File Verification, and the
// "Generate Band Images" check box.
#include "app/MainWindow.h"

void TMainWindow::On1Click(TObject*) {
  informationMessagesOn = true;
  systemLabel1->setCaption("Information Message    ON");
}

void TMainWindow::Off1Click(TObject*) {
  informationMessagesOn = false;
  systemLabel1->setCaption("Information Message    OFF");
}

void TMainWindow::On2Click(TObject*) { turnFileVerificationOn(); }

void TMainWindow::turnFileVerificationOn() {
  fileVerificationOff = false;
  systemLabel2->setCaption("File Size Verification Check  ON");
}

// The caution comes every time, even when verification is already off.
void TMainWindow::Off2Click(TObject*) {
  ShowMessage(
      "Caution: this sentinal protects against invalid band file entry by checking for identical "
      "byte count.  Turning this off increases the risk of an access violation and program "
      "crash.");
  fileVerificationOff = true;
  systemLabel2->setCaption("File Size Verification Check  OFF");
}

void TMainWindow::generateBandImagesClick(TObject*) {
  const bool on = generateBandImages->Checked();
  rgbCheck->setVisible(on);
  rgbCheck->setChecked(on);
}
