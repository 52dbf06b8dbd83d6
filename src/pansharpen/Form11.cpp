/*
 * Builds the batch data entry window with its two buttons, and can put it back to a starting state
 * where files may be added but the save path button is still off.
 */
#include "pansharpen/Form11.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(TComponent* owner) : TForm(owner, "Form11") {
  setCaption("Batch Process Data Entry Form");
  AddFileButton = new TButton(this, "AddFileButton");
  AddFileButton->setCaption("Add File");
  AddFileButton->setBounds(16, 16, 120, 25);
  SavePathButton = new TButton(this, "SavePathButton");
  SavePathButton->setCaption("Save Path");
  SavePathButton->setBounds(152, 16, 120, 25);
}

void TForm11::resetForNewSession() {
  AddFileButton->setEnabled(true);
  // The constructor leaves this button as created; only this reset turns it off here.
  SavePathButton->setEnabled(false);
  setFirstSubsetPending(true);
  setXiongFiveFileMode(false);
  setRgbCompositeMode(false);
  setStandardFourFileMode(false);
  setAjisaneFiveFileMode(false);
  setHayesGapFillMode(false);
}
