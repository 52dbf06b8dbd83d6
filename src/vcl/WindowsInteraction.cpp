#include "vcl/WindowsInteraction.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <vector>

#include "vcl/Application.h"
#include "vcl/FileChoiceOrder.h"
#include "vcl/FileDialog.h"
#include "vcl/Form.h"
#include "vcl/OwnFileDialog.h"
#include "vcl/QtSupport.h"

namespace {

QMessageBox::Icon icon(int flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The box's buttons in their order.
std::vector<QMessageBox::StandardButton> buttons(int flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_YESNOCANCEL:
      return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO:
      return {QMessageBox::Yes, QMessageBox::No};
    default:
      return {QMessageBox::Ok};
  }
}

int answer(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    case QMessageBox::Cancel:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

// The dialog opens above every window of the program, the topmost image
// windows too, and takes the keys.
int execAboveEveryWindow(QDialog& box) {
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (Application) Application->keepAboveMainWindow(&box);
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  return box.exec();
}

// "JPEG|*.jpg;*.jpeg" becomes "JPEG (*.jpg *.jpeg)".
QStringList nameFilters(const TOpenDialog* dialog) {
  QStringList filters;
  for (const auto& [name, patterns] : dialog->filterPairs())
    filters << qstr(name) + " (" + qstr(patterns).replace(';', ' ') + ")";
  return filters;
}

// Fills the dialog from a QFileDialog set up for opening or saving; the
// files of an open dialog in the order chosen.
bool run(QFileDialog& box, TOpenDialog* dialog, const FileChoiceOrder* order = nullptr) {
  // Without a title of its own the dialog says what it does, as the
  // platform's dialogs do.
  const bool saving = box.acceptMode() == QFileDialog::AcceptSave;
  box.setWindowTitle(dialog->Title.empty() ? (saving ? "Save As" : "Open") : qstr(dialog->Title));
  if (!dialog->InitialDir.empty()) box.setDirectory(qstr(dialog->InitialDir));
  QStringList filters = nameFilters(dialog);
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    if (dialog->FilterIndex >= 1 && dialog->FilterIndex <= filters.size())
      box.selectNameFilter(filters[dialog->FilterIndex - 1]);
  }
  if (!dialog->FileName.empty()) {
    // A save dialog offers the last name. An open dialog opens in its folder
    // with nothing selected: a file selected there would be opened with
    // those the person picks.
    if (box.acceptMode() == QFileDialog::AcceptSave)
      box.selectFile(qstr(dialog->FileName));
    else
      box.setDirectory(QFileInfo(qstr(dialog->FileName)).absolutePath());
  }
  if (execAboveEveryWindow(box) != QDialog::Accepted) return false;
  QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  if (order) chosen = order->ordered(chosen);
  int filterIndex = int(filters.indexOf(box.selectedNameFilter()));
  if (filterIndex >= 0) dialog->FilterIndex = filterIndex + 1;
  dialog->Files()->Clear();
  for (const QString& file : chosen) dialog->Files()->Add(stdstr(file));
  dialog->FileName = stdstr(chosen.front());
  return true;
}

}  // namespace

int WindowsInteraction::messageBox(const std::string& text, const std::string& caption, int flags) {
  const std::vector<QMessageBox::StandardButton> shown = buttons(flags);
  QMessageBox::StandardButtons all;
  for (QMessageBox::StandardButton b : shown) all |= b;
  QMessageBox box(icon(flags), qstr(caption), qstr(text), all);
  box.setDefaultButton(shown[(flags & MB_DEFBUTTON2) && shown.size() > 1 ? 1 : 0]);
  return answer(execAboveEveryWindow(box));
}

TModalResult WindowsInteraction::showModal(TForm* form) { return form->runModalLoop(); }

bool WindowsInteraction::executeOpenDialog(TOpenDialog* dialog) {
  OwnFileDialog box;
  box.setAcceptMode(QFileDialog::AcceptOpen);
  box.setFileMode((dialog->Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
  const FileChoiceOrder order(box);
  return run(box, dialog, &order);
}

namespace {

// The program's own save dialog. It asks before it takes the name of a file
// that is there, as Qt's does, but for a name every save refuses: that one
// it takes at once, for the refusal to come without a question first.
class SaveBox : public OwnFileDialog {
 public:
  void accept() override {
    const QStringList chosen = selectedFiles();
    const bool asks = !testOption(DontConfirmOverwrite);
    const bool refused = !chosen.isEmpty() && saveRefusesName(stdstr(chosen.front()));
    if (refused) setOption(DontConfirmOverwrite);
    QFileDialog::accept();
    setOption(DontConfirmOverwrite, !asks);
  }
};

}  // namespace

bool WindowsInteraction::executeSaveDialog(TSaveDialog* dialog) {
  SaveBox box;
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setFileMode(QFileDialog::AnyFile);
  box.setOption(QFileDialog::DontConfirmOverwrite, !(dialog->Options & ofOverwritePrompt));
  // A name typed without extension takes that of the filter picked, before
  // the dialog asks about replacing the file.
  box.setDefaultSuffix(qstr(dialog->extensionOf(dialog->FilterIndex)));
  QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box, dialog](const QString& filter) {
    box.setDefaultSuffix(qstr(dialog->extensionOf(int(nameFilters(dialog).indexOf(filter)) + 1)));
  });
  return run(box, dialog);
}
