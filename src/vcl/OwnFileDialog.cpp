#include "vcl/OwnFileDialog.h"

#include <QByteArray>
#include <QSettings>

namespace {

// What the last dialog remembered as it closed.
QByteArray& remembered() {
  static QByteArray state;
  return state;
}

}  // namespace

// The dialog keeps its settings among the person's Qt settings. Put below a
// file, they have no folder to be read from, and none can be made for them,
// for root neither.
WithoutSettingsFile::WithoutSettingsFile() {
  static const bool moved = [] {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
    return true;
  }();
  (void)moved;
}

OwnFileDialog::OwnFileDialog() {
  // Qt's own widgets, whose name line and list show how the person chose.
  setOption(DontUseNativeDialog);
  if (!remembered().isEmpty()) restoreState(remembered());
}

OwnFileDialog::~OwnFileDialog() { remembered() = saveState(); }
