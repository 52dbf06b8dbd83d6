#pragma once
// Private to the GUI layer: the program's own open and save dialog, Qt's
// dialog drawn by Qt itself. What it remembers from one showing to the next
// (the folders visited, the side bar, the view and its columns) is kept for
// the run only: Qt's dialog would keep it in a settings file among the
// person's, readable by everyone, written and flushed to the disk twice at
// each closing, so that every save waited on the disk for it.
#include <QFileDialog>

// Made before any of the dialogs: Qt's own settings file is neither read
// nor written from then on.
struct WithoutSettingsFile {
  WithoutSettingsFile();
};

class OwnFileDialog : private WithoutSettingsFile, public QFileDialog {
 public:
  OwnFileDialog();            // as the last one closed
  ~OwnFileDialog() override;  // remembered for the next
};
